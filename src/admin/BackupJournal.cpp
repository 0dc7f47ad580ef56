#include "admin/BackupJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "admin/Backup.h"
#include "data/DbFiles.h"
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

// A copy under construction, or a companion of one: nothing but its maker finishes it.
bool IsHalfBuilt(const QString& file) {
  const QString owner = DbFiles::OwnerOf(file);
  const QString name = owner.isEmpty() ? file : owner;
  return name.endsWith(QLatin1String(".part")) || name.endsWith(QLatin1String(".part.new"));
}

void RemoveHalfBuilt(const QString& folder) {
  const QDir dir(folder);
  for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (IsHalfBuilt(file) && !QFile::remove(dir.filePath(file))) Note(QStringLiteral("cannot remove ") + dir.filePath(file));
  }
}

void Settle(const QString& setName) {
  const auto pending = ReadPending(setName);
  QString why;
  if (!pending) {
    Note(QStringLiteral("an unreadable note of a backup: ") + PendingPath(setName));
  } else if (!pending->checked) {
    // Killed before its copy was known to be sound: the backup never was.
    DiscardBuilding(pending->target);
  } else if (CompleteChecked(*pending, &why)) {
    Note(QStringLiteral("an interrupted backup finished: ") + pending->target);
    return;
  } else {
    Note(QStringLiteral("an interrupted backup could not be finished: ") + pending->target + QStringLiteral(": ") + why);
  }
  QFile::remove(PendingPath(setName));
}

}  // namespace

QString PendingPath(const QString& setName) { return BackFolder(setName) + QStringLiteral("/DB_Back.pending"); }

qint64 ListSize(const QString& setName) {
  const QFileInfo list(ListPath(setName));
  return list.isFile() ? list.size() : 0;
}

bool WritePending(const Pending& pending, QString* why) {
  // The target comes last: a path may hold line ends of its own.
  const QByteArray content = (pending.checked ? kChecked : kCopying) + '\n' + QByteArray::number(pending.listSize) +
                             '\n' + pending.target.toUtf8();
  QSaveFile file(PendingPath(pending.setName));
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !ModCommon::CommitWhole(file)) {
    return Fail(why, file.errorString());
  }
  return true;
}

std::optional<Pending> ReadPending(const QString& setName) {
  QFile file(PendingPath(setName));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray content = file.readAll();
  const qsizetype first = content.indexOf('\n');
  const qsizetype second = first < 0 ? -1 : content.indexOf('\n', first + 1);
  if (second < 0) return std::nullopt;
  const QByteArray state = content.left(first);
  bool ok = false;
  const qint64 listSize = content.mid(first + 1, second - first - 1).toLongLong(&ok);
  const QString target = QString::fromUtf8(content.mid(second + 1));
  if (!ok || target.isEmpty() || (state != kChecked && state != kCopying)) return std::nullopt;
  return Pending{setName, target, state == kChecked, listSize};
}

bool CompleteChecked(const Pending& pending, QString* why) {
  const QString building = BuildingPath(pending.target);
  if (QFileInfo::exists(building) && !ModCommon::RenameOver(building, pending.target, why)) {
    // A copy that cannot take its name is no backup: nothing of it stays.
    DiscardBuilding(pending.target);
    QFile::remove(PendingPath(pending.setName));
    return false;
  }
  if (!QFileInfo(pending.target).isFile()) return Fail(why, QStringLiteral("the copy is gone: ") + pending.target);
  Platform::StepDone("backup.placed");
  const QString workbook = ProgramFolder::WrapFolder(pending.setName) + QLatin1Char('/') + pending.setName + QStringLiteral(".xlsx");
  if (QFile::exists(workbook) && !ModFile::CopyToFolder(workbook, BackFolder(pending.setName))) {
    return Fail(why, QStringLiteral("cannot copy the workbook ") + workbook);
  }
  if (ListSize(pending.setName) <= pending.listSize && !AppendToList(pending.setName, pending.target, why)) return false;
  Platform::StepDone("backup.listed");
  if (!QFile::remove(PendingPath(pending.setName))) return Fail(why, QStringLiteral("cannot remove ") + PendingPath(pending.setName));
  return true;
}

void SettleInterruptedBackups() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    for (const QString& note : {PendingPath(set), ListPath(set)}) ModCommon::RemoveUnfinishedSave(note);
    if (QFileInfo::exists(PendingPath(set))) Settle(set);
    RemoveHalfBuilt(back.filePath(set));
  }
}

}  // namespace ModBackup
