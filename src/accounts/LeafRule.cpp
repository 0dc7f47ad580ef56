/*
 * Finds leaves in one pass: 1001, 100101, 1002 gives false, true, true.
 */
#include "accounts/LeafRule.h"

namespace ModAccount {

std::vector<bool> LeafFlags(const std::vector<QString>& sortedCodes) {
  std::vector<bool> leaf(sortedCodes.size(), true);
  // Writing i + 1 < size avoids unsigned wrap-around on an empty list.
  for (size_t i = 0; i + 1 < sortedCodes.size(); ++i) leaf[i] = !BeginsWith(sortedCodes[i + 1], sortedCodes[i]);
  return leaf;
}

}  // namespace ModAccount
