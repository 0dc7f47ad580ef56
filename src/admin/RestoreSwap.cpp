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
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/LockFiles.h"
#include "platform/StepPoints.h"

namespace ModRestore {
namespace {

const QByteArray kSwapMark = "restore";
const QByteArray kDamagedMark = "damaged";
const QByteArray kNotOwnMark = "foreign";
// How long settling a note before a change waits for a backup of the set to finish.
constexpr int kSettleWaitMs = 30000;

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

// A file of the program folder as the note names it: below the folder, so that a folder found
// elsewhere at the next start (a drive mounted at another place, a home folder renamed) still
// holds what the note names.
QByteArray Noted(const QString& path) { return QDir(ProgramFolder::Path()).relativeFilePath(path).toUtf8().toHex(); }

// The path a note's line names now. Notes of earlier releases named the whole path, which was
// <p>/DB/<set>/<file> or <p>/Back/<set>/<file>: taken below the program folder as it is now.
QString Named(const QByteArray& line) {
  const QString noted = QString::fromUtf8(QByteArray::fromHex(line));
  if (noted.isEmpty()) return noted;
  const QStringList parts = noted.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString below = QDir::isAbsolutePath(noted) ? parts.mid(parts.size() - 3).join(QLatin1Char('/')) : noted;
  return QDir::cleanPath(ProgramFolder::Path() + QLatin1Char('/') + below);
}

bool WriteSwapNote(const Swap& swap, QString* why) {
  QByteArray content = kSwapMark + '\n' + QByteArray::number(swap.listSize) + '\n' + Noted(swap.yearFile) + '\n' +
                       Noted(swap.kept) + '\n';
  if (swap.keptAs == KeptAs::Damaged) content += kDamagedMark + '\n';
  if (swap.keptAs == KeptAs::NotOwn) content += kNotOwnMark + '\n';
  return ModCommon::WriteWhole(SwapNotePath(swap.setName), content, why);
}

std::optional<Swap> ReadSwapNote(const QString& setName, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.size() < 4 || lines.at(0) != kSwapMark) return std::nullopt;
  bool ok = false;
  Swap swap{setName, Named(lines.at(2)), Named(lines.at(3)), lines.at(1).toLongLong(&ok)};
  if (lines.size() > 4 && lines.at(4) == kDamagedMark) swap.keptAs = KeptAs::Damaged;
  if (lines.size() > 4 && lines.at(4) == kNotOwnMark) swap.keptAs = KeptAs::NotOwn;
  if (!ok || swap.yearFile.isEmpty() || swap.kept.isEmpty()) return std::nullopt;
  return swap;
}

// The note there is of the set, pending or listing; "" when there is none.
QString NoteOf(const QString& setName) {
  for (const QString& note : {ListingNotePath(setName), SwapNotePath(setName)}) {
    if (QFileInfo::exists(note)) return note;
  }
  return QString();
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
  // A year file kept apart is no backup: nobody is offered it as one.
  if (swap.keptAs != KeptAs::Backup) return true;
  if (ModBackup::IsInList(swap.setName, swap.kept, swap.listSize)) return true;
  if (!ModBackup::AppendToList(swap.setName, swap.kept, why)) return false;
  Platform::StepDone("restore.kept listed");
  return true;
}

// From here the note only lists: the year file is the restored one, and nothing moves again.
bool NoteListsOnly(const QString& setName, QString* why) {
  if (!ModCommon::RenameOver(SwapNotePath(setName), ListingNotePath(setName), why)) return false;
  Platform::StepDone("restore.note lists only");
  return true;
}

// The kept file listed, then the note gone.
bool FinishListing(const Swap& swap) {
  QString why;
  if (QFileInfo::exists(swap.kept) && !ListKept(swap, &why)) {
    SwapLog(QStringLiteral("the kept year file is not listed yet, its note stays: ") + swap.kept + QStringLiteral(": ") +
            why);
    return false;
  }
  if (!QFile::remove(ListingNotePath(swap.setName))) {
    SwapLog(QStringLiteral("cannot remove ") + ListingNotePath(swap.setName));
    return false;
  }
  return true;
}

}  // namespace

QString SwapNotePath(const QString& setName) {
  return ModBackup::BackFolder(setName) + QStringLiteral("/DB_Restore.pending");
}

QString ListingNotePath(const QString& setName) {
  return ModBackup::BackFolder(setName) + QStringLiteral("/DB_Restore.listing");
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
  // keeps for the next settling where it cannot be done now; a note that only lists from here on,
  // so that whatever becomes of the year file meanwhile (the user deletes that year) nothing of
  // the restore is undone.
  if (!NoteListsOnly(swap.setName, &reason)) {
    SwapLog(QStringLiteral("cannot mark the restore's note as done: ") + reason);
    return SwapOutcome::Done;
  }
  FinishListing(swap);
  return SwapOutcome::Done;
}

