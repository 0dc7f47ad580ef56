#pragma once

#include <QString>
#include <array>
#include <vector>

class ClsBillDetail;

// A generated line that moves an account's balance must move its auxiliary items' balances too,
// or the items keep what the account no longer holds and the month close carries it on. This
// splits an account's amount into one part per combination of items, with whatever belongs to no
// item on a part of its own.
namespace ItemSplit {

// The ids of a line's items by dimension (party, department, clerk, project); empty: none.
using ItemIds = std::array<QString, 4>;

struct Part {
  ItemIds items;
  double amount = 0;  // to the cent
};

// The ids the account's ACC_FZHS flags carry ("1" at the dimension's position); the others
// emptied, since no item balance of the account is kept by them.
ItemIds Carried(const QString& flags, const ItemIds& ids);

// The ids as the item tables compare them, without regard to letter case: a key for merging.
ItemIds Folded(const ItemIds& ids);

// Whether the flags carry any dimension.
bool CarriesItems(const QString& flags);

// `total` split over the parts: parts naming the same items (ids compared regardless of case) are
// added together, and what the parts leave of the total becomes a part without items. Parts that
// come to nothing at the cent are dropped; the rest come in item order, the part without items
// first, and add up to the total.
std::vector<Part> Split(double total, const std::vector<Part>& parts);

// Writes the ids into the line's four item columns.
void Apply(const ItemIds& ids, ClsBillDetail& line);

}  // namespace ItemSplit
