#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class ClsWrap;

// One row of the converter's list.
struct ClsKeyValue {
  QString VALUE;  // the year file's version as the user sees it (its AWI_Version)
  QString Key;    // the year file's stem, <set>_<year>
  QString Index;  // not used by the converter
};

// The converter of year files made by an older program: which files lack template scripts this
// program carries, and bringing them all up to date behind a safety copy of the data folders.
// A file's schema version is its PRAGMA user_version, compared as a number with the newest
// template script; the scripts themselves run through ProgramFolder::UpgradeYearFile.
namespace ModDatabaseUpdate {

// The version the newest template script brings a year file to.
int NewestVersion();

// The stems of the year files of every set: the folders below DB but Config, Template (compared
// exactly) and hidden ones, each folder's "<folder>_<year>.qzr" files (extension in any case),
// sorted by folder and file name.
QStringList GetAllFileStems();

// <p>/DB/<stem less its last five characters>/<stem>.qzr (the file's own spelling of the
// extension when it has another); "" for a stem too short to name a set and a year.
QString GetFilePath(const QString& stem);

struct FileVersion {
  int schema = -1;  // PRAGMA user_version; -1 when the file cannot be read
  QString text;     // AWI_Version, "" when missing
};
FileVersion GetFileVersion(const QString& path);

// The year files whose schema is below NewestVersion, in GetAllFileStems' order. Files that
// cannot be read or carry no version are not listed.
std::vector<ClsKeyValue> GetUpgradeList();

// The safety copy: every data folder below DB copied into <p>/Backup/<yyyyMMddhhmmss>/, built
// under "<stamp>.part" and renamed when complete. Returns the folder, or "" with the reason.
QString BackupDB(QString* why = nullptr);

// At the start, when no copy is being made: removes from <p>/Backup the folders "<stamp>.part" a
// killed safety copy left. Finished copies stay, and so does everything else the user keeps there.
void RemoveUnfinishedSafetyCopies();

// Runs every pending template script on the year file in one transaction: all of them or none.
// Refused while another program has the file's set open.
bool UpgradeFile(const QString& stem, QString* why = nullptr);

struct UpgradeOutcome {
  bool ok = false;
  QString failedStem;  // "" when the safety copy itself failed
  QString why;
  QString heldLock;    // the lock file of the set another program has in use, where that stopped the run
  QString safetyCopy;  // the folder of the safety copy, when one was made
  QString told;        // where the safety copy failed: the line naming what refused it, when one did
};

// The converter's upgrade: the safety copy, the shared connection closed (the next data access
// opens it again), then each file in order. When one fails it is left as it was and the files
// upgraded before it in this run are put back from the safety copy.
UpgradeOutcome UpgradeAll(const QStringList& stems);

// Asked where the converter, shown before the chooser opens `opening`, a year file older than this
// program, is closed without its upgrade: the open would upgrade that one file by itself (its own
// safety copy kept first), the other files staying as they are; "No" opens nothing.
QString OpenUpgradesQuestion(const ClsWrap& opening);

}  // namespace ModDatabaseUpdate
