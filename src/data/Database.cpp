#include "data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/DamagedYear.h"
#include "data/DbFiles.h"
#include "data/DbStillCopy.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "data/YearSchema.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"

namespace Database {
namespace {

struct Failure {
  QString text;
  DbFailure kind = DbFailure::None;
  QString path = QString();  // the file of the connection that failed
};

Failure& LastFailure() {
  static Failure failure;
  return failure;
}

void Remember(const DbConnection& connection) {
  LastFailure() = {connection.LastError(), connection.LastFailure(), connection.Path()};
}

template <typename T>
T Failed(const DbConnection& connection, T result) {
  Remember(connection);
  return result;
}

// A closed connection opens again on the file last named for it: for the shared connection that
// is the ConnectString, which OpenWrap may have changed while the connection stayed open.
bool Reopen(DbConnection& connection) { return connection.EnsureOpen(); }

QString Now() { return ModCommon::GeneralDateTime(Platform::Now()); }

std::vector<DbStatement> ToStatements(const QStringList& texts) {
  return {texts.cbegin(), texts.cend()};
}

bool RunAll(const std::vector<DbStatement>& statements, DbConnection& connection) {
  for (const DbStatement& statement : statements) {
    if (connection.Execute(statement.sql, statement.params) < 0) return false;
  }
  return true;
}

}  // namespace

DbConnection& Connection() {
  // Never destroyed: nothing that runs at exit may find it gone. The program closes it on the way out.
  static auto* shared = new DbConnection;
  return *shared;
}

QString ConnectString() { return Connection().Path(); }

QString LastError() { return LastFailure().text; }
DbFailure LastFailureKind() { return LastFailure().kind; }
QString LastFailurePath() { return LastFailure().path; }
void NoteFailure(const DbConnection& connection) { Remember(connection); }
void NoteUnreadValue(const QString& what) { LastFailure() = {what, DbFailure::Statement, ConnectString()}; }
void ClearFailure() { LastFailure() = {}; }

namespace {

// Tells a year file that the shared connection opened but that is not to be worked in: told by the
// caller that offers its remedy, where one catches it.
bool Refuse(const QString& path, const QString& text) {
  if (DamagedYearCatch* caught = DamagedYearCatch::Innermost()) {
    caught->Caught(path, text);
    return false;
  }
  ModCommon::MsgBox(text, Msg::OKOnly);
  return false;
}

bool CannotConnect(const DbConnection& shared) {
  Remember(shared);
  QString text = QStringLiteral("数据库连接错误。");
  const QString set = QFileInfo(shared.Path()).dir().dirName();
  switch (shared.LastFailure()) {
    // A year file the engine cannot read as a database at all: the user is told which file is
    // damaged and where the set's backups lie, by the opening or by a caller that offers the restore.
    case DbFailure::Damaged:
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.OpenWrap"), shared.Path() + QStringLiteral("   ") +
                                                                                    shared.LastError()));
      return Refuse(shared.Path(), DamagedYearText(shared.Path()));
    // A file another program changed while it was being opened is not damaged for all anybody knows.
    case DbFailure::Changed:
      text += QStringLiteral("\n年度文件在打开时被其它程序修改：") + shared.Path() + QStringLiteral("\n请重新打开账套。");
      break;
    case DbFailure::CannotFollow:
      text += QStringLiteral("\n年度文件的所有者仍可以修改它，而本用户不能写入它所在的文件夹，无法在所有者修改它的同时"
                             "安全地读取它。\n年度文件：") +
              shared.Path() +
              QStringLiteral("\n请所有者将年度文件和它所在的文件夹设为所有用户都只读，或者允许本用户写入这个文件夹。");
      break;
    case DbFailure::Unsettled:
      // Where the folder is this user's to write, only the year file is not: reading it through the
      // log would leave files of his beside it that its owner cannot write.
      if (QFileInfo(QFileInfo(shared.Path()).path()).isWritable()) {
        text += QStringLiteral("\n年度文件旁留有其它程序未完成的日志，本用户不能写入年度文件，无法读取。\n年度文件：") +
                shared.Path() + QStringLiteral("\n请所有者打开一次这个账套。");
        break;
      }
      text += QStringLiteral("\n年度文件旁留有其它程序未完成的日志，本用户不能写入它所在的文件夹，无法读取。\n年度文件：") +
              shared.Path() + QStringLiteral("\n请所有者打开一次这个账套，或者允许本用户写入这个文件夹。");
      break;
    // A file of the owner's kept from everybody else: the user reads which one, the year file or the
    // log its owner's program keeps beside it.
    default:
      // A folder standing where the year file should be is no file the engine could be blamed for.
      if (QFileInfo(shared.Path()).isDir()) {
        text += QLatin1Char('\n') + YearFolderLine(shared.Path());
        break;
      }
      if (const QString unreadable = DbFiles::Unreadable(shared.Path()); !unreadable.isEmpty()) {
        text += QLatin1Char('\n') + InTheWay::kCannotRead + QDir::toNativeSeparators(unreadable);
      }
      break;
  }
  ModCommon::MsgBox(text, Msg::OKOnly);
  return false;
}

