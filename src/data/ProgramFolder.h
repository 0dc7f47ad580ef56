#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

class DbConnection;

// Where the program keeps its data: $QUORVANE_HOME, else $XDG_DATA_HOME/quorvane
// (~/.local/share/quorvane). Every path below it has one canonical spelling.
namespace ProgramFolder {

// The program folder, without a trailing slash.
QString Path();

// Points the program at another folder (tests use a temporary one); an empty path goes back to
// the environment's choice.
void SetPath(const QString& path);

QString DbFolder();          // <p>/DB
QString ConfigDbPath();      // <p>/DB/Config/Config.qzr
QString TemplateDbPath();    // <p>/DB/Template/Template.qzr
QString StatisticsDbPath();  // <p>/DB/AccountWrapInfo.qzr
QString LogsFolder();        // <p>/Logs
QString BackFolder();        // <p>/Back: the sets' backups, one folder per set
QString UploadFolder();      // <p>/upload: what the management end collects from this workstation
QString ModesMarkPath();     // <p>/DB/Config/modes.txt: the permission bits the folder was last narrowed to
QString PendingUpgradeMarker();  // <p>/Update/download/update.txt: a downloaded upgrade waits to be installed
QString InstanceLockPath();  // <p>/quorvane.lock: the copy of the program that uses the folder holds it
QString WrapFolder(const QString& setName);                          // <p>/DB/<set>
QString WrapFilePath(const QString& setName, int year);              // <p>/DB/<set>/<set>_<year>.qzr

// What Prepare had to mend on its way.
struct Repairs {
  QStringList setAside;  // damaged databases moved aside and made again, by their new names
  QStringList notices;   // what the user was told (the users were put back to the initial ones)
};

// Makes everything the process creates from now on readable and writable by its user alone, or by
// the user and the group the DB folder was opened to on purpose (FileModes::AllowedBits), whatever
// file creation mask the program was started with. The start calls it before it makes anything;
// Prepare calls it again. The mask it leaves is the bits it allows.
mode_t KeepPrivate();

// Creates the program folder, its DB/Config and DB/Template folders, the Logs, Back and upload
// folders an installation has (a missing one of these is logged, not refused), and a missing
// configuration, template or statistics database from the compiled-in scripts; brings an existing one up to
// the scripts this program carries. A damaged template is moved aside ("<file>.damaged-<time>")
// and made again, with a line in the error log; a damaged configuration database is left as it
// is and refused, since it holds the users. A database at one's place that lacks a table or a
// column its scripts make, or one of the program's other databases (a set's year file copied over
// the configuration database), counts as damaged, the latter named for what it is; it is judged
// before any script runs on it. One that is missing or empty while sets exist is made
// again, logged, and told at once through the prompter (install it first), whichever road started
// the program: the users and passwords the sets were kept under are the initial ones again. A
// folder that cannot be written (read-only, disk full), and a folder, anything but a file or a link
// to nothing at a database's place, are refused before anything else. Returns false, with a reason the user can act on in
// *error, when any of it fails.
//
// Before anything else is made, the modes are those of KeepPrivate, and a folder an older release
// left open to everybody is narrowed to them once: the folder itself and what the program keeps
// below it (DB, Logs, Back, Backup, upload, Update, DownLoad, bill, Dat, CWBB). Nothing is said
// unless a file cannot be narrowed; then the user is told which, the start goes on, and the next
// start tries again.
//
// Every password the configuration database still keeps as typed (an older release's) is then
// rewritten as its hash, all in one write (TypedPasswords); where that write fails it is logged and
// the start goes on, the next start trying again.
bool Prepare(QString* error = nullptr, Repairs* repairs = nullptr);

// Brings an account-set year file, open on `db`, up to the template scripts this program carries:
// a year file is a copy of the template made when its set was created, so its PRAGMA user_version
// tells which scripts it already has. The newer ones run in one transaction, with foreign keys
// off and checked before the commit: the file reaches the newest version or stays exactly as it
// was. A file at the newest version or above (made by a newer program) is not written. False,
// with the reason in *why, when a script fails.
//
// Before the first script runs, a copy of the file is kept in
// <p>/Backup/<yyyyMMddhhmmss>/<set>/<file> (made through the engine and checked), and nothing runs
// without it; the converter, which has copied every set already, asks for none. In the same
// transaction the file's AWI_Version takes the text of its new schema version (VersionText).
// *upgraded tells whether any script ran.
enum class YearFileCopy { Keep, None };
bool UpgradeYearFile(DbConnection& db, QString* why = nullptr, YearFileCopy copy = YearFileCopy::Keep,
                     bool* upgraded = nullptr);

// The schema version the template scripts bring a year file to: the newest script's number.
int NewestYearVersion();
// Runs on an empty database, open on `db`, the template scripts up to `version`: what a year file
// of that version was made or brought to. False, with the reason in *why, when a script fails.
bool BuildYearFileAt(DbConnection& db, int version, QString* why = nullptr);
// The same for any of the program's own databases, by the folder of its scripts below :/sql
// ("config", "statistics", "template"): the newest script's number (0 when it has none), and the
// scripts up to `version` run on an empty database open on `db`.
int NewestVersion(const QString& kind);
bool BuildAt(DbConnection& db, const QString& kind, int version, QString* why = nullptr);
// The version a set's file shows its user for a schema version: "1." and the number ("1.17"). The
// template and every year file keep it in step with their schema as their scripts run.
QString VersionText(int schema);
// Where copies are kept before an upgrade: <p>/Backup.
QString BackupFolder();
// A folder name for a copy made now: the moment as fourteen digits, with "-2", "-3", ... when a
// folder of that name is already in `parent`.
QString NewStampFolder(const QString& parent);

}  // namespace ProgramFolder
