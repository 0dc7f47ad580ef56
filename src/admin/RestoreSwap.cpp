#include "admin/RestoreSwap.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/BackupNote.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace ModRestore {
namespace {

const QByteArray kSwapMark = "restore";

void SwapLog(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModRestore.SettleInterruptedSwap"), what));
}

bool SwapFail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

QString SystemReason(const QString& what, int error) {
  return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// Moves the file to `to` unless something stands there already, and makes the move last on disk
// in both folders. The system's reason in *error otherwise.
bool MoveUnlessTaken(const QString& from, const QString& to, int* error) {
  if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                  RENAME_NOREPLACE) != 0) {
    *error = errno;
    return false;
  }
  ModCommon::SyncToDisk(QFileInfo(from).absolutePath(), true);
  ModCommon::SyncToDisk(QFileInfo(to).absolutePath(), true);
  return true;
}

bool WriteSwapNote(const Swap& swap, QString* why) {
  const QByteArray content = kSwapMark + '\n' + QByteArray::number(swap.listSize) + '\n' +
                             swap.yearFile.toUtf8().toHex() + '\n' + swap.kept.toUtf8().toHex() + '\n';
  return ModCommon::WriteWhole(SwapNotePath(swap.setName), content, why);
}

std::optional<Swap> ReadSwapNote(const QString& setName) {
  QFile file(SwapNotePath(setName));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.size() < 4 || lines.at(0) != kSwapMark) return std::nullopt;
  bool ok = false;
  Swap swap{setName, QString::fromUtf8(QByteArray::fromHex(lines.at(2))), QString::fromUtf8(QByteArray::fromHex(lines.at(3))),
            lines.at(1).toLongLong(&ok)};
  if (!ok || swap.yearFile.isEmpty() || swap.kept.isEmpty()) return std::nullopt;
  return swap;
}

// The restore's copy beside the year file, and whatever building it left.
void DiscardCopy(const QString& yearFile) {
  const QString copy = WorkNames::Restoring(yearFile);
  for (const QString& name : {copy, WorkNames::EngineCopy(copy)}) {
    QFile::remove(name);
    DbFiles::RemoveCompanions(name);
  }
}

bool ListKept(const Swap& swap, QString* why) {
  if (ModBackup::IsInList(swap.setName, swap.kept, swap.listSize)) return true;
  if (!ModBackup::AppendToList(swap.setName, swap.kept, why)) return false;
  Platform::StepDone("restore.kept listed");
  return true;
}

}  // namespace

QString SwapNotePath(const QString& setName) {
  return ModBackup::BackFolder(setName) + QStringLiteral("/DB_Restore.pending");
}

bool OnOneFileSystem(const QString& folder, const QString& other) {
  struct stat one {};
  struct stat two {};
  return ::stat(QFile::encodeName(folder).constData(), &one) == 0 &&
         ::stat(QFile::encodeName(other).constData(), &two) == 0 && one.st_dev == two.st_dev;
}

