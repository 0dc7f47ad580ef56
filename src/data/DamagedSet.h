#pragma once

#include <QString>
#include <functional>

// The open year's file found damaged by a read (the engine's corrupt or not-a-database answer): told
// once, in the program's words, with its remedy, never as an empty list or a zero figure. The words
// of the remedy are shared with the opening that finds a year damaged.
namespace ModCommon {

// Whether the last database failure was the engine finding the open year's file damaged (a side
// connection's damage is not the year's).
bool MetDamage();

// "账套【<set>】的年度文件已损坏，无法读取：<file>", where the set's backups lie, and who may restore
// the year from one of them and how.
QString DamagedSetText();

// Tells DamagedSetText (exclamation, after any write under way), the engine's words in the error
// log under `where`. Once until the user acts again (the event loop turns) or the year is closed
// (ForgetToldDamage, which Database::CloseConnection calls): an act that meets the damage in several
// pieces of work, each beginning afresh (Database::ClearFailure), tells it once.
void TellDamage(const QString& where);
void ForgetToldDamage();

// Tells the damage when the last failure was damage (TellDamage) and answers true; false, telling
// nothing, for any other failure, which the caller tells its own way.
bool ToldDamage(const QString& where);

// Forgets the last failure (Database::ClearFailure) as one piece of work that reads the year begins.
void BeginRead();
// The work's result, or none when one of its reads met the damage: a question about the set that
// met it was told and answered by a default, which is no ground for a result.
template <class Read>
auto ReadUndamaged(Read&& read) -> decltype(read()) {
  BeginRead();
  auto result = read();
  if (MetDamage()) result = {};
  return result;
}

// Whether the logged-on user may restore a year from a backup: the rights live above this room,
// which asks through the test they set. Without one, nobody may.
void SetRestoreRightTest(std::function<bool()> test);

// "账套【<set>】的备份文件在文件夹：<folder>".
QString BackupsLine(const QString& set);
// The remedy said to a user who may restore a year: from the logon, where no set is open.
QString RestoreAtLogonLine();
// Said to a role that may not restore a year: who may, and where.
QString WhoMayRestoreLine();

}  // namespace ModCommon
