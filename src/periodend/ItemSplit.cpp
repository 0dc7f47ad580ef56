/*
 * Divides an account's amount among combinations of item ids and writes ids onto a voucher line.
 * Carried decides which ids count for an account, and Split merges parts under their Folded key.
 */
#include "periodend/ItemSplit.h"

#include <map>

#include "data/Amount.h"
#include "data/DbValue.h"
#include "vouchers/ClsBillDetail.h"

namespace ItemSplit {

ItemIds Folded(const ItemIds& ids) {
  ItemIds folded;
  for (size_t d = 0; d < ids.size(); ++d) folded[d] = ids[d].toCaseFolded();
  return folded;
}

ItemIds Carried(const QString& flags, const ItemIds& ids) {
  ItemIds carried;
  for (size_t d = 0; d < ids.size(); ++d) {
    if (flags.mid(static_cast<qsizetype>(d), 1) == QLatin1String("1")) carried[d] = ids[d].trimmed();
  }
  return carried;
}

bool CarriesItems(const QString& flags) { return flags.left(4).contains(QLatin1Char('1')); }

std::vector<Part> Split(double total, const std::vector<Part>& parts) {
  // By the folded ids, which order the parts too: the part without items comes first.
  std::map<ItemIds, Part> merged;
  double named = 0;
  for (const Part& part : parts) {
    // The merged part keeps the spelling met first; only the key is folded.
    const auto [it, added] = merged.try_emplace(Folded(part.items), Part{part.items, 0});
    it->second.amount = Amount::Round(it->second.amount + part.amount);
    named = Amount::Round(named + part.amount);
  }
  Part& rest = merged.try_emplace(ItemIds{}, Part{}).first->second;
  // With a total of 100 and parts A 30 and a 20, A holds 50 and the rest gets 0 + 100 - 50 = 50. A
  // given part without items is counted in named too, so its amount cancels out here.
  rest.amount = Amount::Round(rest.amount + total - named);

  std::vector<Part> split;
  for (const auto& [key, part] : merged) {
    if (!Amount::IsZero(part.amount)) split.push_back(part);
  }
  return split;
}

void Apply(const ItemIds& ids, ClsBillDetail& line) {
  line.SetCustomerID(DbValue(ids[0]));
  line.SetDepartmentID(DbValue(ids[1]));
  line.SetClerkID(DbValue(ids[2]));
  line.SetProjectID(DbValue(ids[3]));
}

}  // namespace ItemSplit
