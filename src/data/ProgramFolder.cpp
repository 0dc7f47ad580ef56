#include "data/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "data/DbCheck.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/FileModes.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/OwnTables.h"
#include "data/TypedPasswords.h"
#include "data/WorkNames.h"
#include "data/YearSchema.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"

namespace ProgramFolder {
namespace {

QString& Override() {
  static QString path;
  return path;
}

// The scripts of one database, in the order they apply: "sql/<kind>/NNN_name.sql", where NNN is
// the schema version the script brings the database to.
struct Script {
  int version;
  QString path;
};

bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

std::optional<std::vector<Script>> ScriptsOf(const QString& kind, QString* error) {
  std::vector<Script> scripts;
  const QDir dir(QStringLiteral(":/sql/") + kind);
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
    bool ok = false;
    const int version = name.section(QLatin1Char('_'), 0, 0).toInt(&ok);
    if (!ok) {
      Fail(error, QStringLiteral("a script without a version: ") + name);
      return std::nullopt;
    }
    scripts.push_back({version, dir.filePath(name)});
  }
  std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.version < b.version; });
  for (size_t i = 1; i < scripts.size(); ++i) {
    if (scripts[i].version == scripts[i - 1].version) {
      Fail(error, QStringLiteral("two scripts for one version: ") + scripts[i].path);
      return std::nullopt;
    }
  }
  return scripts;
}

// Why a database could not be made ready, and whether the file itself is to blame (not a
// database, damaged pages, a schema the scripts cannot apply to) rather than the disk, the
// folder or another program holding it.
struct Trouble {
  QString why;
  bool damaged = false;
  // What the file is when it is another of the program's databases ("模板数据库"): no damage, but
  // no more usable in this place than a damaged one, and said as what it is.
  QString other{};
};

bool IsDamage(DbFailure kind) { return kind == DbFailure::Damaged || kind == DbFailure::Statement; }

Trouble TroubleOf(const DbConnection& db) { return {db.LastError(), IsDamage(db.LastFailure())}; }

// How the scripts a database lacks are grouped into transactions. The program's own databases
// keep every script that succeeded, so that a start after a failed one resumes where it stopped;
// a year file either reaches the newest version or stays exactly as it was, since it holds a
// set's books and a half-upgraded one suits neither the old program nor this one.
enum class Grouping { EachScript, AllScripts };

std::optional<Trouble> RunScript(DbConnection& db, const Script& script) {
  QFile file(script.path);
  if (!file.open(QIODevice::ReadOnly)) return Trouble{QStringLiteral("cannot read ") + script.path};
  if (db.ExecuteScript(QString::fromUtf8(file.readAll()))) return std::nullopt;
  Trouble trouble = TroubleOf(db);
  trouble.why = script.path + QStringLiteral(": ") + trouble.why;
  return trouble;
}

// What every transaction checks before it commits: no row refers to a row a script removed.
std::optional<Trouble> CheckAndMark(DbConnection& db, int version) {
  const auto orphans = db.Query(QStringLiteral("PRAGMA foreign_key_check"));
  if (!orphans) return TroubleOf(db);
  if (orphans->RecordCount() > 0) return Trouble{QStringLiteral("rows refer to missing rows"), true};
  if (db.Execute(QStringLiteral("PRAGMA user_version=%1").arg(version)) < 0) return TroubleOf(db);
  return std::nullopt;
}

// The version a set's file shows its user (AWI_Version) moves with its schema: "1." and the number of
// the last script it has run. Databases without that table (configuration, statistics) keep none.
std::optional<Trouble> ShowVersion(DbConnection& db, int version) {
  const auto table =
      db.Query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='TBL_AccountWrapInfo'"));
  if (!table) return TroubleOf(db);
  if (table->Value(0, 0).ToInt() == 0) return std::nullopt;
  if (db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_Version=?"), {VersionText(version)}) < 0) {
    return TroubleOf(db);
  }
  return std::nullopt;
}

// Runs the scripts in one transaction, marking the database with the last one's version.
std::optional<Trouble> ApplyTogether(DbConnection& db, const std::vector<Script>& scripts, const char* step) {
  if (!db.Begin()) return TroubleOf(db);
  std::optional<Trouble> trouble;
  for (const Script& script : scripts) {
    trouble = RunScript(db, script);
    if (trouble) break;
  }
  if (!trouble) trouble = ShowVersion(db, scripts.back().version);
  if (!trouble) trouble = CheckAndMark(db, scripts.back().version);
  if (!trouble) {
    if (step) Platform::StepDone(step);
    if (db.Commit()) return std::nullopt;
    trouble = TroubleOf(db);
  }
  db.Rollback();
  return trouble;
}

