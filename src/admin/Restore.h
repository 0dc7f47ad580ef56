#pragma once

#include <QString>

#include "admin/Backup.h"

class ClsWrap;

// Putting a backup back in place of the open set's year file. Only a sound database of the same
// set and fiscal year, made by this program or an older one, is taken; the year file it replaces
// is kept in <p>/Back/<set>/, moved there where that folder is on the year file's drive (noted
// first, RestoreSwap.h) and copied there otherwise, and the copy takes the year file's name by a
// rename, so a restore that stops anywhere leaves either the old year file or the complete new one.
// The set stays this program's (its lock held) until the new file is in place: no other copy opens
// it in between.
namespace ModRestore {

// Whether the file may replace the year file of `setName` for `year`: a database that passes
// integrity_check, whose TBL_AccountWrapInfo names that set and year, and whose schema is exactly
// what the program's scripts make for its version (YearSchema), not newer. `yearOpen`: the year is
// open, and the line of another year's file names it as such; otherwise it names the year to be
// restored.
//
// `setId`: the set's identity (SetIdentity.h). Where both it and the file's are known, they decide
// instead of the name; a file refused for carrying another identity alone (its year and schema the
// set's) says which (`otherId`), and the caller, who knows the sets here, decides what it is. Where
// either is unknown (files made before identities were kept), the name decides.
struct BackupJudgement {
  bool own = false;    // it may replace the year file
  QString why;         // for the log
  QString told;        // the user's line where the file itself says what it is instead
  QString remedy;      // what the user can do instead, where more than choosing another backup
  QString otherId;     // the identity it carries, where only that refuses it
  QString nameInside;  // the set name it calls itself by inside; "" where it says none
};
BackupJudgement JudgeBackup(const QString& file, const QString& setName, int year, bool yearOpen = true,
                            const QString& setId = QString());

enum class Outcome {
  NotAllowed,  // the user's role may not restore: "您没有该操作的权限。"; nothing touched
  Refused,     // not a backup of the open set and year: "不能用所选文件恢复。", why and what to do
  Cancelled,   // the user said no to the warning
  InUse,       // another program holds the year file
  Failed,      // a step failed; the year file is as it was and the set open again
  Restored,    // the year file is the backup's copy; the set is closed, the user logs on anew
};

// Restores the chosen file over the open year file, asking first, with every message the user
// sees; the status sink gets the texts of the label. After Restored the caller sends the user back
// to the logon. The chosen file is read with the log or journal beside it (DbStillCopy), and nothing
// is written beside it; one that another program keeps writing meanwhile is not restored (Failed),
// the user told which file under "恢复失败，请重试。".
Outcome Restore(const QString& file, const ModBackup::StatusSink& status = {});
// The same, for a file chosen on a drive (ModBackup::ChosenTarget): a file no longer on the drive
// it was chosen on (the drive pulled out, another one plugged in at its mount point) is refused as
// not there, "您选择的文件并不存在,请重新选择!", and nothing is read from whatever stands at its path now.
Outcome Restore(const ModBackup::Target& chosen, const ModBackup::StatusSink& status = {});

// Whether the logged-on user may restore a year that will not open: the roles that may restore
// whatever the set's start, which such a file can no longer tell (the enterer may only before it).
bool MayRestoreUnopened();
// The same restore for a year of `wrap` whose file will not open (damaged, truncated, empty), with
// no set open: the set is held as an open one is (its lock taken, ModAccountWrap::HoldUnopenedWrap)
// and the chosen file must be a backup of that set and year; the damaged file is kept apart. The
// set is let go again however it ends; after Restored the user logs on anew. A role that may not
// is refused ("您没有该操作的权限。"); a set another program holds is refused as the opening refuses it.
Outcome RestoreUnopened(const ClsWrap& wrap, const ModBackup::Target& chosen, const ModBackup::StatusSink& status = {});

}  // namespace ModRestore
