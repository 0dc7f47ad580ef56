#include "admin/Backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <thread>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "admin/BackupJournal.h"
#include "admin/BackupNote.h"
#include "admin/ListedBackups.h"
#include "admin/NotOwnYear.h"
#include "admin/Rights.h"
#include "data/BackupList.h"
#include "data/Database.h"
#include "data/DbCheck.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/KeptFiles.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "data/YearSchema.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"

namespace ModBackup {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

void Say(const StatusSink& status, const QString& text) {
  if (status) status(text);
}

}  // namespace

bool SamePlace(const QString& a, const QString& b) {
  const QFileInfo left(a);
  const QFileInfo right(b);
  if (left.exists() && right.exists()) return left.canonicalFilePath() == right.canonicalFilePath();
  return QDir::cleanPath(left.absoluteFilePath()) == QDir::cleanPath(right.absoluteFilePath());
}

QString BackFolder(const QString& setName) {
  return ProgramFolder::BackFolder() + QLatin1Char('/') + setName;
}

QString BrowseFolder(const QString& setName) { return ModFile::NearestExistingFolder(BackFolder(setName)); }

namespace {

bool HoldsBackups(const QString& setName) {
  return !QDir(BackFolder(setName)).entryList({QStringLiteral("*.bak")}, QDir::Files).isEmpty();
}

}  // namespace

QString FormerBackupName(const QString& setName) {
  if (HoldsBackups(setName)) return QString();
  const QStringList former = ModAccountWrap::FormerNames(setName);
  for (auto name = former.crbegin(); name != former.crend(); ++name) {
    if (*name != setName && HoldsBackups(*name)) return *name;
  }
  return QString();
}

QString RestoreBrowseFolder(const QString& setName) {
  const QString former = FormerBackupName(setName);
  return BrowseFolder(former.isEmpty() ? setName : former);
}

namespace {
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");
}

QString StampedName(const QString& name, const QDateTime& moment) {
  return QLatin1Char('[') + moment.toString(kStampFormat) + QLatin1Char(']') + name;
}

QDateTime MomentInName(const QString& fileName) {
  const qsizetype width = kStampFormat.size();
  if (fileName.size() <= width + 1 || fileName.at(0) != QLatin1Char('[') || fileName.at(width + 1) != QLatin1Char(']')) {
    return QDateTime();
  }
  return QDateTime::fromString(fileName.mid(1, width), kStampFormat);
}

namespace {

// <folder>/[<now>]<set><why><extension>, numbered "-2", "-3", ... while that name is taken.
QString FreeStampedPath(const QString& folder, const QString& setName, const QString& why, const QString& extension) {
  const QString stem = folder + QLatin1Char('/') + StampedName(setName, Platform::Now()) + why;
  QString path = stem + extension;
  for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QLatin1Char('-') + QString::number(n) + extension;
  return path;
}

QString FreeAsidePath(const QString& setName, const QString& why, const QString& extension) {
  return FreeStampedPath(BackFolder(setName), setName, why, extension);
}

}  // namespace

QString DefaultBackupPath(const QString& setName) { return FreshBackupPath(BackFolder(setName), setName); }

QString FreshBackupPath(const QString& folder, const QString& setName) {
  return FreeStampedPath(folder, setName, QString(), QStringLiteral(".bak"));
}

QString KeepAsidePath(const QString& setName, const QString& why) {
  return FreeAsidePath(setName, why, QStringLiteral(".bak"));
}

namespace {
const QString kDamagedApart = QStringLiteral(".damaged");
const QString kNotOwnApart = QStringLiteral(".foreign");
}  // namespace

QString DamagedAsidePath(const QString& setName, const QString& why) {
  return FreeAsidePath(setName, why + QStringLiteral("已损坏"), kDamagedApart);
}

QString NotOwnAsidePath(const QString& setName, const QString& why) {
  return FreeAsidePath(setName, why + QStringLiteral("结构与本程序不同"), kNotOwnApart);
}

bool IsKeptApart(const QString& fileName) {
  return fileName.endsWith(kDamagedApart) || fileName.endsWith(kNotOwnApart);
}

