#pragma once

// What a program killed in the middle of an account-set operation left behind, settled at the next
// start before any set is listed or opened.
namespace ModAccountWrap {

// Undoes what a kill cut short in the configuration and statistics databases; finishes or takes
// away a backup caught on its way, puts a year file in place where a restore was killed between its
// renames and removes safety copies half made; finishes the journaled creation, rename or delete
// and a month close or reopen killed after its commit; then removes the
// leftovers no operation will finish: sets half-built or half-removed in hidden folders, year
// files caught being deleted, new-year files still being built, backups caught being restored,
// engine journals of year files that are gone, and locks of programs that are gone. Runs while
// this program holds the program folder alone.
void SettleInterruptedWork();

// Whether an operation left unfinished (a rename that could not be put back, or one a start could
// not finish) holds back the one about to begin. Its journal must not be overwritten, so the user
// is asked whether to give it up (it is then logged and left to him) or to keep it for the next
// start; kept, the new operation is refused.
bool RefuseWhileUnfinished();

}  // namespace ModAccountWrap
