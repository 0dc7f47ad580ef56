#pragma once

#include <QDate>
#include <QString>
#include <vector>

class ClsBillMaster;

namespace ModBill {

enum class ReplaceOutcome {
  Done,     // the old vouchers are gone and `bills` stored
  Refused,  // an old voucher is reversed: nothing changed, the refusal left for the caller
  Failed,   // nothing changed, silent
};

// Replaces a generator's vouchers of a month: the month's vouchers tagged `tag` are deleted with
// the gaps they leave in their type's numbers closed, and `bills` are inserted, all in one
// transaction, so that a failed run keeps the old vouchers. Each bill with lines gets the next
// free id and the next number of its type in the month, one after the other, written into it and
// its lines; bills without lines are neither numbered nor saved. `month` is any date of the month.
// While a reversing voucher points at one of the old vouchers nothing is written, and the refusal
// "凭证[记账-001]已被冲销，请先删除冲销凭证。" is left in `refusal`: the caller's write is still
// open, and shows it (warning icon, `ShowReplaceRefusal`) once it has ended.
ReplaceOutcome ReplaceMachineBills(const QString& tag, const QDate& month, std::vector<ClsBillMaster>& bills,
                                   QString& refusal);

// The refusal ReplaceMachineBills left, as the generators show it.
void ShowReplaceRefusal(const QString& refusal);

}  // namespace ModBill
