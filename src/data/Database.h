#pragma once

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "data/DbConnection.h"

// The only road from the program to its data. One shared connection to the open account-set year
// file, reopened from ConnectString() by whichever operation finds it closed; side connections to
// the template, the configuration database or any file, opened per operation and released by the
// caller. SQL is text: user text goes in through ModCommon::SqlEncode or bound values.
namespace Database {

// The shared connection, created closed on first use.
DbConnection& Connection();
// The file the shared connection is (re)opened on; empty until a set has been opened.
QString ConnectString();

// Names the year file <p>/DB/<name>/<name>_<year>.qzr and opens the shared connection on it when
// it is closed, after bringing the file up to the template scripts (ProgramFolder::
// UpgradeYearFile, which keeps a copy of an older file first). When it is already open it stays
// on its file until CloseConnection. On failure shows "数据库连接错误。" and returns false; a file
// whose upgrade failed is left as it was, with an error-log line saying why, and is no longer the
// connection's file.
// A year the user opens is judged first (`judge`), before anything is written to it: a file the
// engine's quick check finds damaged, or whose schema is not the program's own, is told
// (DamagedYearText, ForeignObjectsText; to the innermost DamagedYearCatch where one lives) and not
// opened, its log left beside it as it stands. The year the program had open already, opened
// again after work that closed it, was judged when the user opened it.
bool OpenWrap(const QString& name, int year, bool judge = true);
// The same for <p>/DB/<name>/<fileName>; the shared connection, or nullptr after the message.
DbConnection* OpenWrapFile(const QString& name, const QString& fileName);
void CloseConnection();
// What differs from the program's own schema ("年度文件含有本程序没有建立的触发器 TR_X。") in the
// open year, found when the shared connection opened its file again after the year was opened and
// judged: another tool put it there meanwhile, and nothing more is written to the file while it
// stands. "" where nothing was found.
QString NotOwnFoundAtReopen();
// Gives a new year file (a copy of the template) the journal mode year files keep, a write-
// ahead log; the file remembers it. False, with a line in the error log, when it cannot.
bool SetYearFileMode(const QString& path);

// Runs one statement on the shared connection. Returns the records affected, or -1 on failure
// after showing "执行数据库操作时程序发生内部错误！". Test for < 0, never for == 0.
int ExecuteSql(const QString& sql, const DbParams& params = {});
// Runs one statement on the given connection (opened again when closed). -1 on failure, silent:
// the caller reports it (LastError() says why).
int ExecuteOn(const QString& sql, DbConnection& connection, const DbParams& params = {});

// All rows of a query on the shared or given connection; nothing on failure, silent.
std::optional<Recordset> GetRecordset(const QString& sql, const DbParams& params = {});
std::optional<Recordset> GetRecordsetOn(const QString& sql, DbConnection& connection,
                                        const DbParams& params = {});

// DbConnection::ForEachRow on the shared connection; false on failure, silent.
bool ForEachRow(const QString& sql, const DbParams& params, const std::function<void(const DbRow&)>& row);

// GetRecordset and ForEachRow for the readers that keep a failure in the error log, as
// "<where>\t<what>\t<the reason>", and leave telling the user to their callers.
std::optional<Recordset> ReadLogged(const QString& where, const QString& what, const QString& sql,
                                    const DbParams& params = {});
bool ForEachRowLogged(const QString& where, const QString& what, const QString& sql, const DbParams& params,
                      const std::function<void(const DbRow&)>& row);

// The first field of the first row: Null when that field is null, Empty when there is no row.
// Nothing when the statement failed (the caller reports it).
std::optional<DbValue> GetValue(const QString& sql, const DbParams& params = {});

// Runs the statements in order in one transaction: all of them or none. False, silent, on failure.
bool ExecuteBatch(const std::vector<DbStatement>& statements);
bool ExecuteBatch(const QStringList& statements);
bool ExecuteBatch(std::initializer_list<DbStatement> statements);
bool ExecuteBatchOn(const std::vector<DbStatement>& statements, DbConnection& connection);
bool ExecuteBatchOn(const QStringList& statements, DbConnection& connection);
bool ExecuteBatchOn(std::initializer_list<DbStatement> statements, DbConnection& connection);
// DbConnection::InsertRows on the shared connection. False, silent, on failure.
bool InsertRows(const QString& table, const QStringList& columns, int count,
                const std::function<void(int, DbRowValues&)>& values);
// Runs the statements in order without a transaction; stops at the first failure, keeping what ran.
bool ExecuteListOn(const std::vector<DbStatement>& statements, DbConnection& connection);
bool ExecuteListOn(const QStringList& statements, DbConnection& connection);
bool ExecuteListOn(std::initializer_list<DbStatement> statements, DbConnection& connection);

// Kinds of side connection when no path is given.
inline constexpr int TemplateKind = 0;
inline constexpr int ConfigKind = 1;

// Opens a new side connection: to the path when it is not empty, else to the template (kind 0)
// or the configuration database (kind 1), whose path is then written back into `path`.
// Nothing on failure, after an error-log line.
std::unique_ptr<DbConnection> GetTemplateConnect(QString& path, int kind);
std::unique_ptr<DbConnection> GetTemplateConnect(int kind);
// A query on a side connection; nothing on failure, after an error-log line with the SQL.
std::optional<Recordset> GetTemplateRecordSet(const QString& sql, DbConnection& connection,
                                              const DbParams& params = {});
// The first field of the first row, Null read as ""; Empty when there is no row; "" on failure.
DbValue GetTemplateValue(const QString& sql, DbConnection& connection, const DbParams& params = {});
// One statement on a side connection: records affected, or -1 on failure (the caller reports it).
int ExecuteTemplate(const QString& sql, DbConnection& connection, const DbParams& params = {});
// Closes the connection and empties the variable; harmless on an empty one.
void ReleaseConnection(std::unique_ptr<DbConnection>& connection);

// Whether the file has the table (and, when a column is named, that column), names compared
// ignoring case. Year files made by older templates lack tables later ones have.
bool HasTable(DbConnection& connection, const QString& table, const QString& column = QString());
bool HasTable(const QString& table, const QString& column = QString());

// Why the last failing operation failed, and what kind of failure it was.
QString LastError();
DbFailure LastFailureKind();
// The file of the connection whose failure that was: the open year's, or a side connection's.
QString LastFailurePath();
// Keeps the connection's last failure as the last one, for work that drives a connection itself.
void NoteFailure(const DbConnection& connection);
// Keeps a stored value a reader cannot take as the last failure (a statement's kind, the file the
// open year's): `what` says, in the program's words, what of which record cannot be read.
void NoteUnreadValue(const QString& what);
// Forgets the last failure: a new piece of work starts (a transaction begun, an operation begun).
void ClearFailure();

}  // namespace Database