bool KeepBeforeReplacing(const QString& setName, const QString& yearFile, const QString& why, QString* error,
                         QString* toUser, QString* kept, QString* notOwn) {
  const QString aside = KeepAsidePath(setName, why);
  {
    // Listed before the year file is replaced, so that it is never there unlisted.
    DbConnection old;
    if (!old.Open(yearFile)) return Fail(error, old.LastError());
    if (!TakeListedCopy(old, setName, ChosenTarget(aside), error, toUser, notOwn)) return false;
  }
  if (!DbFiles::Settle(yearFile, error)) return false;
  if (kept) *kept = aside;
  return true;
}

bool IsSoundDatabase(const QString& path, QString* why, DbConnection* connection) {
  DbConnection own;
  DbConnection& db = connection ? *connection : own;
  if (!QFileInfo(path).isFile()) return Fail(why, QStringLiteral("the file is not there: ") + path);
  if (DbCheck::IsSound(db, path, why)) return true;
  db.Close();
  return false;
}

QString BuildingPath(const QString& target) { return WorkNames::BackupCopy(target); }

void DiscardBuilding(const QString& target) {
  const QString building = BuildingPath(target);
  for (const QString& name : {building, WorkNames::EngineCopy(building)}) {
    QFile::remove(name);
    DbFiles::RemoveCompanions(name);
  }
}

bool BuildChecked(DbConnection& connection, const QString& target, QString* why, QByteArray* identity,
                  DbFailure* failure, YearCopy* year, CopyLog log) {
  const QString building = BuildingPath(target);
  DiscardBuilding(target);
  // The copy is complete and only read from here on: it is checked, and its digest taken, while
  // its bytes go to the disk.
  QString reason;
  bool sound = false;
  const auto check = [&] {
    Platform::StepDone("backup.copied");
    std::optional<std::jthread> reading;
    if (identity) reading.emplace([&building, identity] { *identity = ContentDigest(building); });
    // The copy is judged, not the file it was made of: what is listed is what was judged.
    DbConnection copy;
    sound = IsSoundDatabase(building, &reason, &copy);
    if (sound && year) sound = YearSchema::IsOwn(copy, QString(), &reason, &year->notOwn);
  };
  if (!connection.CopyTo(building, check, log)) {
    reason = connection.LastError();
    if (failure) *failure = connection.LastFailure();
    DiscardBuilding(target);
    return Fail(why, QStringLiteral("copy: ") + reason);
  }
  // The check's connection is closed: a log it left would be played into whatever takes the name.
  if (!sound || !DbFiles::Settle(building, &reason)) {
    DiscardBuilding(target);
    return Fail(why, reason);
  }
  if (identity && !identity->isEmpty()) Platform::StepDone("backup.copy read");
  return true;
}

bool CopyChecked(DbConnection& connection, const QString& target, QString* why, YearCopy* year,
                 CopyLog log) {
  // The copy takes its final name only once it is known to be sound, so an earlier backup of
  // that name survives a failed one.
  if (!BuildChecked(connection, target, why, nullptr, nullptr, year, log)) return false;
  if (!ModCommon::RenameOver(BuildingPath(target), target, why)) {
    DiscardBuilding(target);
    return false;
  }
  return true;
}

QString ListPath(const QString& setName) { return BackupList::Path(setName); }

namespace {

// The list as it stands less every line naming the file at `path`, however an older release named
// it, each other line as it was written; a last line that lost its end gets one. Nothing when the
// list is there and cannot be read.
std::optional<QByteArray> ListWithout(const QString& setName, const QString& path, QString* why) {
  const QString list = ListPath(setName);
  QByteArray content;
  if (!QFile::exists(list)) return content;
  QFile old(list);
  if (!old.open(QIODevice::ReadOnly)) {
    Fail(why, old.errorString());
    return std::nullopt;
  }
  const QList<QByteArray> lines = old.readAll().split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& kept = lines[i];
    const bool last = i + 1 == lines.size();
    if (last && kept.isEmpty()) continue;
    if (BackupList::Names(QString::fromUtf8(kept).trimmed(), path)) continue;
    // A list whose last line lost its end (written by something else) still gets lines of its own.
    content += kept + (last ? QByteArray("\r\n") : QByteArray("\n"));
  }
  return content;
}

}  // namespace

