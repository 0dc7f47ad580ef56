#include "admin/BackupJournal.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "admin/Backup.h"
#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModBackup {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

void Note(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModBackup.SettleInterruptedBackups"), what));
}

const QByteArray kChecked = "checked";
const QByteArray kCopying = "copying";

// Whether the checked copy has taken its name. A file at the target that is not the copy (one the
// user had there, or nothing) is not the backup's to finish or to take away.
bool Placed(const Pending& pending) {
  if (!pending.checked || QFileInfo::exists(BuildingPath(pending.target)) || !QFileInfo(pending.target).isFile()) {
    return false;
  }
  // A note of an older release names no identity: its target can only be its copy.
  return pending.copyId.isEmpty() || CopyIdentity(pending.target) == pending.copyId;
}

bool Finish(const Pending& pending, QString* why) {
  if (!Placed(pending)) {
    const QString building = BuildingPath(pending.target);
    if (!QFileInfo::exists(building)) return Fail(why, QStringLiteral("the copy is gone: ") + pending.target);
    // The workbook goes along before the copy takes its name: once the copy is there, only its
    // line is left to fail.
    const QString workbook =
        ProgramFolder::WrapFolder(pending.setName) + QLatin1Char('/') + pending.setName + QStringLiteral(".xlsx");
    if (QFile::exists(workbook) && !ModFile::CopyToFolder(workbook, BackFolder(pending.setName))) {
      return Fail(why, QStringLiteral("cannot copy the workbook ") + workbook);
    }
    if (!ModCommon::RenameOver(building, pending.target, why)) return false;
  }
  Platform::StepDone("backup.placed");
  if (ListSize(pending.setName) <= pending.listSize && !AppendToList(pending.setName, pending.target, why)) return false;
  Platform::StepDone("backup.listed");
  return true;
}

// Takes away what the backup made, then its note; the note stays while anything of the copy does.
void RollBack(const Pending& pending) {
  if (Placed(pending) && !QFile::remove(pending.target)) {
    Note(QStringLiteral("cannot remove the copy of an unfinished backup: ") + pending.target);
    return;
  }
  DiscardBuilding(pending.target);
  if (QFileInfo::exists(BuildingPath(pending.target))) {
    Note(QStringLiteral("cannot remove the copy of an unfinished backup: ") + BuildingPath(pending.target));
    return;
  }
  Platform::StepDone("backup.taken away");
  if (!QFile::remove(PendingPath(pending.setName))) Note(QStringLiteral("cannot remove ") + PendingPath(pending.setName));
}

}  // namespace

QString PendingPath(const QString& setName) { return BackFolder(setName) + QStringLiteral("/DB_Back.pending"); }

qint64 ListSize(const QString& setName) {
  const QFileInfo list(ListPath(setName));
  return list.isFile() ? list.size() : 0;
}

QByteArray CopyIdentity(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

bool WritePending(const Pending& pending, QString* why) {
  // The target comes last: a path may hold line ends of its own.
  const QByteArray state = pending.checked ? kChecked + ' ' + pending.copyId : kCopying;
  const QByteArray content = state + '\n' + QByteArray::number(pending.listSize) + '\n' + pending.target.toUtf8();
  return ModCommon::WriteWhole(PendingPath(pending.setName), content, why);
}

std::optional<Pending> ReadPending(const QString& setName) {
  QFile file(PendingPath(setName));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray content = file.readAll();
  const qsizetype first = content.indexOf('\n');
  const qsizetype second = first < 0 ? -1 : content.indexOf('\n', first + 1);
  if (second < 0) return std::nullopt;
  const QList<QByteArray> state = content.left(first).split(' ');
  bool ok = false;
  const qint64 listSize = content.mid(first + 1, second - first - 1).toLongLong(&ok);
  const QString target = QString::fromUtf8(content.mid(second + 1));
  const bool checked = state.first() == kChecked && state.size() <= 2;
  if (!ok || target.isEmpty() || (!checked && content.left(first) != kCopying)) return std::nullopt;
  return Pending{setName, target, checked, listSize, checked ? state.value(1) : QByteArray()};
}

bool CompleteChecked(const Pending& pending, QString* why) {
  if (!Finish(pending, why)) {
    RollBack(pending);
    return false;
  }
  // Listed and in place, the backup is done; a note that stays only makes the next start find
  // it so and remove the note.
  if (!QFile::remove(PendingPath(pending.setName))) Note(QStringLiteral("cannot remove ") + PendingPath(pending.setName));
  return true;
}

bool TakeListedCopy(DbConnection& connection, const QString& setName, const QString& target, QString* why) {
  // The set's note is the only record of a backup under way: one an earlier backup left is
  // settled first, never written over.
  if (!SettleInterrupted(setName)) return Fail(why, QStringLiteral("an earlier backup is unfinished: ") + PendingPath(setName));
  Pending pending{setName, target, false, ListSize(setName), {}};
  if (!WritePending(pending, why)) return false;
  if (!BuildChecked(connection, target, why)) {
    QFile::remove(PendingPath(setName));
    return false;
  }
  pending.checked = true;
  pending.copyId = CopyIdentity(BuildingPath(target));
  if (!WritePending(pending, why)) {
    DiscardBuilding(target);
    QFile::remove(PendingPath(setName));
    return false;
  }
  Platform::StepDone("backup.noted");
  // A failure from here on takes the copy away again: a backup said to have failed leaves none.
  return CompleteChecked(pending, why);
}

bool SettleInterrupted(const QString& setName) {
  const QString note = PendingPath(setName);
  ModCommon::RemoveUnfinishedSave(note);
  ModCommon::RemoveUnfinishedSave(ListPath(setName));
  if (!QFileInfo::exists(note)) return true;
  const auto pending = ReadPending(setName);
  QString why;
  if (!pending) {
    // What it named is not known, so nothing but the note itself can go.
    Note(QStringLiteral("an unreadable note of a backup: ") + note);
    QFile::remove(note);
  } else if (!pending->checked) {
    // Killed before its copy was known to be sound: the backup never was.
    RollBack(*pending);
  } else if (CompleteChecked(*pending, &why)) {
    Note(QStringLiteral("an interrupted backup finished: ") + pending->target);
  } else {
    Note(QStringLiteral("an interrupted backup could not be finished and was taken away: ") + pending->target +
         QStringLiteral(": ") + why);
  }
  return !QFileInfo::exists(note);
}

void SettleInterruptedBackups() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) SettleInterrupted(set);
}

}  // namespace ModBackup
