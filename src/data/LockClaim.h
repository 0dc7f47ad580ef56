#pragma once

#include <QString>
#include <functional>

#include "platform/LockFiles.h"

// The user's part in taking a lock file. A file that another computer's copy of the program left,
// which nobody here holds, may be a copy that died there (a power cut, a crash) or one that still
// runs on a share that does not pass the system's lock on: this computer cannot tell, so the user,
// told which computer and which file, decides whether it is taken over.
namespace ModLockClaim {

// Takes the lock through `take`, called with the computer whose copy the user said no longer runs
// (empty at first). Each time the file names another computer, `question` (given that computer)
// is asked, yes/no with "no" first; yes takes the file over. The attempt as it ended: Taken, Held,
// Unobtainable, or OtherComputer when the user said no.
Platform::LockAttempt Claim(const std::function<Platform::LockAttempt(const QString& takeOverFrom)>& take,
                            const std::function<QString(const QString& host)>& question);

// Why a lock file cannot be used, in the user's words, from the system's error number.
QString ReasonText(int error);

// "\n<label>：<host>" naming the other computer a refusal is about; empty when the file names none
// or this computer, whose user needs no telling.
QString ComputerLine(const QString& label, const QString& host);

}  // namespace ModLockClaim
