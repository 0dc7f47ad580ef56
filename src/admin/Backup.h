#pragma once

#include <QString>
#include <functional>

#include "admin/BackupTarget.h"

class QDateTime;
class DbConnection;
enum class DbFailure;
enum class CopyLog : unsigned char;

// Backups of the open account set's year file: an exact copy taken through the database engine
// while the file stays open, checked before it counts, listed in <p>/Back/<set>/DB_Back.txt.
namespace ModBackup {

// Where the label under the buttons says how far the work is.
using StatusSink = std::function<void(const QString& text)>;

// Whether two paths name one file (or would, for files not there yet).
bool SamePlace(const QString& a, const QString& b);

// <p>/Back/<set>
QString BackFolder(const QString& setName);
// Where the file pickers of both pages open: <p>/Back/<set>, where the backups are, or before the
// first backup has made it the nearest folder above it that exists.
QString BrowseFolder(const QString& setName);
// A set renamed before it made a backup under its new name keeps its backups in the folder of the
// name it had then: the latest such name whose folder holds backups, where its own holds none (a
// restore's damaged file kept apart is no backup); "" otherwise.
QString FormerBackupName(const QString& setName);
// Where the restore's picker opens: the set's backup folder, or that of FormerBackupName where
// there is one, so that a set renamed finds the backups it made before.
QString RestoreBrowseFolder(const QString& setName);
// "[" + the moment as yyyyMMddhhmmss + "]" + name.
QString StampedName(const QString& name, const QDateTime& moment);
// The moment a stamped name carries; invalid where the name carries none.
QDateTime MomentInName(const QString& fileName);
// <p>/Back/<set>/[<now>]<set>.bak, numbered "-2", "-3", ... while that name is taken.
QString DefaultBackupPath(const QString& setName);
// The same name in `folder`: the next backup's, proposed once one has been made there, so that a
// second backup never replaces the first.
QString FreshBackupPath(const QString& folder, const QString& setName);
// Where a year file about to be replaced is kept as a backup of its own:
// <p>/Back/<set>/[<now>]<set><why>.bak, numbered "-2", "-3", ... while that name is taken.
QString KeepAsidePath(const QString& setName, const QString& why);
// Where a damaged year file a restore (or a new year) replaces is kept apart from the backups,
// under a name no chooser of backups lists and that says what it holds:
// <p>/Back/<set>/[<now>]<set><why>已损坏.damaged, numbered like KeepAsidePath.
QString DamagedAsidePath(const QString& setName, const QString& why = QStringLiteral("恢复前"));
// The same for a sound year file whose schema is not the program's own (YearSchema), which no
// restore takes: <p>/Back/<set>/[<now>]<set><why>结构与本程序不同.foreign.
QString NotOwnAsidePath(const QString& setName, const QString& why = QStringLiteral("恢复前"));
// Whether a file of that name in a backup folder is a year file kept apart (DamagedAsidePath,
// NotOwnAsidePath), never a backup.
bool IsKeptApart(const QString& fileName);
// Keeps the set's year file `yearFile`, which is about to be replaced, as a listed backup at
// KeepAsidePath(setName, why), then settles the year file's log into it, so that the rename that
// replaces it leaves nothing of the old file beside the new one. False, with the reason in
// *error and, where a file is in the way, the user's line naming it in *toUser; where the year
// file's schema is not the program's own, nothing kept or listed and what differs in *notOwn
// (BuildChecked). True with the kept copy's path in *kept.
bool KeepBeforeReplacing(const QString& setName, const QString& yearFile, const QString& why, QString* error,
                         QString* toUser, QString* kept = nullptr, QString* notOwn = nullptr);

// Whether the file opens as a database and passes the engine's full integrity check (DbCheck);
// the reason in *why otherwise. `connection`, when given, is left open on the file for further questions.
bool IsSoundDatabase(const QString& path, QString* why = nullptr, DbConnection* connection = nullptr);

// Where the copy for `target` is built: "<target>.part".
QString BuildingPath(const QString& target);
// Removes everything building the copy for `target` can leave beside it.
void DiscardBuilding(const QString& target);
// A copy of a year file: besides passing the check, it must hold only what the program's scripts
// make for its version (YearSchema), for the restore and the import refuse any other. Where it
// does not, `notOwn` gets what differs as the user reads it after the file's name
// ("含有本程序没有建立的触发器 TR_X。").
struct YearCopy {
  QString notOwn;
};

// Copies `connection`'s open database to BuildingPath(`target`), checks the copy and leaves it
// whole by itself there. False, with nothing of it left, when any step fails. `identity`, when
// given, gets the copy's CopyIdentity, read while the copy is being checked; `failure` what kind
// of failure the copy's writing met (a full disk), None where the copy was written. `year`, when
// given, says the copy is of a year file, and is judged as one. `log` as DbConnection::CopyTo takes it.
bool BuildChecked(DbConnection& connection, const QString& target, QString* why = nullptr,
                  QByteArray* identity = nullptr, DbFailure* failure = nullptr, YearCopy* year = nullptr,
                  CopyLog log = CopyLog{} /* Fold */);

// Copies `connection`'s open database to `target` under a temporary name, checks the copy and
// only then moves it over whatever `target` was. False, with nothing left at or beside `target`
// but what was there before, when any step fails. `year` and `log` as BuildChecked takes them.
bool CopyChecked(DbConnection& connection, const QString& target, QString* why = nullptr, YearCopy* year = nullptr,
                 CopyLog log = CopyLog{} /* Fold */);

// <p>/Back/<set>/DB_Back.txt, the set's list of backups (BackupList).
QString ListPath(const QString& setName);
// Appends the line naming the file at `path` (BackupList::LineFor) to <p>/Back/<set>/DB_Back.txt
// (UTF-8, CRLF), creating the file when missing; every line standing earlier in the list that names
// the same file, however an older release wrote it, is taken out, so that each file is named once,
// where the newest stand. The list is rewritten whole and renamed into place, so it is never left
// half written.
bool AppendToList(const QString& setName, const QString& path, QString* why = nullptr);
// Where AppendToList(setName, path) would write its line: the list's size with every line naming
// the file taken out. Taken before a listing, a line found after it is the one that listing wrote,
// though the list grew by nothing (the name moved from further up).
qint64 ListSizeBefore(const QString& setName, const QString& path);

// Backs the open year file up into `target` (the trimmed text of the path box, with the drive it
// was chosen on): the folders <p>/Back/<set>, the checked copy, the set's workbook beside it and the list line, noted first so
// that a start after a kill finishes or takes away what was begun. A path no file can have (one
// holding a NUL character) is refused before anything is written. Shows
// "备份完成。" only when all of it is done; otherwise logs why and shows "备份失败，请重试。", with
// the file in the way on a line of its own where one is. A role that may not back up is refused
// before anything is written, and so is a target whose folder no longer lies on the drive it was
// chosen on (the drive pulled out), with "找不到目标文件夹：" and the folder. A year file whose
// schema is not the program's own is never backed up: the user reads which file, what differs
// and what can be done (NotOwnYearText). The status sink gets the texts of the label.
bool Backup(const Target& target, const StatusSink& status = {});
// The same, for a path chosen now.
bool Backup(const QString& target, const StatusSink& status = {});

}  // namespace ModBackup
