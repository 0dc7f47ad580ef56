#pragma once

#include <QString>

// The checks the program runs once, before the logon window first loads.
namespace ModStartup {

// The oldest SQLite library whose SQL this program relies on (TRUE/FALSE, VACUUM INTO).
inline constexpr int MinimumSqliteVersion = 3027000;
QString MinimumSqliteVersionText();  // "3.27.0"

// The SQLite library this process runs on, as sqlite3_libversion_number() gives it.
int SqliteVersionNumber();

// The lock that keeps a second copy of the program off the same program folder. True when this
// process holds it (taken now, or already). The lock follows the program folder: pointing the
// program at another folder and asking again moves it there.
bool AcquireInstanceLock(bool* heldByAnother = nullptr);
void ReleaseInstanceLock();
QString InstanceLockPath();  // <p>/quorvane.lock
// Says "Quorvane代理版单机版会计端正在运行中！" and requests the program's end.
void TellAlreadyRunning();

// <p>/Update/download/update.txt: a downloaded upgrade waits to be installed.
QString PendingUpgradeMarker();

struct Environment {
  int sqliteVersion = 0;  // 0: ask the library
  QString hostName;       // empty: ask the system
};

// Single copy (then the settling of work a killed run left half-done), upgrade mode, SQLite version, computer name, pending upgrade, in that order.
// Returns false when the program must end; the program's end has then been requested
// (ModApp::EndProgram) and the caller stops.
bool RunStartChecks(const Environment& environment = {});

}  // namespace ModStartup
