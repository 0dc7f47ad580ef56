#pragma once

#include <QString>
#include <functional>

#include "platform/LockFiles.h"

class ClsWrap;

namespace ModAccountWrap {

// Opens the set-year file on the shared connection and, only once it is open, makes it the open
// set (ModCommon::CurrentWrap) and marks it in use with a lock file beside it. A lock file that
// another computer's copy left and nobody here holds is taken over only when the user says that
// copy no longer runs. When the file cannot be opened ("数据库连接错误。" has been shown), another
// running copy of the program holds its lock ("[<file>]正在使用中，请重新登录后重试。" has been
// shown, with the other computer that uses it; the file untouched), the user keeps another
// computer's lock, or the lock file cannot be used (TellWrapLockUnusable has said why), the set
// that was open before stays open and current, and the answer is false. A set whose folder and
// year file this user cannot write has no lock to be had, and no copy run by this user can change
// it: it is opened read-only without one, the user told so ("账套【<set>】的文件夹和数据文件都是只读
// 的，账套以只读方式打开：…"), and every write to it is refused (DbFailure::ReadOnly, told by
// ModCommon::FailureText). Its owner may still change it: where nothing beside the year file would
// let the reads follow those changes, it is not opened ("数据库连接错误。" says why). A year file this
// user may read but not write, in a folder he may write, opens read-only under the lock and leaves
// nothing beside it. A log and its index another account left beside a year file this user may write
// go where that is provably harmless (ForeignCompanions::ClearIfIdle); otherwise the set is not
// opened, the user told which file, whose, and what to do.
bool OpenWrap(const ClsWrap& wrap);
// The lock file this program holds for its open set; empty when it holds none.
QString OwnLockPath();

// Closes the shared connection, removes the lock file and forgets the open set.
void CloseWrap();

// Keeps the open set this program's alone while its file is closed for work on it (a restore): the
// lock it was opened with stays held, and a set opened without one (read-only) takes it now.
// False when no set is open or the lock is not to be had, the attempt then in *refused: another
// running program holds it, or it cannot be used.
bool LockOpenWrap(Platform::LockAttempt* refused = nullptr);
// Closes the open set's file and forgets it, the set staying open and its lock held: no data access
// opens the file again by the way until OpenWrap opens the set again (which its own lock lets it
// do whatever other copies try meanwhile) or CloseWrap closes it.
void CloseWrapFile();

// What other parts of the program do when the chooser opens a set: the schema converter when the
// file's schema is older than the template's, and the preparations every window needs (account
// full names, the leaf-account cache). Installed by the parts that own them.
using WrapHook = std::function<void()>;
// The converter, shown before the chooser opens the year file `opening`, or with none once a set is
// open: false where the user, closing it, chose not to open that year.
using SchemaUpgradeHook = std::function<bool(const ClsWrap* opening)>;
void SetSchemaUpgradeHandler(SchemaUpgradeHook handler);
// Returns an id for RemoveWrapOpenedHandler, for handlers that do not live as long as the program.
int AddWrapOpenedHandler(WrapHook handler);
void RemoveWrapOpenedHandler(int id);
// Runs the converter when the chosen year file's schema is older than the template scripts, before
// the open brings that one file up to date by itself: the converter brings every set along. False
// where the user chose there not to open the year (nothing is upgraded then): the chooser stays.
bool OfferSchemaUpgrade(const ClsWrap& wrap);
// Runs the converter when the open file's schema is older, finishes a unit sheet's save that was
// stopped after its commit, then runs every opened-set handler.
void PrepareOpenedWrap();

// Takes a year file's lock as the opening takes it: a lock file that another computer's copy left
// and nobody here holds is taken over only when the user, told which computer and which file, says
// yes; `then` ends the question with what taking it over lets go on ("打开这个账套"). The attempt
// as it ended, OtherComputer when the user said no.
Platform::LockAttempt ClaimYearLock(const QString& lockPath, const QString& then);

// Path of the lock file that marks a year file in use: <set>_<year>.ldb beside it.
QString LockFilePath(const ClsWrap& wrap);

}  // namespace ModAccountWrap
