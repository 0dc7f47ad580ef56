// Which locked cells of the opening sheets are explained when typed into, and how.

#include <gtest/gtest.h>

#include "opening/LockedCells.h"

namespace {

using Opening::LockedCell;
using Opening::SheetKind;

Opening::SheetRowFacts LockedRowFacts(bool leaf, bool items, bool profitAndLoss, bool asset) {
  Opening::SheetRowFacts row;
  row.code = QStringLiteral("1131");
  row.leaf = leaf;
  row.hasItems = items;
  row.profitAndLoss = profitAndLoss;
  row.assetAccount = asset;
  return row;
}

TEST(LockedCells, TheYearOpeningAndAPerItemRowAreExplainedAndNothingElse) {
  struct Case {
    const char* what;
    SheetKind kind;
    Opening::SheetRowFacts row;
    int col;
    LockedCell why;
  };
  const auto leaf = LockedRowFacts(true, false, false, false);
  const auto perItem = LockedRowFacts(true, true, false, false);
  const Case cases[] = {
      {"year opening", SheetKind::Amount, leaf, Opening::AmountCol::YearOpening, LockedCell::YearOpening},
      {"opening of a plain leaf", SheetKind::Amount, leaf, Opening::AmountCol::Opening, LockedCell::None},
      {"foreign year opening", SheetKind::Foreign, leaf, Opening::ForeignCol::CurYearOpening, LockedCell::YearOpening},
      {"quantity year opening", SheetKind::Quantity, leaf, Opening::QuantityCol::QtyYearOpening,
       LockedCell::YearOpening},
      {"per-item opening", SheetKind::Amount, perItem, Opening::AmountCol::Opening, LockedCell::PerItem},
      {"per-item movement", SheetKind::Amount, perItem, Opening::AmountCol::DebitMove, LockedCell::PerItem},
      {"per-item year opening", SheetKind::Amount, perItem, Opening::AmountCol::YearOpening, LockedCell::PerItem},
      {"per-item foreign opening", SheetKind::Foreign, perItem, Opening::ForeignCol::CurOpening, LockedCell::PerItem},
      {"own foreign movement of a per-item row", SheetKind::Foreign, perItem, Opening::ForeignCol::CurDebitMove,
       LockedCell::None},
      {"a parent sums its children", SheetKind::Amount, LockedRowFacts(false, false, false, false),
       Opening::AmountCol::YearOpening, LockedCell::None},
      {"an asset account follows its cards", SheetKind::Amount, LockedRowFacts(true, true, false, true),
       Opening::AmountCol::Opening, LockedCell::None},
      {"profit and loss kept by items is no per-item row", SheetKind::Amount, LockedRowFacts(true, true, true, false),
       Opening::AmountCol::Opening, LockedCell::None},
      {"the combined sheet is read only", SheetKind::Combined, leaf, Opening::AmountCol::YearOpening, LockedCell::None},
  };
  for (const Case& c : cases) EXPECT_EQ(Opening::WhyLocked(c.kind, c.row, c.col), c.why) << c.what;
}

}  // namespace
