#include "admin/BackupJournal.h"

#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "admin/Backup.h"
#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace ModBackup {
namespace {

bool BackupJournalFail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

void Note(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModBackup.SettleInterruptedBackups"), what));
}

const QByteArray kChecked = "checked";
const QByteArray kCopying = "copying";
const QByteArray kDigest = "sha1:";

// The identity notes of the release before this one named: the device and inode, which a
// removable drive's remount changes. Compared only with such a note.
QByteArray DeviceIdentity(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

bool IsTheCopy(const QString& path, const QByteArray& copyId) {
  // A note of an older release names no identity: its target can only be its copy.
  if (copyId.isEmpty()) return true;
  return copyId.startsWith(kDigest) ? CopyIdentity(path) == copyId : DeviceIdentity(path) == copyId;
}

// Whether the checked copy has taken its name. A file at the target that is not the copy (one the
// user had there, or nothing) is not the backup's to finish or to take away.
bool Placed(const Pending& pending) {
  if (!pending.checked || QFileInfo::exists(BuildingPath(pending.target)) || !QFileInfo(pending.target).isFile()) {
    return false;
  }
  return IsTheCopy(pending.target, pending.copyId);
}

// "/<set>.xlsx": the set's workbook, in its folder and beside the backups.
QString WorkbookName(const QString& setName) { return QLatin1Char('/') + setName + QStringLiteral(".xlsx"); }

bool Finish(const Pending& pending, QString* why) {
  const QString earlier = WorkNames::EarlierBackup(pending.target);
  if (!Placed(pending)) {
    const QString building = BuildingPath(pending.target);
    if (!QFileInfo::exists(building))
      return BackupJournalFail(why, QStringLiteral("the copy is gone: ") + pending.target);
    // The workbook goes along before the copy takes its name: once the copy is there, only its
    // line is left to fail.
    const QString workbook = ProgramFolder::WrapFolder(pending.setName) + WorkbookName(pending.setName);
    if (QFile::exists(workbook) && !ModFile::CopyToFolder(workbook, BackFolder(pending.setName))) {
      return BackupJournalFail(why, QStringLiteral("cannot copy the workbook ") + workbook);
    }
    // A file of that name (an earlier backup, as often as not) steps aside instead of being
    // replaced, so that a backup failing after this puts it back as it was.
    if (QFileInfo(pending.target).isFile()) {
      if (QFileInfo::exists(earlier)) return BackupJournalFail(why, QStringLiteral("in the way: ") + earlier);
      if (!ModCommon::RenameOver(pending.target, earlier, why)) return false;
      Platform::StepDone("backup.earlier aside");
    }
    if (!ModCommon::RenameOver(building, pending.target, why)) return false;
  }
  Platform::StepDone("backup.placed");
  if (ListSize(pending.setName) <= pending.listSize && !AppendToList(pending.setName, pending.target, why)) return false;
  Platform::StepDone("backup.listed");
  // Listed, the new copy stands where the earlier file stood; one that cannot go is only an old
  // copy left over, never something the list lacks.
  if (QFileInfo::exists(earlier) && !QFile::remove(earlier)) Note(QStringLiteral("cannot remove ") + earlier);
  return true;
}

// Takes away what the backup made and puts back the file it was to replace, then the note at
// `note`; the note stays while anything of the backup does.
void RollBack(const Pending& pending, const QString& note) {
  if (Placed(pending) && !QFile::remove(pending.target)) {
    Note(QStringLiteral("cannot remove the copy of an unfinished backup: ") + pending.target);
    return;
  }
  DiscardBuilding(pending.target);
  if (QFileInfo::exists(BuildingPath(pending.target))) {
    Note(QStringLiteral("cannot remove the copy of an unfinished backup: ") + BuildingPath(pending.target));
    return;
  }
  // Only a checked copy ever had a file step aside for it.
  const QString earlier = WorkNames::EarlierBackup(pending.target);
  if (pending.checked && QFileInfo::exists(earlier)) {
    QString why;
    // Whatever stands at the target now is not the backup's: it is not written over.
    if (QFileInfo::exists(pending.target)) why = QStringLiteral("in the way: ") + pending.target;
    if (!why.isEmpty() || !ModCommon::RenameOver(earlier, pending.target, &why)) {
      Note(QStringLiteral("cannot put back ") + earlier + QStringLiteral(": ") + why);
      return;
    }
  }
  Platform::StepDone("backup.taken away");
  if (!QFile::remove(note)) Note(QStringLiteral("cannot remove ") + note);
}

// From here the backup can only be taken away, whoever meets its note next. A rename, which asks
// no room of a full disk; where even that fails the note keeps its name and the roll-back that
// follows still takes the backup away.
QString Abandon(const QString& setName) {
  QString why;
  if (ModCommon::RenameOver(PendingPath(setName), FailedPath(setName), &why)) return FailedPath(setName);
  Note(QStringLiteral("cannot mark the note of a failed backup: ") + why);
  return PendingPath(setName);
}

// Takes away the backup a failed note tells of. True when the note is gone.
bool SettleFailed(const QString& setName) {
  const QString note = FailedPath(setName);
  ModCommon::RemoveUnfinishedSave(note);
  if (!QFileInfo::exists(note)) return true;
  if (const auto failed = ReadPending(setName, note)) {
    RollBack(*failed, note);
  } else {
    Note(QStringLiteral("an unreadable note of a backup: ") + note);
    QFile::remove(note);
  }
  return !QFileInfo::exists(note);
}

}  // namespace

QString PendingPath(const QString& setName) { return BackFolder(setName) + QStringLiteral("/DB_Back.pending"); }
QString FailedPath(const QString& setName) { return BackFolder(setName) + QStringLiteral("/DB_Back.failed"); }

qint64 ListSize(const QString& setName) {
  const QFileInfo list(ListPath(setName));
  return list.isFile() ? list.size() : 0;
}

QByteArray CopyIdentity(const QString& path) {
  QFile file(path);
  QCryptographicHash digest(QCryptographicHash::Sha1);
  if (!file.open(QIODevice::ReadOnly) || !digest.addData(&file)) return {};
  return kDigest + digest.result().toHex();
}

bool WritePending(const Pending& pending, QString* why) {
  // The target comes last: a path may hold line ends of its own.
  const QByteArray state = pending.checked ? kChecked + ' ' + pending.copyId : kCopying;
  const QByteArray content = state + '\n' + QByteArray::number(pending.listSize) + '\n' + pending.target.toUtf8();
  return ModCommon::WriteWhole(PendingPath(pending.setName), content, why);
}

std::optional<Pending> ReadPending(const QString& setName, const QString& path) {
  QFile file(path);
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
    RollBack(pending, Abandon(pending.setName));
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
  if (!SettleInterrupted(setName))
    return BackupJournalFail(why, QStringLiteral("an earlier backup is unfinished: ") + PendingPath(setName));
  // The name a replaced file steps aside to is the backup's own while it runs: a file already
  // there is someone else's, which the backup would otherwise put in the target's place.
  if (QFileInfo::exists(WorkNames::EarlierBackup(target))) {
    return BackupJournalFail(why, QStringLiteral("in the way: ") + WorkNames::EarlierBackup(target));
  }
  const Pending pending{setName, target, false, ListSize(setName), {}};
  if (!WritePending(pending, why)) return false;
  if (!BuildChecked(connection, target, why)) {
    RollBack(pending, PendingPath(setName));
    return false;
  }
  const Pending checked{setName, target, true, pending.listSize, CopyIdentity(BuildingPath(target))};
  if (checked.copyId.isEmpty()) {
    RollBack(pending, PendingPath(setName));
    return BackupJournalFail(why, QStringLiteral("cannot read ") + BuildingPath(target));
  }
  // Until this note is in place the one before says the copy was not checked: it is only taken away.
  if (!WritePending(checked, why)) {
    RollBack(pending, PendingPath(setName));
    return false;
  }
  Platform::StepDone("backup.noted");
  // A failure from here on takes the copy away again: a backup said to have failed leaves none.
  return CompleteChecked(checked, why);
}

bool SettleInterrupted(const QString& setName) {
  const QString note = PendingPath(setName);
  ModCommon::RemoveUnfinishedSave(note);
  ModCommon::RemoveUnfinishedSave(ListPath(setName));
  ModCommon::RemoveUnfinishedSave(BackFolder(setName) + WorkbookName(setName));
  if (!SettleFailed(setName)) return false;
  if (!QFileInfo::exists(note)) return true;
  const auto pending = ReadPending(setName, note);
  QString why;
  if (!pending) {
    // What it named is not known, so nothing but the note itself can go.
    Note(QStringLiteral("an unreadable note of a backup: ") + note);
    QFile::remove(note);
  } else if (!pending->checked) {
    // Killed before its copy was known to be sound: the backup never was.
    RollBack(*pending, note);
  } else if (CompleteChecked(*pending, &why)) {
    Note(QStringLiteral("an interrupted backup finished: ") + pending->target);
  } else {
    Note(QStringLiteral("an interrupted backup could not be finished and was taken away: ") + pending->target +
         QStringLiteral(": ") + why);
  }
  return !QFileInfo::exists(note) && !QFileInfo::exists(FailedPath(setName));
}

void SettleInterruptedBackups() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) SettleInterrupted(set);
}

}  // namespace ModBackup