// Applies every script newer than the database's version, grouped as asked. Foreign keys are off
// meanwhile, so that a script that rebuilds a table does not cascade its deletes into the rows
// that refer to it; they are checked before each transaction commits. A database already at or
// above the newest script's version is not written.
std::optional<Trouble> Upgrade(DbConnection& db, const std::vector<Script>& scripts, Grouping grouping) {
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) return TroubleOf(db);
  const int current = version->Value(0, 0).ToInt();
  std::vector<Script> pending;
  std::copy_if(scripts.cbegin(), scripts.cend(), std::back_inserter(pending),
               [current](const Script& script) { return script.version > current; });
  if (pending.empty()) return std::nullopt;
  // The switch is ignored inside a transaction, so it goes first.
  if (db.Execute(QStringLiteral("PRAGMA foreign_keys=OFF")) < 0) return TroubleOf(db);
  std::optional<Trouble> trouble;
  if (grouping == Grouping::AllScripts) {
    trouble = ApplyTogether(db, pending, "year file: scripts run, not yet committed");
  } else {
    for (const Script& script : pending) {
      trouble = ApplyTogether(db, {script}, nullptr);
      if (trouble) break;
    }
  }
  db.Execute(QStringLiteral("PRAGMA foreign_keys=ON"));
  return trouble;
}

// What each of the program's own databases is.
struct Role {
  QString kind;      // the folder of its scripts below :/sql
  QString title;     // how messages name it
  bool derived;      // made from the scripts alone: a damaged one can be made again without loss
  bool yearSchema;   // the schema every year file starts from, which holds nothing else
};

const Role kConfig{QStringLiteral("config"), QStringLiteral("配置数据库"), false, false};
const Role kTemplate{QStringLiteral("template"), QStringLiteral("模板数据库"), true, true};
// The month close's statistics: rows not yet sent are worth keeping, so a damaged file is set
// aside (not deleted) and the close goes on with a fresh one.
const Role kStatistics{QStringLiteral("statistics"), QStringLiteral("统计数据库"), true, false};

// A database at a role's place that is not of its kind. Another of the program's databases is
// named for what it is; a template that names a set is that set's year file, whose books every set
// made from it would carry.
std::optional<Trouble> NotOfItsKind(DbConnection& db, const Role& role) {
  QString why;
  const auto lacking = OwnTables::Lacking(db, role.kind, &why);
  if (!lacking) return Trouble{why};
  const auto setOf = [&db, &why](const Role& kind) -> std::optional<QString> {
    return kind.yearSchema ? OwnTables::YearFileOf(db, &why) : QString();
  };
  if (lacking->isEmpty()) {
    const auto set = setOf(role);
    if (!set) return Trouble{why};
    if (set->isEmpty()) return std::nullopt;
    return Trouble{QString(), true, *set};
  }
  for (const Role* other : {&kTemplate, &kStatistics, &kConfig}) {
    if (other == &role) continue;
    const auto its = OwnTables::Lacking(db, other->kind, &why);
    if (!its) return Trouble{why};
    if (!its->isEmpty()) continue;
    const auto set = setOf(*other);
    if (!set) return Trouble{why};
    return Trouble{*lacking, true, set->isEmpty() ? other->title : *set};
  }
  return Trouble{*lacking, true};
}

// A database that exists: its pages are checked (the databases are small, so this is quick), it is
// checked to be of its role's kind, and the scripts it lacks applied. The kind goes before any
// script, so that a file of another kind is left exactly as it was. *wasEmpty tells whether it held
// no tables before.
std::optional<Trouble> Refresh(const QString& path, const Role& role, const std::vector<Script>& scripts,
                               bool* wasEmpty) {
  DbConnection db;
  if (!db.Open(path, true)) return Trouble{db.LastError(), db.LastFailure() == DbFailure::Damaged};
  const auto check = db.Query(QStringLiteral("PRAGMA quick_check"));
  if (!check) return TroubleOf(db);
  const QString verdict = check->RecordCount() > 0 ? check->Value(0, 0).ToString() : QString();
  if (verdict != QStringLiteral("ok")) return Trouble{verdict, true};
  if (auto trouble = NotOfItsKind(db, role)) return trouble;
  const auto tables = db.Query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
  if (!tables) return TroubleOf(db);
  *wasEmpty = tables->Value(0, 0).ToInt() == 0;
  return Upgrade(db, scripts, Grouping::EachScript);
}