bool SettleInterruptedSwap(const QString& setName) {
  const QString note = SwapNotePath(setName);
  const QString listing = ListingNotePath(setName);
  ModCommon::RemoveUnfinishedSave(note);
  if (QFileInfo::exists(listing)) {
    const auto swap = ReadSwapNote(setName, listing);
    if (!swap) {
      SwapLog(QStringLiteral("an unreadable note of a restore: ") + listing);
      return QFile::remove(listing);
    }
    // A copy is never beside a year file it has replaced; one there now is another restore's.
    return FinishListing(*swap);
  }
  if (!QFileInfo::exists(note)) return true;
  const auto swap = ReadSwapNote(setName, note);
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
  // The year file is in place: a copy still beside it never took its place. From here the note
  // only lists.
  DiscardCopy(swap->yearFile);
  if (!NoteListsOnly(setName, &why)) {
    SwapLog(QStringLiteral("cannot mark the restore's note as done: ") + why);
    return false;
  }
  if (!FinishListing(*swap)) return false;
  SwapLog(QStringLiteral("an interrupted restore settled: ") + swap->yearFile);
  return true;
}

void SettleInterruptedRestores() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    SettleInterruptedSwap(set);
    // A year file's copy cut short on its way to where it is kept apart (not one a running program
    // is still copying).
    const QDir folder(back.filePath(set));
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden)) {
      if (WorkNames::IsTempBeside(file) && ModBackup::IsKeptApart(WorkNames::TempBesideTarget(file))) {
        Platform::RemoveUnlessWritten(folder.filePath(file));
      }
    }
  }
}

bool SettleBeforeChange(const QString& setName) {
  if (NoteOf(setName).isEmpty()) return true;
  {
    const Platform::FolderLock backups(ModBackup::BackFolder(setName), kSettleWaitMs);
    if (backups.Held()) SettleInterruptedSwap(setName);
  }
  // A note that only lists moves nothing whatever becomes of the year file.
  return !QFileInfo::exists(SwapNotePath(setName));
}

QString UnsettledBeforeChange(const QString& setName) {
  if (SettleBeforeChange(setName)) return QString();
  const QString unsettled = UnsettledSwapText(setName);
  return unsettled.isEmpty() ? InTheWay::kWorkFileInTheWay + SwapNotePath(setName) : unsettled;
}

QStringList FilesOfUnsettledSwap(const QString& setName) {
  const QString note = NoteOf(setName);
  if (note.isEmpty()) return {};
  const auto swap = ReadSwapNote(setName, note);
  if (!swap) return {};
  const QString copy = WorkNames::Restoring(swap->yearFile);
  QStringList files;
  for (const QString& file : {swap->yearFile, copy, WorkNames::EngineCopy(copy), swap->kept}) {
    if (QFileInfo::exists(file)) files << file;
  }
  return files;
}

QStringList FilesOfUnsettledSwaps() {
  QStringList files;
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) files << FilesOfUnsettledSwap(set);
  return files;
}

QString UnsettledSwapText(const QString& setName) {
  // A note past the copy's rename has moved everything it was to move: all that waits is the kept
  // file's line, and what keeps the list from taking it is what the user can mend.
  if (QFileInfo::exists(ListingNotePath(setName))) {
    const auto done = ReadSwapNote(setName, ListingNotePath(setName));
    if (!done) return QString();
    const QString list = ModBackup::ListPath(setName);
    const QString line = ModBackup::Unwritable(list);
    return QStringLiteral("账套【") + setName + QStringLiteral("】恢复前的年度文件还没有列为备份：") + done->kept +
           QLatin1Char('\n') + (line.isEmpty() ? InTheWay::kCannotWrite + list : line);
  }
  const QString note = NoteOf(setName);
  const auto swap = note.isEmpty() ? std::nullopt : ReadSwapNote(setName, note);
  if (!swap) return QString();
  const auto line = [](const QString& what, const QString& path) -> QString {
    return QLatin1Char('\n') + what + path + (QFileInfo::exists(path) ? QString() : QStringLiteral("（不存在）"));
  };
  QString text = QStringLiteral("账套【") + setName + QStringLiteral("】上一次的恢复没有完成，它的记录文件：") + note;
  text += line(QStringLiteral("年度文件："), swap->yearFile);
  const QString copy = WorkNames::Restoring(swap->yearFile);
  if (QFileInfo::exists(copy)) text += line(QStringLiteral("恢复的副本："), copy);
  const QString kept = swap->keptAs == KeptAs::Damaged  ? QStringLiteral("恢复前已损坏的年度文件：")
                       : swap->keptAs == KeptAs::NotOwn ? QStringLiteral("恢复前结构与本程序不同的年度文件：")
                                                         : QStringLiteral("恢复前的年度文件：");
  text += line(kept, swap->kept);
  return text + QStringLiteral("\n请不要移动或删除这些文件，检查它们所在的文件夹后重新启动本系统。");
}

void TellUnsettledRestores() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString text = UnsettledSwapText(set);
    if (!text.isEmpty()) ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation);
  }
}

}  // namespace ModRestore