// Whether the year file's schema is the program's own (YearSchema), *told naming what is not. A file
// a newer program made is that program's to know; the upgrade refuses it. False with *told empty
// where the schema cannot be read.
bool SchemaOwn(DbConnection& year, QString* why, QString* told) {
  const auto version = year.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) {
    *why = year.LastError();
    return false;
  }
  if (version->RecordCount() == 0 || version->Value(0, 0).ToInt() > ProgramFolder::NewestYearVersion()) return true;
  return YearSchema::IsOwn(year, QStringLiteral("年度文件"), why, told);
}

// A year file is judged whenever the user opens it, before anything is written to it or its log
// copied into it: every page read once by the engine's quick check, and its schema the program's
// own. The check costs a fraction of a second on a year of 100,000 voucher lines; a year damaged
// while it is open is found by the read that meets the damage.
bool Judge(DbConnection& shared, bool yearFile) {
  if (!shared.PagesSound()) {
    Remember(shared);
    const QString path = shared.Path();
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.OpenWrap"), path + QStringLiteral("   ") +
                                                                                  shared.LastError()));
    // Nothing has been written to the file: its log, if any, stays beside it as it stands.
    if (shared.LastFailure() == DbFailure::Damaged) {
      shared.CloseKeepingLog();
      return Refuse(path, DamagedYearText(path));
    }
    shared.Close();
    return CannotConnect(shared);
  }
  if (!yearFile) return true;
  QString why;
  QString told;
  if (!SchemaOwn(shared, &why, &told)) {
    const QString path = shared.Path();
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.OpenWrap"), path + QStringLiteral("   ") + why));
    shared.Close();
    if (told.isEmpty()) return CannotConnect(shared);
    return Refuse(path, ForeignObjectsText(path, told));
  }
  return true;
}

QString& NotOwnAtReopen() {
  static QString told;
  return told;
}

// The year judged when the user opened it is judged again on its schema each time the shared
// connection opens it afterwards: another tool may have put a trigger into it meanwhile, which the
// next write would run. Reads run nothing of it; the first write is refused and tells what differs
// (ModCommon::DamagedSetText). Its pages are not read again (a quick check costs too much for every
// reopen); a page damaged meanwhile is found by the read that meets it.
std::optional<QString> SchemaAtReopen(DbConnection& shared) {
  QString why;
  QString told;
  if (SchemaOwn(shared, &why, &told) || told.isEmpty()) {
    NotOwnAtReopen().clear();
    return std::nullopt;
  }
  NotOwnAtReopen() = told;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.Reopen"), shared.Path() + QStringLiteral("   ") + why));
  return why;
}

// The schema check (SchemaAtReopen) put to every later opening of the year file at `path` by the
// shared connection.
void CheckEachReopen(DbConnection& shared, const QString& path) {
  shared.SetOpenCheck([path](DbConnection& reopened) -> std::optional<QString> {
    return reopened.Path() == path ? SchemaAtReopen(reopened) : std::nullopt;
  });
}

// A journal a killed writer left beside a year file is rolled back into it, and removed, by the
// first read of the file: before the file is judged. The year is judged first in a copy of its own,
// taken with the journal into a place the start clears, and rolled back there; only a year sound
// there is opened itself. True where it may be opened; false after the refusal.
bool JudgeBesideJournal(const QString& path) {
  if (!QFileInfo::exists(path + QStringLiteral("-journal")) || !QFileInfo::exists(path)) return true;
  const QTemporaryDir place(WorkNames::ReadingFolderTemplate(ProgramFolder::DbFolder()));
  if (!place.isValid()) return true;
  const QString copy = place.filePath(QStringLiteral("judged.qzr"));
  const DbStillCopy::Result taken = DbStillCopy::Take(path, copy);
  QString why = taken.why;
  // Every file read, and together no database once rolled back: the year is damaged. A copy that
  // cannot be taken for another reason is judged no further here; the open meets what it meets.
  bool damaged = taken.outcome == DbStillCopy::Outcome::Unreadable && taken.unreadable.isEmpty();
  if (taken.outcome == DbStillCopy::Outcome::Copied) {
    DbConnection judged;
    damaged = (!judged.Open(copy) || !judged.PagesSound()) && judged.LastFailure() == DbFailure::Damaged;
    why = judged.LastError();
  }
  if (!damaged) return true;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.OpenWrap"), path + QStringLiteral("   ") + why));
  return Refuse(path, DamagedYearText(path));
}

