#pragma once

#include <QString>

#include "platform/LockFiles.h"

// The checks the program runs once, before the logon window first loads.
namespace ModStartup {

// The oldest SQLite library whose SQL this program relies on (TRUE/FALSE, VACUUM INTO).
inline constexpr int MinimumSqliteVersion = 3027000;
QString MinimumSqliteVersionText();  // "3.27.0"

// The SQLite library this process runs on, as sqlite3_libversion_number() gives it.
int SqliteVersionNumber();

// The lock that keeps a second copy of the program off the same program folder, taken without
// asking anyone: Taken also when this process holds it already (the lock itself is kept here, the
// answer carries none). `takeOverFrom` as Platform::TryLockFile. The lock follows the program
// folder: pointing the program at another folder and asking again moves it there.
Platform::LockAttempt TryInstanceLock(const QString& takeOverFrom = QString());
// The same for callers that only need to know whether this process holds the lock now: true when
// taken now or already; *heldByAnother when a running copy, or another computer's, holds it.
bool AcquireInstanceLock(bool* heldByAnother = nullptr);
void ReleaseInstanceLock();
QString InstanceLockPath();  // <p>/quorvane.lock
// The lock taken as the start takes it: a lock file another computer's copy left is taken over
// only when the user says that copy no longer runs. True when this process holds it; otherwise
// the user has been told why, or has kept the other copy's lock, and the program's end has been
// requested (ModApp::EndProgram).
bool ClaimInstanceLock();
// "Quorvane代理版单机版会计端正在运行中！", with the computer that runs it when the lock file names
// another, and requests the program's end.
void TellAlreadyRunning(const QString& host = QString());

// Prepares the program folder and its databases (ProgramFolder::Prepare). Where it cannot, the
// user is told that the program cannot start, and why, and false is returned.
bool PrepareProgramFolder();

struct Environment {
  int sqliteVersion = 0;  // 0: ask the library
  QString hostName;       // empty: ask the system
};

// Single copy (then the settling of work a killed run left half-done), upgrade mode, SQLite version, computer name, pending upgrade, in that order.
// Returns false when the program must end; the program's end has then been requested
// (ModApp::EndProgram) and the caller stops.
bool RunStartChecks(const Environment& environment = {});

}  // namespace ModStartup
