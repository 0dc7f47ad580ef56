#pragma once

#include <QDate>
#include <QString>
#include <vector>

class ClsBillMaster;

namespace ModBill {

// Replaces a generator's vouchers of a month: the month's vouchers tagged `tag` are deleted with
// the gaps they leave in their type's numbers closed, and `bills` are inserted, all in one
// transaction, so that a failed run keeps the old vouchers. Each bill with lines gets the next
// free id and the next number of its type in the month, one after the other, written into it and
// its lines; bills without lines are neither numbered nor saved. `month` is any date of the month.
// False, silent, when nothing was changed.
bool ReplaceMachineBills(const QString& tag, const QDate& month, std::vector<ClsBillMaster>& bills);

}  // namespace ModBill