// Opens the shared connection on its file when it is closed, bringing the file up to the
// template scripts first: nothing reads a year file as the open set before it has the tables
// and columns the program's queries name. A file whose upgrade fails is left as it was, and the
// connection forgets it, so that no later reopen reaches the old schema.
bool OpenShared(const QString& path, bool judge, bool yearFile) {
  DbConnection& shared = Connection();
  const bool wasOpen = shared.IsOpen();
  if (!wasOpen) {
    // A file the user opens is judged here, before the check of its reopening is put to it; the
    // year open already, opened again after work that closed it, meets that check now.
    shared.SetOpenCheck({});
    NotOwnAtReopen().clear();
    if (!judge && yearFile) CheckEachReopen(shared, path);
  }
  if (!wasOpen && judge && !JudgeBesideJournal(path)) return false;
  shared.SetPath(path);
  if (!Reopen(shared)) return CannotConnect(shared);
  if (wasOpen) return true;
  if (judge && !Judge(shared, yearFile)) {
    shared.SetPath(QString());
    return false;
  }
  QString why;
  bool upgraded = false;
  if (ProgramFolder::UpgradeYearFile(shared, &why, ProgramFolder::YearFileCopy::Keep, &upgraded)) {
    // Year files keep a write-ahead log: a saved voucher is on disk after one sync of the log,
    // not two of a journal and the file. Year files are made in that mode; one made before, or
    // brought in from elsewhere, is switched here, after its upgrade, so that a failed upgrade
    // leaves it exactly as it was. A file that cannot have a log (a file system without shared
    // memory) still commits durably with its rollback journal.
    if (!shared.SwitchToWal()) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.OpenWrap"), shared.LastError()));
    }
    // The session reads through a connection as fresh as any later session's: the upgrade's
    // pages, read and written, and the log of the pages it changed (which every read would look
    // through first until a checkpoint) go with the connection that did the work, whose close
    // moves the log into the file.
    if (upgraded) {
      shared.Close();
      if (!Reopen(shared)) return CannotConnect(shared);
    }
    if (yearFile) CheckEachReopen(shared, path);
    return true;
  }
  LastFailure() = {why, shared.LastFailure()};
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.OpenWrap"), path + QStringLiteral("   ") + why));
  shared.Close();
  shared.SetPath(QString());
  ModCommon::MsgBox(QStringLiteral("数据库连接错误。"), Msg::OKOnly);
  return false;
}

}  // namespace

bool OpenWrap(const QString& name, int year, bool judge) {
  return OpenShared(ProgramFolder::WrapFilePath(name, year), judge, year > 0);
}

DbConnection* OpenWrapFile(const QString& name, const QString& fileName) {
  return OpenShared(ProgramFolder::WrapFolder(name) + QLatin1Char('/') + fileName, true, true) ? &Connection() : nullptr;
}

QString NotOwnFoundAtReopen() { return NotOwnAtReopen(); }

void CloseConnection() {
  Connection().Close();
  ModCommon::ForgetToldDamage();
}

bool SetYearFileMode(const QString& path) {
  DbConnection file;
  if (file.Open(path) && file.SwitchToWal()) return true;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.SetYearFileMode"), path + QStringLiteral("   ") +
                                                                                         file.LastError()));
  return false;
}

int ExecuteOn(const QString& sql, DbConnection& connection, const DbParams& params) {
  if (!Reopen(connection)) return Failed(connection, -1);
  const int affected = connection.Execute(sql, params);
  return affected < 0 ? Failed(connection, -1) : affected;
}

