#pragma once

#include <QString>
#include <optional>

// The checks the main window's commands and the pages run before they open a window, and the
// commands of the opening-balance popup that act on data themselves.
namespace ModSetGuards {

// The year's last period is closed. Nothing when it cannot be read (the failure has been shown):
// a command guarded by it is refused then, never opened on an answer the file did not give.
std::optional<bool> IsPeriod12Closed();
// The set's initialisation (opening balances) is not finished; nothing as above.
std::optional<bool> IsNotStarted();

// No period has been closed yet: the largest period in the balance table lies before the month of
// the set's start date (opening balances are stored at the start month minus one). With no
// balance row at all the answer is `whenEmpty`. Nothing when the balances or the set's record
// cannot be read (the failure has been shown): the command is refused then, as IsPeriod12Closed's.
std::optional<bool> NoClosedPeriodYet(bool whenEmpty);

// 删除初始余额: refused while the opening-balance window is open; asks first; deletes every balance
// row. True when the rows were deleted.
bool DeleteInitialBalances(bool initialDataWindowOpen);

// 导入: refused while the opening-balance window is open; starts the import tool on the open
// year file (its path without the extension). True when the tool was started.
bool ImportInitialBalances(bool initialDataWindowOpen);

}  // namespace ModSetGuards