// A missing database is built beside its place and moved in only when complete, so that a
// failed start never leaves a half-made database that later starts would take as real. The
// remains of an earlier half-made one go first: a journal left beside it would otherwise be
// played back into the new file.
std::optional<Trouble> Build(const QString& path, const std::vector<Script>& scripts) {
  const QString building = WorkNames::EngineCopy(path);
  QFile::remove(building);
  DbFiles::RemoveCompanions(building);
  {
    QFile empty(building);
    if (!empty.open(QIODevice::WriteOnly)) return Trouble{empty.errorString()};
  }
  std::optional<Trouble> trouble;
  {
    DbConnection db;
    trouble = db.Open(building, true) ? Upgrade(db, scripts, Grouping::EachScript) : TroubleOf(db);
  }
  if (!trouble && !QFile::rename(building, path)) trouble = Trouble{QStringLiteral("cannot rename ") + building};
  if (trouble) {
    QFile::remove(building);
  } else {
    ModCommon::SyncToDisk(QFileInfo(path).absolutePath(), true);
  }
  return trouble;
}

// Moves a database and its companion files to "<path>.damaged-<yyyyMMddhhmmss>" (with its
// companions' suffixes), a name no other file has. Nothing is deleted: what was in it may still
// be wanted. Returns the new name of the database, or nothing when a rename failed.
std::optional<QString> SetAside(const QString& path) {
  const QString stamp = path + QStringLiteral(".damaged-") + Platform::Now().toString(QStringLiteral("yyyyMMddhhmmss"));
  QString aside = stamp;
  const auto taken = [](const QString& name) { return QFileInfo::exists(name) || DbFiles::HasCompanions(name); };
  for (int n = 2; taken(aside); ++n) aside = stamp + QLatin1Char('-') + QString::number(n);
  if (QFileInfo::exists(path) && !QFile::rename(path, aside)) return std::nullopt;
  for (const QString& suffix : DbFiles::Companions()) {
    if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix)) return std::nullopt;
  }
  ModCommon::SyncToDisk(QFileInfo(path).absolutePath(), true);
  return aside;
}

// A template that holds an object the scripts never made (a trigger that rewrites voucher lines)
// would hand it to every set made from it, whose backups a restore then refuses: it counts as
// damaged. One a newer program made is that program's, whose schema this one cannot know.
std::optional<Trouble> ForeignObjects(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return TroubleOf(db);
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) return TroubleOf(db);
  if (version->Value(0, 0).ToInt() > NewestYearVersion()) return std::nullopt;
  QString why;
  QString told;
  if (YearSchema::IsOwn(db, QString(), &why, &told)) return std::nullopt;
  if (told.isEmpty()) return Trouble{why};
  if (told.endsWith(QStringLiteral("。"))) told.chop(1);
  return Trouble{told, true};
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

void LogRepair(const QString& text) { ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ProgramFolder"), text)); }

// Whether a safety copy is a database of its kind the program can be given back: it passes the
// engine's quick check, carries a version, and lacks nothing of its kind the start would refuse it
// for (OwnTables), so that the copy the user is sent to is never refused in its turn. The copy is
// the user's remedy, and only read.
bool IsSoundCopyOf(const QString& copy, const Role& role, QString* why) {
  DbConnection db;
  if (!db.Open(copy)) return Fail(why, db.LastError());
  const auto check = db.Query(QStringLiteral("PRAGMA quick_check"));
  if (!check) return Fail(why, db.LastError());
  const QString verdict = check->RecordCount() > 0 ? check->Value(0, 0).ToString() : QString();
  if (verdict != QStringLiteral("ok")) return Fail(why, verdict);
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) return Fail(why, db.LastError());
  if (version->Value(0, 0).ToInt() < 1) return Fail(why, QStringLiteral("no schema version"));
  const auto lacking = OwnTables::Lacking(db, role.kind, why);
  if (!lacking) return false;
  return lacking->isEmpty() || Fail(why, *lacking);
}