SwapOutcome SwapIn(const Swap& swap, QString* why, QString* toUser) {
  const QString note = SwapNotePath(swap.setName);
  const QString copy = WorkNames::Restoring(swap.yearFile);
  // A note or a list that cannot be written refuses the restore before anything moves: the user
  // reads which file or folder.
  for (const QString& written : {note, ModBackup::ListPath(swap.setName)}) {
    if (written != note && !QFileInfo::exists(written)) continue;
    QString reason;
    const QString line = ModBackup::Unwritable(written, &reason);
    if (line.isEmpty()) continue;
    if (toUser) *toUser = line;
    SwapFail(why, QStringLiteral("cannot write: ") + reason);
    return SwapOutcome::Failed;
  }
  if (!WriteSwapNote(swap, why)) {
    if (toUser) *toUser = QFileInfo::exists(note) ? InTheWay::kWorkFileInTheWay + note : ModBackup::Unwritable(note);
    return SwapOutcome::Failed;
  }
  Platform::StepDone("restore.noted");

  int error = 0;
  if (!MoveUnlessTaken(swap.yearFile, swap.kept, &error)) {
    if (!QFile::remove(note)) SwapLog(QStringLiteral("cannot remove ") + note);
    if (error == EXDEV) return SwapOutcome::OtherDrive;
    SwapFail(why, SystemReason(QStringLiteral("cannot move ") + swap.yearFile, error));
    if (toUser) *toUser = (error == EEXIST ? InTheWay::kTargetTaken + swap.kept : InTheWay::kCannotMove + swap.yearFile);
    return SwapOutcome::Failed;
  }
  Platform::StepDone("restore.kept");

  QString reason;
  if (!ModCommon::RenameOver(copy, swap.yearFile, &reason)) {
    // The year file goes back; where even that fails, the note stays, and the next settling puts
    // back whichever of the two is still whole beside the year file's name.
    int back = 0;
    if (MoveUnlessTaken(swap.kept, swap.yearFile, &back)) {
      if (!QFile::remove(note)) SwapLog(QStringLiteral("cannot remove ") + note);
    } else {
      SwapLog(SystemReason(QStringLiteral("cannot put back ") + swap.yearFile, back));
    }
    if (toUser) *toUser = InTheWay::kCannotMove + copy;
    SwapFail(why, reason);
    return SwapOutcome::Failed;
  }
  Platform::StepDone("restore.replaced");

  // The restore is done: the year file is the backup's. What is left is bookkeeping, which the note
  // keeps for the next settling where it cannot be done now.
  if (!ListKept(swap, &reason)) {
    SwapLog(QStringLiteral("the kept year file is not listed yet, its note stays: ") + swap.kept + QStringLiteral(": ") +
            reason);
    return SwapOutcome::Done;
  }
  if (!QFile::remove(note)) SwapLog(QStringLiteral("cannot remove ") + note);
  return SwapOutcome::Done;
}

bool SettleInterruptedSwap(const QString& setName) {
  const QString note = SwapNotePath(setName);
  ModCommon::RemoveUnfinishedSave(note);
  if (!QFileInfo::exists(note)) return true;
  const auto swap = ReadSwapNote(setName);
  if (!swap) {
    // Written whole or not at all, a note that cannot be read is not a restore's.
    SwapLog(QStringLiteral("an unreadable note of a restore: ") + note);
    return QFile::remove(note);
  }
  const QString copy = WorkNames::Restoring(swap->yearFile);
  QString why;
  if (!QFileInfo::exists(swap->yearFile)) {
    if (!QFileInfo::exists(swap->kept)) {
      SwapLog(QStringLiteral("neither the year file nor the kept one is there: ") + swap->yearFile);
      return false;
    }
    if (QFileInfo::exists(copy)) {
      // Killed between the two renames: the checked copy the user chose takes the year file's
      // place. A companion of the name now would belong to no file, and be played into it.
      if (!DbFiles::Settle(swap->yearFile, &why) || !ModCommon::RenameOver(copy, swap->yearFile, &why)) {
        SwapLog(QStringLiteral("cannot put the restored copy in place: ") + why);
        return false;
      }
      Platform::StepDone("restore.settle: copy in place");
    } else {
      int error = 0;
      if (!MoveUnlessTaken(swap->kept, swap->yearFile, &error)) {
        SwapLog(SystemReason(QStringLiteral("cannot put back ") + swap->yearFile, error));
        return false;
      }
      Platform::StepDone("restore.settle: year put back");
    }
  }
  // The year file is in place: a copy still beside it never took its place.
  DiscardCopy(swap->yearFile);
  if (QFileInfo::exists(swap->kept) && !ListKept(*swap, &why)) {
    SwapLog(QStringLiteral("cannot list the kept year file ") + swap->kept + QStringLiteral(": ") + why);
    return false;
  }
  if (!QFile::remove(note)) {
    SwapLog(QStringLiteral("cannot remove ") + note);
    return false;
  }
  SwapLog(QStringLiteral("an interrupted restore settled: ") + swap->yearFile);
  return true;
}

void SettleInterruptedRestores() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) SettleInterruptedSwap(set);
}

}  // namespace ModRestore