int ExecuteSql(const QString& sql, const DbParams& params) {
  const int affected = ExecuteOn(sql, Connection(), params);
  if (affected < 0) {
    // The log keeps what the message box cannot show: why, and which statement.
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.ExecuteSql"),
                                            LastFailure().text + QStringLiteral("   ") + sql));
    // A set another program holds, or one gone from under this one, is not a fault of the
    // program: the user is told that, and what to do.
    ModCommon::TellStatementFailure(QStringLiteral("Database.ExecuteSql"));
  }
  return affected;
}

std::optional<Recordset> GetRecordsetOn(const QString& sql, DbConnection& connection,
                                        const DbParams& params) {
  if (!Reopen(connection)) return Failed(connection, std::optional<Recordset>());
  auto rows = connection.Query(sql, params);
  if (!rows) return Failed(connection, std::optional<Recordset>());
  return rows;
}

std::optional<Recordset> GetRecordset(const QString& sql, const DbParams& params) {
  return GetRecordsetOn(sql, Connection(), params);
}

bool ForEachRow(const QString& sql, const DbParams& params, const std::function<void(const DbRow&)>& row) {
  DbConnection& connection = Connection();
  if (!Reopen(connection) || !connection.ForEachRow(sql, params, row)) return Failed(connection, false);
  return true;
}

namespace {

void LogReadFailure(const QString& where, const QString& what) {
  ModLog::WriteErrorLog(where + QLatin1Char('\t') + what + QLatin1Char('\t') + LastError());
}

}  // namespace

std::optional<Recordset> ReadLogged(const QString& where, const QString& what, const QString& sql,
                                    const DbParams& params) {
  auto rows = GetRecordset(sql, params);
  if (!rows) LogReadFailure(where, what);
  return rows;
}

bool ForEachRowLogged(const QString& where, const QString& what, const QString& sql, const DbParams& params,
                      const std::function<void(const DbRow&)>& row) {
  const bool read = ForEachRow(sql, params, row);
  if (!read) LogReadFailure(where, what);
  return read;
}

std::optional<DbValue> GetValue(const QString& sql, const DbParams& params) {
  const auto rows = GetRecordset(sql, params);
  if (!rows) return std::nullopt;
  if (rows->RecordCount() == 0 || rows->FieldCount() == 0) return DbValue();
  return rows->Value(0, 0);
}

bool ExecuteBatchOn(const std::vector<DbStatement>& statements, DbConnection& connection) {
  if (!Reopen(connection) || !connection.Begin()) return Failed(connection, false);
  if (!RunAll(statements, connection)) {
    Remember(connection);
    connection.Rollback();
    return false;
  }
  Platform::StepDone("batch.written");  // written, not yet committed
  if (!connection.Commit()) {
    Remember(connection);
    connection.Rollback();
    return false;
  }
  return true;
}

bool ExecuteBatchOn(const QStringList& statements, DbConnection& connection) {
  return ExecuteBatchOn(ToStatements(statements), connection);
}

bool ExecuteBatch(const std::vector<DbStatement>& statements) {
  return ExecuteBatchOn(statements, Connection());
}

bool ExecuteBatch(const QStringList& statements) {
  return ExecuteBatchOn(ToStatements(statements), Connection());
}

bool ExecuteBatch(std::initializer_list<DbStatement> statements) {
  return ExecuteBatchOn(std::vector<DbStatement>(statements), Connection());
}

bool ExecuteBatchOn(std::initializer_list<DbStatement> statements, DbConnection& connection) {
  return ExecuteBatchOn(std::vector<DbStatement>(statements), connection);
}

bool InsertRows(const QString& table, const QStringList& columns, int count,
                const std::function<void(int, DbRowValues&)>& values) {
  DbConnection& connection = Connection();
  if (!Reopen(connection) || connection.InsertRows(table, columns, count, values) < 0) return Failed(connection, false);
  return true;
}

bool ExecuteListOn(std::initializer_list<DbStatement> statements, DbConnection& connection) {
  return ExecuteListOn(std::vector<DbStatement>(statements), connection);
}

bool ExecuteListOn(const std::vector<DbStatement>& statements, DbConnection& connection) {
  if (!Reopen(connection) || !RunAll(statements, connection)) return Failed(connection, false);
  return true;
}

bool ExecuteListOn(const QStringList& statements, DbConnection& connection) {
  return ExecuteListOn(ToStatements(statements), connection);
}