// The copies of the program's database at `path` that the converter's safety copies
// (<p>/Backup/<stamp>/, the DB folder's folders) hold: the newest sound one, "" where none is,
// and the newer ones that are not sound, newest first. Half-made ones are not offered.
struct SafetyCopies {
  QString sound;
  QStringList unsound;
};

// Every finished safety copy of the program's database at `path`, newest first.
QStringList SafetyCopyFiles(const QString& path) {
  const QDir backups(BackupFolder());
  const QFileInfo file(path);
  const QString relative = file.dir().dirName() + QLatin1Char('/') + file.fileName();
  QStringList copies;
  for (const QString& stamp : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
    if (WorkNames::IsSafetyCopyBuilding(stamp)) continue;
    const QString copy = backups.filePath(stamp + QLatin1Char('/') + relative);
    if (QFileInfo(copy).isFile()) copies << copy;
  }
  return copies;
}

SafetyCopies SafetyCopiesOf(const QString& path, const Role& role) {
  SafetyCopies found;
  for (const QString& copy : SafetyCopyFiles(path)) {
    QString why;
    if (IsSoundCopyOf(copy, role, &why)) {
      found.sound = copy;
      break;
    }
    LogRepair(QStringLiteral("安全备份中的副本") + Native(copy) + QStringLiteral("不能使用（") + why + QStringLiteral("）。"));
    found.unsound << copy;
  }
  return found;
}

// Rewrites the passwords kept as typed in the configuration database and in the copies of it the
// converter's safety copies keep, which an older release made with them as they were: a user who
// puts such a copy back still logs on with his password, now checked against its hash. A copy
// that is not sound is left as it is, its damage told where it is offered. Each failure is logged
// and tried again at the next start.
void HashTypedPasswords() {
  const auto hash = [](const QString& path) {
    if (QString why; !TypedPasswords::HashAllIn(path, &why)) {
      LogRepair(kConfig.title + Native(path) + QStringLiteral("中按原样保存的密码未能改为散列值（") + why +
                QStringLiteral("），下次启动时再改。"));
    }
  };
  hash(ConfigDbPath());
  for (const QString& copy : SafetyCopyFiles(ConfigDbPath())) {
    if (QString why; IsSoundCopyOf(copy, kConfig, &why)) hash(copy);
  }
}

enum class Outcome { Kept, Made, Filled, MadeAgain };

