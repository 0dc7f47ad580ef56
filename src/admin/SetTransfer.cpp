#include "admin/SetTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>

#include "accountsets/WrapFiles.h"
#include "admin/Backup.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace ModSetTransfer {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

bool IsDatabase(const QString& name) { return name.endsWith(QStringLiteral(".qzr"), Qt::CaseInsensitive); }

// Files that belong to a moment, not to the data: locks, the engine's journals and logs (a copy
// made through the engine holds their commits), and what some earlier run did not finish.
bool IsTransient(const QString& name) {
  return name.endsWith(QLatin1String(".ldb"), Qt::CaseInsensitive) || !DbFiles::OwnerOf(name).isEmpty() ||
         WorkNames::IsUnfinished(name);
}

}  // namespace

bool CopyDatabase(const QString& from, const QString& to, QString* why) {
  // A log left beside the file being replaced would be played into the new one.
  QString reason;
  if (QFileInfo::exists(to) && !DbFiles::Settle(to, &reason)) return Fail(why, to + QStringLiteral(": ") + reason);
  DbFiles::RemoveCompanions(to);
  DbConnection source;
  if (!source.Open(from)) return Fail(why, from + QStringLiteral(": ") + source.LastError());
  if (!ModBackup::CopyChecked(source, to, &reason)) return Fail(why, from + QStringLiteral(": ") + reason);
  return true;
}

bool CopyFolder(const QString& from, const QString& to, QString* why) {
  const QDir source(from);
  if (!source.exists()) return Fail(why, QStringLiteral("no such folder: ") + from);
  if (!ModCommon::CreateFolder(to)) return Fail(why, QStringLiteral("cannot create ") + to);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir()) {
      if (!CopyFolder(entry.filePath(), target, why)) return false;
      continue;
    }
    if (IsTransient(entry.fileName())) continue;
    const bool copied = IsDatabase(entry.fileName()) ? CopyDatabase(entry.filePath(), target, why)
                                                      : ModCommon::CopyWholeWritable(entry.filePath(), target, why);
    if (!copied) return false;
    Platform::StepDone("transfer: file copied");
  }
  return true;
}

QStringList DataFolders() {
  return QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool ExportData(const QString& target, QString* why) {
  if (target.isEmpty()) return Fail(why, QStringLiteral("no folder"));
  // A copy into the data itself would copy its own copy without end.
  const QString db = QDir::cleanPath(QFileInfo(ProgramFolder::DbFolder()).absoluteFilePath());
  const QString into = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  if (into == db || into.startsWith(db + QLatin1Char('/'))) return Fail(why, QStringLiteral("a folder inside ") + db);
  for (const QString& name : DataFolders()) {
    if (!CopyFolder(ProgramFolder::DbFolder() + QLatin1Char('/') + name, target + QLatin1Char('/') + name, why)) {
      return false;
    }
  }
  return true;
}

QString SetNameOfStem(const QString& stem) { return stem.size() > 5 ? stem.left(stem.size() - 5) : QString(); }

ImportOutcome ImportSets(const QString& source, const QStringList& stems) {
  std::set<QString> done;
  for (const QString& stem : stems) {
    const QString name = SetNameOfStem(stem);
    if (name.isEmpty()) return {ImportResult::Missing, stem, QStringLiteral("no set in ") + stem};
    if (done.count(name)) continue;
    const QString from = source + QLatin1Char('/') + name;
    if (!QFileInfo(from).isDir()) return {ImportResult::Missing, name, QStringLiteral("no such folder: ") + from};
    const QString to = ProgramFolder::WrapFolder(name);
    for (const QString& lock : QDir(to).entryList({QStringLiteral("*.ldb")}, QDir::Files)) {
      if (ModAccountWrap::IsLiveLock(to + QLatin1Char('/') + lock)) {
        return {ImportResult::InUse, name, lock};
      }
    }
    QString why;
    if (!CopyFolder(from, to, &why)) return {ImportResult::Failed, name, why};
    done.insert(name);
  }
  return {};
}

}  // namespace ModSetTransfer