std::unique_ptr<DbConnection> GetTemplateConnect(QString& path, int kind) {
  if (path.isEmpty()) {
    if (kind == TemplateKind) path = ProgramFolder::TemplateDbPath();
    if (kind == ConfigKind) path = ProgramFolder::ConfigDbPath();
  }
  auto connection = std::make_unique<DbConnection>();
  if (!connection->Open(path)) {
    Remember(*connection);
    ModLog::WriteErrorLog(Now() + QStringLiteral("   GetTemplateConnect    ") + LastFailure().text +
                          QStringLiteral("    数据库连接错误！"));
    return nullptr;
  }
  return connection;
}

std::unique_ptr<DbConnection> GetTemplateConnect(int kind) {
  QString path;
  return GetTemplateConnect(path, kind);
}

std::optional<Recordset> GetTemplateRecordSet(const QString& sql, DbConnection& connection,
                                              const DbParams& params) {
  auto rows = GetRecordsetOn(sql, connection, params);
  if (!rows) {
    ModLog::WriteErrorLog(Now() + QStringLiteral("   GetTemplateRecordSet    ") + LastFailure().text +
                          QStringLiteral("   ") + sql);
  }
  return rows;
}

DbValue GetTemplateValue(const QString& sql, DbConnection& connection, const DbParams& params) {
  const auto rows = GetTemplateRecordSet(sql, connection, params);
  if (!rows) return DbValue(QString());
  if (rows->RecordCount() == 0 || rows->FieldCount() == 0) return DbValue();
  return ModCommon::NullToEmpty(rows->Value(0, 0));
}

int ExecuteTemplate(const QString& sql, DbConnection& connection, const DbParams& params) {
  return ExecuteOn(sql, connection, params);
}

void ReleaseConnection(std::unique_ptr<DbConnection>& connection) { connection.reset(); }

bool HasTable(DbConnection& connection, const QString& table, const QString& column) {
  const auto tables = GetRecordsetOn(
      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), connection,
      {table});
  if (!tables || tables->Value(0, 0).ToInt64() == 0) return false;
  if (column.isEmpty()) return true;
  const auto columns = GetRecordsetOn(
      QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), connection,
      {table, column});
  return columns && columns->Value(0, 0).ToInt64() > 0;
}

bool HasTable(const QString& table, const QString& column) { return HasTable(Connection(), table, column); }

}  // namespace Database

// ---- a damaged year file, told by whoever offers its remedy -------------------------------------

namespace Database {
namespace {

DamagedYearCatch*& InnermostCatch() {
  static DamagedYearCatch* innermost = nullptr;
  return innermost;
}

}  // namespace

DamagedYearCatch::DamagedYearCatch() : outer_(InnermostCatch()) { InnermostCatch() = this; }
DamagedYearCatch::~DamagedYearCatch() { InnermostCatch() = outer_; }
DamagedYearCatch* DamagedYearCatch::Innermost() { return InnermostCatch(); }

QString KeptLogLine(const QString& path) {
  QStringList logs = DbFiles::Logs(path);
  if (logs.isEmpty()) return QString();
  for (QString& log : logs) log = QDir::toNativeSeparators(log);
  return QStringLiteral("\n它旁边留有未写入它的日志，其中可能有最后所做的工作，已原样保留：") + logs.join(QStringLiteral("、"));
}

QString DamagedYearText(const QString& path) {
  QString text = QStringLiteral("数据库连接错误。\n年度文件已损坏，无法打开：") + path;
  // The log is named, so that it is kept when the year is restored.
  if (const QString kept = KeptLogLine(path); !kept.isEmpty()) {
    text += kept + QStringLiteral("\n从备份恢复前，请先把日志移到别处保存。");
  }
  return text + QLatin1Char('\n') + ModCommon::BackupsLine(QFileInfo(path).dir().dirName());
}

QString ForeignObjectsText(const QString& path, const QString& told) {
  // An object of somebody else's may be a trigger that rewrites every voucher line saved: the year
  // is not opened, and nothing in it runs.
  return QStringLiteral("数据库连接错误。\n年度文件的结构与本程序建立的不同，本程序没有打开它：") +
         QDir::toNativeSeparators(path) + QLatin1Char('\n') + told +
         QStringLiteral("\n请从备份恢复这个年度；如果这是用其它工具改动的，也可以用那个工具改回后再打开。\n") +
         ModCommon::BackupsLine(QFileInfo(path).dir().dirName());
}

QString YearFolderLine(const QString& path) {
  return QStringLiteral("年度文件的位置上是一个文件夹，不是年度文件：") + QDir::toNativeSeparators(path) +
         QStringLiteral("\n请把这个文件夹移到别处或改名，再重试。");
}

}  // namespace Database