std::optional<Outcome> EnsureDatabase(const QString& path, const Role& role, Repairs& done, QString* error) {
  const auto found = ScriptsOf(role.kind, error);
  if (!found) return std::nullopt;
  const std::vector<Script>& scripts = *found;
  const auto build = [&](Outcome outcome) -> std::optional<Outcome> {
    if (const auto trouble = Build(path, scripts)) {
      Fail(error, QStringLiteral("无法建立") + role.title + Native(path) + QStringLiteral("（") + trouble->why +
                      QStringLiteral("）。"));
      return std::nullopt;
    }
    return outcome;
  };

  if (!QFileInfo::exists(path)) {
    // The companions of a database that is gone belong to no file the new one could use.
    if (DbFiles::HasCompanions(path)) {
      const auto aside = SetAside(path);
      if (!aside) {
        Fail(error, QStringLiteral("无法移走") + role.title + Native(path) + QStringLiteral("留下的临时文件。"));
        return std::nullopt;
      }
      LogRepair(role.title + Native(path) + QStringLiteral("不存在，它留下的临时文件已改名为") + Native(*aside) +
                QStringLiteral("。"));
    }
    return build(Outcome::Made);
  }

  bool wasEmpty = false;
  auto trouble = Refresh(path, role, scripts, &wasEmpty);
  if (!trouble && role.yearSchema) trouble = ForeignObjects(path);
  if (!trouble) return wasEmpty ? Outcome::Filled : Outcome::Kept;
  if (!trouble->damaged) {
    Fail(error, role.title + Native(path) + QStringLiteral("无法使用（") + trouble->why + QStringLiteral("）。"));
    return std::nullopt;
  }
  // What the file at the place is, to be followed by what comes of it.
  const QString atPlace = role.title + Native(path) +
                          (trouble->other.isEmpty()
                               ? QString(QStringLiteral("已损坏（") + trouble->why + QStringLiteral("）"))
                               : QString(QStringLiteral("是") + trouble->other + QStringLiteral("，不是") + role.title));
  if (!role.derived) {
    // It holds the users and their passwords: only the user can say whether a copy should come
    // back or the users start again, so the file is left exactly as it is, and the user is told
    // the one copy the program may have (the converter's safety copy), never a backup it never made.
    const SafetyCopies copies = SafetyCopiesOf(path, role);
    const QString lead = atPlace + QStringLiteral("，无法使用。本系统不备份") + role.title +
                         QStringLiteral("（“备份与恢复”只备份账套）");
    const QString afresh = QStringLiteral("把它移到别处后重新启动本系统，系统将重新建立") + role.title +
                           QStringLiteral("，用户和密码将恢复为初始设置。");
    QStringList unsound;
    for (const QString& copy : copies.unsound) unsound << Native(copy);
    if (copies.sound.isEmpty()) {
      const QString none = unsound.isEmpty()
                               ? QStringLiteral("。")
                               : QStringLiteral("。升级账套前的安全备份中有它的副本，但都已损坏，不能使用：\n") +
                                     unsound.join(QLatin1Char('\n')) + QLatin1Char('\n');
      Fail(error, lead + none + QStringLiteral("如果您另外保存过它的副本，可以用副本替换它后重新启动本系统；否则可以") + afresh);
    } else {
      const QString newer = unsound.isEmpty() ? QString()
                                              : QStringLiteral("\n更新的安全备份中的副本已损坏，不能使用：\n") +
                                                    unsound.join(QLatin1Char('\n'));
      Fail(error, lead + QStringLiteral("，但升级账套前的安全备份中有它当时的副本：") + Native(copies.sound) + newer +
                      QStringLiteral("\n可以用这个副本替换它后重新启动本系统（此后对用户和密码所作的更改需要重新设置）；"
                                     "也可以") +
                      afresh);
    }
    return std::nullopt;
  }
  const auto aside = SetAside(path);
  if (!aside) {
    Fail(error, atPlace + QStringLiteral("，无法改名保存，也就无法重新建立。"));
    return std::nullopt;
  }
  Platform::StepDone("damaged database set aside");
  LogRepair(atPlace + QStringLiteral("，已改名为") + Native(*aside) + QStringLiteral("，并重新建立。"));
  done.setAside << *aside;
  return build(Outcome::MadeAgain);
}

// Account sets live in the folders of DB other than Config and Template, one database per year
// (.qzr, or .mdb from an earlier release not yet converted).
bool AnySetExists() {
  const QDir db(DbFolder());
  for (const QString& name : db.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (name.compare(QStringLiteral("Config"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("Template"), Qt::CaseInsensitive) == 0) {
      continue;
    }
    if (!QDir(db.filePath(name)).entryList({QStringLiteral("*.qzr"), QStringLiteral("*.mdb")}, QDir::Files).isEmpty()) {
      return true;
    }
  }
  return false;
}

// A folder the program writes to must take a new file with some content. A read-only folder or
// a full disk is refused here, once, with its reason, instead of failing at every write later.
std::optional<QString> CannotWrite(const QString& folder) {
  QFile probe(folder + QStringLiteral("/.quorvane-write-test"));
  if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return QStringLiteral("文件夹") + Native(folder) + QStringLiteral("不能写入（") + probe.errorString() +
           QStringLiteral("），请检查它的权限。");
  }
  const QByteArray block(64 * 1024, '\0');
  const bool written = probe.write(block) == block.size() && probe.flush();
  const QString why = probe.errorString();
  probe.close();
  probe.remove();
  if (written) return std::nullopt;
  return QStringLiteral("文件夹") + Native(folder) + QStringLiteral("所在的磁盘空间不足（") + why +
         QStringLiteral("），请清理磁盘后再启动本系统。");
}

// The configuration and statistics databases are written by nearly every operation (a new set, a
// rename, a close's news for the management end, a user's password). One this user may not write
// (another account's file, or one its owner made read-only) is refused here, once, naming it, rather
// than each of those failing later with nothing to say why; it is left as its owner made it. The
// template is only read, and a new set makes its copy writable. Opening for writing changes nothing.
std::optional<QString> CannotWriteFile(const QString& path, const QString& title) {
  QFile probe(path);
  if (!probe.exists() || probe.open(QIODevice::ReadWrite)) return std::nullopt;
  return title + Native(path) + QStringLiteral("不能写入（") + probe.errorString() +
         QStringLiteral("），请检查它的权限。");
}