bool AppendToList(const QString& setName, const QString& path, QString* why) {
  // A file listed before (a backup made again under its name) goes to the end, where the newest
  // stand: the list names each file once.
  auto content = ListWithout(setName, path, why);
  if (!content) return false;
  *content += BackupList::LineFor(path).toUtf8() + "\r\n";
  return ModCommon::WriteWhole(ListPath(setName), *content, why);
}

qint64 ListSizeBefore(const QString& setName, const QString& path) {
  const auto content = ListWithout(setName, path, nullptr);
  return content ? content->size() : ListSize(setName);
}

bool Backup(const QString& target, const StatusSink& status) { return Backup(ChosenTarget(target), status); }

bool Backup(const Target& target, const StatusSink& status) {
  if (!ModRights::Check(ModRights::Operation::BackupRestore)) return false;
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  const QString path = target.path.trimmed();
  QString why;
  bool ok = wrap != nullptr;
  if (!ok) why = QStringLiteral("no open set");
  if (ok && path.isEmpty()) ok = Fail(&why, QStringLiteral("no backup path"));
  // The system cuts such a name at the NUL: the copy would land under a name nobody chose.
  if (ok && path.contains(QChar(0))) ok = Fail(&why, QStringLiteral("the backup path holds a NUL character"));
  // A backup lands where the user points, never on what the program keeps: the open year file, another
  // set's year file or backup, the configuration. Only the set's own backups may be made again.
  if (ok) {
    // A former name another set has taken since is that set's: the backups under it are its own.
    QStringList names{wrap->Named};
    for (const QString& former : ModAccountWrap::FormerNames(wrap->Named)) {
      if (!QFileInfo(ProgramFolder::WrapFolder(former)).exists()) names << former;
    }
    const KeptFiles::Allowance own{names, wrap->Yeared};
    if (const QString refusal = KeptFiles::RefusalFor(path, own); !refusal.isEmpty()) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBackup"), QStringLiteral("refused: ") + path));
      Say(status, refusal);
      ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation);
      return false;
    }
  }
  const QString setName = ok ? wrap->Named : QString();
  QString toUser;
  QString notOwn;
  const bool copying = ok;
  if (ok) {
    DbConnection& db = Database::Connection();
    if (!db.IsOpen() && !db.EnsureOpen()) ok = Fail(&why, db.LastError());
    // A target given without its drive is taken as it lies now.
    const Target chosen = target.drive.mountRoot.isEmpty() ? ChosenTarget(path) : Target{path, target.drive};
    if (ok) ok = TakeListedCopy(db, setName, chosen, &why, &toUser, &notOwn);
  }
  if (!ok) {
    // The technical reason goes to the log; the window keeps what the user can act on.
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBackup"), why));
    if (!notOwn.isEmpty()) {
      // Retrying makes the same copy again: only undoing the change, or the year's backup, helps.
      // The window's line keeps to the file and what differs; the message says the way out too.
      Say(status, NotOwnBackupLines(wrap->FullPath(), notOwn));
      ModCommon::ShowMsg(NotOwnBackupText(wrap->FullPath(), notOwn), Msg::OKOnly + Msg::Information);
      return false;
    }
    QString text = QStringLiteral("备份失败，请重试。");
    if (toUser.startsWith(InTheWay::kDiskFull)) {
      // Trying again helps only once room is made: the reason comes first.
      Say(status, toUser);
      ModCommon::ShowMsg(toUser + QStringLiteral("\n备份失败，请释放磁盘空间后重试。"), Msg::OKOnly + Msg::Information);
      return false;
    }
    if (copying && toUser.isEmpty()) {
      // A year file that fails the check can never be copied whole: retrying is no remedy, the
      // last backup of the year is.
      QString damage;
      if (!IsSoundDatabase(wrap->FullPath(), &damage)) {
        // Nothing more goes into it, and the log beside it stays when it closes.
        Database::Connection().HoldAsDamaged();
        ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBackup"), wrap->FullPath() + QStringLiteral("   ") + damage));
        text = DamagedYearBackupText(*wrap);
      }
    }
    Say(status, toUser.isEmpty() ? text : toUser);
    ModCommon::ShowMsg(InTheWay::Under(text, toUser), Msg::OKOnly + Msg::Information);
    return false;
  }
  Say(status, QStringLiteral("备份完成。"));
  ModCommon::ShowMsg(QStringLiteral("备份完成。"), Msg::OKOnly + Msg::Information);
  return true;
}

}  // namespace ModBackup
