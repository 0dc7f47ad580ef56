#pragma once

#include <QString>

// What an operation says when it failed on the set's file itself: another program held it (the set
// is in use, in the words the restore uses for a set another program holds), or another program
// renamed, removed or replaced it since this one opened it.
namespace ModCommon {

// The name of the set whose year file the shared connection has open (its folder's name).
QString OpenSetName();

// "账套【<set>】被其它程序使用，请关闭后重试。" for the named set, or the set of the shared connection's file.
QString SetInUseText(const QString& set);
QString SetInUseText();
// "账套【<set>】的数据文件已被其它程序更名、删除或替换，请重新打开账套。" for the set of the shared
// connection's file.
QString SetGoneText();

// "账套【<set>】的数据文件在打开后已被其它程序修改，请重新打开账套。" for the set of the shared
// connection's file.
QString SetChangedText();
// "账套【<set>】的数据文件仍可以被它的所有者修改，而本用户不能写入它所在的文件夹，无法安全地读取。"
// for the set of the shared connection's file.
QString SetUnfollowedText();
// "账套【<set>】的数据文件旁留有其它程序未完成的日志，本用户不能写入它所在的文件夹，无法读取。" for the
// set of the shared connection's file.
QString SetUnsettledText();

// "账套【<set>】是以只读方式打开的，不能修改。" for the set of the shared connection's file.
QString SetReadOnlyText();
// The same for the set named.
QString SetReadOnlyText(const QString& set);

// The failure text an operation shows: its own, and when the last database failure was the lock
// another program held (DbFailure::Busy), the file gone from under the connection
// (DbFailure::Gone), changed under a connection that only reads it (DbFailure::Changed), not to be
// read safely (DbFailure::CannotFollow, DbFailure::Unsettled), found damaged (DbFailure::Damaged,
// the open year's: DamagedSetText) or a write to a set opened read-only, that set's text on a
// second line. That reason goes to the error log under `where` with the
// engine's words; other failures are the caller's to log.
QString FailureText(const QString& own, const QString& where);
// The same for work on the named set, which need not be the open one (a rename at the logon).
QString FailureText(const QString& own, const QString& where, const QString& set);

// What an operation says when a read of the set's file failed, so that a failed read is never taken
// for an answer ("no such account", "no item", "nothing stored"): its own text, then on a second line
// "读取账套数据文件<file>失败：<why>。" ("读取数据文件<file>…" naming a side file, such as the
// configuration, where the failed read went to one), the why in the user's words where the kind of
// failure tells it (the file held, gone, changed under the reading or damaged, out of reach), else
// the engine's; the open
// year's damage is told with its remedy instead of that line (DamagedSetText). The engine's words go
// to the error log under `where`.
QString ReadFailureText(const QString& own, const QString& where);

// The failure of an operation whose own text is a generic one ("数据库错误。",
// "执行数据库操作时程序发生内部错误！"), which would take for the program's fault what another program
// did: where another program held the set's file past the wait, the set in use alone
// (SetInUseText), logged under `where`; otherwise FailureText(generic, where).
QString GenericFailureText(const QString& generic, const QString& where);

// Whether the last database failure was the set's file itself (held by another program, gone,
// changed under a reading, damaged, not to be read safely, unsettled, or opened read-only), which the
// operation's own text tells (FailureText) rather than an internal error.
bool FailedOnTheSet();
// The executor's own report of a statement that failed, "执行数据库操作时程序发生内部错误！", shown
// before the operation's text; nothing for a failure on the set itself, which that text tells.
void ShowStatementFailure();
// The executor's report of a statement that failed, for an operation that says nothing of its own
// about why: the set in use, or gone, by itself (exclamation) when the failure was the set's file,
// logged under `where` with the engine's words; otherwise "执行数据库操作时程序发生内部错误！".
void TellStatementFailure(const QString& where);

}  // namespace ModCommon