// Something other than a file at a database's place (a folder an unpacked archive left under its
// name, a pipe) is no database the engine opens, which would otherwise be told as a database not
// found or one whose permissions to check. A link to a file that is not there (on a disk not
// connected) would have an empty file made where it points, and a database built there that the
// disk, once connected, hides. Either may lead to what the user wants, so it is only named.
std::optional<QString> NotAFile(const QString& path, const Role& role) {
  const QFileInfo place(path);
  const QString moveIt = QStringLiteral("请把它移到别处后重新启动本系统，系统将重新建立") + role.title +
                         (role.derived ? QString() : QStringLiteral("，用户和密码将恢复为初始设置")) + QStringLiteral("。");
  if (place.isSymLink() && !place.exists()) {
    return role.title + Native(path) + QStringLiteral("是指向") + Native(place.symLinkTarget()) +
           QStringLiteral("的链接，那里没有文件（它所在的磁盘可能没有连接），无法使用。请连接那个磁盘后重新启动本系统；或者") +
           moveIt;
  }
  if (!place.exists() || place.isFile()) return std::nullopt;
  return role.title + Native(path) + (place.isDir() ? QStringLiteral("是一个文件夹") : QStringLiteral("不是普通文件")) +
         QStringLiteral("，不是数据库文件，无法使用。") + moveIt;
}

// Keeps a checked copy of the open year file in <p>/Backup/<stamp>/<set>/ before its upgrade. The
// stamped folder is built under its working name and takes the stamp only once the copy is sound,
// so that a start finds a safety copy whole or removes it by that name alone.
std::optional<Trouble> KeepCopyOf(DbConnection& db) {
  const QFileInfo file(db.Path());
  const QString stamped = BackupFolder() + QLatin1Char('/') + NewStampFolder(BackupFolder());
  const QString building = WorkNames::SafetyCopyBuilding(stamped);
  const QString folder = building + QLatin1Char('/') + file.dir().dirName();
  const auto discard = [&building](const QString& why) {
    ModCommon::DeleteFolder(building);
    return Trouble{why};
  };
  if (!QDir().mkpath(folder)) return discard(QStringLiteral("cannot create ") + folder);
  const QString target = folder + QLatin1Char('/') + file.fileName();
  if (!db.CopyTo(target)) {
    const Trouble trouble = TroubleOf(db);
    ModCommon::DeleteFolder(building);
    return trouble;
  }
  QString why;
  {
    DbConnection copy;
    if (!DbCheck::IsSound(copy, target, &why)) {
      why = QStringLiteral("the copy ") + target + QStringLiteral(" is not sound: ") + why;
    }
  }
  if (!why.isEmpty()) return discard(why);
  if (!ModCommon::RenameOver(building, stamped, &why)) return discard(why);
  return std::nullopt;
}

// What the program keeps at the top of its folder. Only these are walked: the folder may be one
// the user keeps other things in as well ($QUORVANE_HOME), which are none of the program's business.
const QStringList kKeptFolders{QStringLiteral("DB"),     QStringLiteral("Logs"),     QStringLiteral("Back"),
                               QStringLiteral("Backup"), QStringLiteral("upload"),   QStringLiteral("Update"),
                               QStringLiteral("DownLoad"), QStringLiteral("bill"),   QStringLiteral("Dat"),
                               QStringLiteral("CWBB")};

// The bits the folder was last narrowed to, or nothing when it never was (an older release's
// folder, or a pass that was cut short or could not narrow everything).
std::optional<mode_t> NarrowedTo() {
  QFile mark(ModesMarkPath());
  if (!mark.open(QIODevice::ReadOnly)) return std::nullopt;
  bool ok = false;
  const uint bits = mark.readAll().trimmed().toUInt(&ok, 8);
  if (!ok) return std::nullopt;
  return static_cast<mode_t>(bits);
}

