#pragma once

#include <optional>

#include "vouchers/EditorSave.h"

class ClsBillDetail;
class ClsBillMaster;

// The rules a typed voucher must pass before it is stored, in the order the user meets them. Each
// function shows the first refusal through the prompter (exclamation icon, "提示信息") and returns
// where the cursor goes; nothing when everything passes.
namespace EditorRules {

// Whether every line's account is still a leaf of the chart and every item its account is kept by
// still in its list: CheckLine asks before the save's questions, and the saving transaction asks
// again, where no other copy of the program can delete one before the write. The text CheckLine
// shows for the first that is gone, not shown; "" when all are there; nothing when the chart or an
// item list could not be read, which tells nothing of what is gone (ModCommon::ReadFailureText says
// it). CheckLine shows a failed read the same way.
std::optional<QString> GoneFromLists(const ClsBillMaster& bill);

// A line read from sheet row `row`, its account cell as typed (an empty cell is no account).
// A blank line (no explanation, no account, no amounts) passes and is dropped by the caller.
std::optional<EditorSave::Refusal> CheckLine(const ClsBillDetail& line, int row);
// Whether the line's account cell names no account: empty, or the number 0.
bool HasNoAccount(const ClsBillDetail& line);

// The voucher as it will be stored (its blank lines dropped); `lastLineRow` is the sheet's last
// line row, where the cursor goes when lines are missing. The date rule shows its own messages.
std::optional<EditorSave::Refusal> CheckVoucher(const ClsBillMaster& bill, int lastLineRow);

// The largest total a voucher may carry on either side.
inline constexpr double kMaxTotal = 999999999999.0;

}  // namespace EditorRules