// Takes from the program folder every bit beyond `allowed`. Done once: the mark is written only
// after a whole pass, so that a start killed halfway, or one that met a file it could not change,
// is followed by a start that passes again; and again whenever fewer bits are allowed than before.
void NarrowOlderFolder(mode_t allowed) {
  if (const auto narrowed = NarrowedTo(); narrowed && (*narrowed & ~allowed) == 0) return;
  std::vector<FileModes::Refusal> refused = FileModes::Narrow(Path(), allowed, FileModes::Reach::Itself);
  for (const QFileInfo& entry : QDir(Path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
    if (!kKeptFolders.contains(entry.fileName(), Qt::CaseInsensitive)) continue;
    std::size_t changed = 0;
    const auto more = FileModes::Narrow(entry.filePath(), allowed, FileModes::Reach::Below, &changed);
    refused.insert(refused.end(), more.begin(), more.end());
    if (changed > 0) Platform::StepDone("program folder: a folder narrowed");
  }
  if (refused.empty()) {
    QString why;
    if (!ModCommon::WriteWhole(ModesMarkPath(), QByteArray::number(allowed, 8) + '\n', &why)) LogRepair(why);
    return;
  }
  // A whole tree owned by someone else would make a message no screen holds; its first files say enough.
  constexpr qsizetype kNamed = 10;
  QStringList named;
  for (const FileModes::Refusal& refusal : refused) {
    if (named.size() == kNamed) break;
    named << Native(refusal.path) + QStringLiteral("（") + refusal.why + QStringLiteral("）");
  }
  if (qsizetype(refused.size()) > kNamed) named << QStringLiteral("……共%1个文件").arg(refused.size());
  const QString notice = QStringLiteral("无法收回本机其他用户对下列文件的访问权限，他们仍可能读到其中的账务资料：\n") +
                         named.join(QLatin1Char('\n')) + QStringLiteral("\n请检查这些文件的所有者和权限；下次启动时系统将再试一次。");
  LogRepair(notice);
  ModCommon::ShowMsg(notice, Msg::OKOnly + Msg::Exclamation);
}

}  // namespace

mode_t KeepPrivate() {
  const mode_t allowed = FileModes::AllowedBits(DbFolder());
  FileModes::UseAllowedBits(allowed);
  return allowed;
}

QString Path() {
  if (!Override().isEmpty()) return Override();
  const QString home = qEnvironmentVariable("QUORVANE_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/quorvane");
}

void SetPath(const QString& path) { Override() = path.isEmpty() ? QString() : QDir::cleanPath(path); }

QString DbFolder() { return Path() + QStringLiteral("/DB"); }
QString ConfigDbPath() { return DbFolder() + QStringLiteral("/Config/Config.qzr"); }
QString TemplateDbPath() { return DbFolder() + QStringLiteral("/Template/Template.qzr"); }
QString StatisticsDbPath() { return DbFolder() + QStringLiteral("/AccountWrapInfo.qzr"); }
QString ModesMarkPath() { return DbFolder() + QStringLiteral("/Config/modes.txt"); }
QString InstanceLockPath() { return Path() + QStringLiteral("/quorvane.lock"); }
QString PendingUpgradeMarker() { return Path() + QStringLiteral("/Update/download/update.txt"); }
QString LogsFolder() { return Path() + QStringLiteral("/Logs"); }
QString BackFolder() { return Path() + QStringLiteral("/Back"); }
QString UploadFolder() { return Path() + QStringLiteral("/upload"); }
QString WrapFolder(const QString& setName) { return DbFolder() + QLatin1Char('/') + setName; }
QString WrapFilePath(const QString& setName, int year) {
  return WrapFolder(setName) + QLatin1Char('/') + setName + QLatin1Char('_') + QString::number(year) +
         QStringLiteral(".qzr");
}

bool Prepare(QString* error, Repairs* repairs) {
  Repairs local;
  Repairs& done = repairs ? *repairs : local;
  done = {};
  const mode_t allowed = KeepPrivate();
  const QString configFolder = QFileInfo(ConfigDbPath()).path();
  const QString templateFolder = QFileInfo(TemplateDbPath()).path();
  for (const QString& folder : {configFolder, templateFolder}) {
    if (!QDir().mkpath(folder)) return Fail(error, QStringLiteral("无法建立文件夹") + Native(folder) + QStringLiteral("。"));
  }
  for (const QString& folder : {Path(), configFolder, templateFolder}) {
    if (const auto why = CannotWrite(folder)) return Fail(error, *why);
  }
  const std::pair<QString, const Role*> databases[] = {
      {ConfigDbPath(), &kConfig}, {TemplateDbPath(), &kTemplate}, {StatisticsDbPath(), &kStatistics}};
  for (const auto& [path, role] : databases) {
    if (const auto why = NotAFile(path, *role)) return Fail(error, *why);
  }
  for (const auto& [path, role] : {std::pair{ConfigDbPath(), &kConfig}, std::pair{StatisticsDbPath(), &kStatistics}}) {
    if (const auto why = CannotWriteFile(path, role->title)) return Fail(error, *why);
  }
  NarrowOlderFolder(allowed);
  // Operations expect these to be there (a close copies the operation log into upload/ and takes
  // a missing folder for an unreachable management end); without one the program still runs.
  for (const QString& folder : {LogsFolder(), BackFolder(), UploadFolder()}) {
    if (!QDir().mkpath(folder)) LogRepair(QStringLiteral("无法建立文件夹") + Native(folder) + QStringLiteral("。"));
  }
  // Asked before the configuration database is made: a missing one among existing sets means
  // the users the sets were kept by are gone.
  const bool setsExist = AnySetExists();
  const auto config = EnsureDatabase(ConfigDbPath(), kConfig, done, error);
  if (!config) return false;
  if (setsExist && (*config == Outcome::Made || *config == Outcome::Filled)) {
    const QString notice = kConfig.title + Native(ConfigDbPath()) +
                           (*config == Outcome::Made ? QStringLiteral("不存在") : QStringLiteral("是空的")) +
                           QStringLiteral("，已重新建立，用户和密码已恢复为初始设置。");
    LogRepair(notice);
    done.notices << notice;
    ModCommon::ShowMsg(notice, Msg::OKOnly + Msg::Exclamation);
  }
  // Passwords an older release kept as typed leave the file at the first start that can write it.
  // One that cannot (another program holds the file) leaves them to the next start, and to each
  // user's own logon, which rewrites his row as well; the logon works either way.
  HashTypedPasswords();
  return EnsureDatabase(TemplateDbPath(), kTemplate, done, error).has_value() &&
         EnsureDatabase(StatisticsDbPath(), kStatistics, done, error).has_value();
}

bool UpgradeYearFile(DbConnection& db, QString* why, YearFileCopy copy, bool* upgraded) {
  if (upgraded) *upgraded = false;
  const auto scripts = ScriptsOf(kTemplate.kind, why);
  if (!scripts) return false;
  if (scripts->empty()) return true;
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) return Fail(why, db.LastError());
  if (version->Value(0, 0).ToInt() >= scripts->back().version) return true;
  if (copy == YearFileCopy::Keep) {
    if (const auto trouble = KeepCopyOf(db)) return Fail(why, trouble->why);
    Platform::StepDone("year file: copy kept");
  }
  const auto trouble = Upgrade(db, *scripts, Grouping::AllScripts);
  if (trouble) return Fail(why, trouble->why);
  if (upgraded) *upgraded = true;
  return true;
}

QString VersionText(int schema) { return QStringLiteral("1.%1").arg(schema); }

int NewestYearVersion() { return NewestVersion(kTemplate.kind); }

bool BuildYearFileAt(DbConnection& db, int version, QString* why) { return BuildAt(db, kTemplate.kind, version, why); }

int NewestVersion(const QString& kind) {
  const auto scripts = ScriptsOf(kind, nullptr);
  return scripts && !scripts->empty() ? scripts->back().version : 0;
}

bool BuildAt(DbConnection& db, const QString& kind, int version, QString* why) {
  const auto scripts = ScriptsOf(kind, why);
  if (!scripts) return false;
  std::vector<Script> upTo;
  std::copy_if(scripts->cbegin(), scripts->cend(), std::back_inserter(upTo),
               [version](const Script& script) { return script.version <= version; });
  if (upTo.empty()) return true;
  const auto trouble = Upgrade(db, upTo, Grouping::EachScript);
  return !trouble || Fail(why, trouble->why);
}

QString BackupFolder() { return Path() + QStringLiteral("/Backup"); }

QString NewStampFolder(const QString& parent) {
  const QString stamp = Platform::Now().toString(QStringLiteral("yyyyMMddhhmmss"));
  QString name = stamp;
  // A half-made folder (".part") holds the name as well: it may still be finished by its maker.
  const auto taken = [&](const QString& candidate) {
    const QString folder = parent + QLatin1Char('/') + candidate;
    return QFileInfo::exists(folder) || QFileInfo::exists(WorkNames::SafetyCopyBuilding(folder));
  };
  for (int n = 2; taken(name); ++n) name = stamp + QLatin1Char('-') + QString::number(n);
  return name;
}

}  // namespace ProgramFolder
