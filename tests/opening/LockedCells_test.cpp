// Which locked cells of the opening sheets are explained when typed into, and how.

#include <gtest/gtest.h>

#include "opening/LockedCells.h"

namespace {

using Opening::LockedCell;
using Opening::SheetKind;

// The account code is the same 1131 in the rows built here, so two verdicts in the table below can
// differ only through the four flags, the sheet kind or the column. The flags go in by position:
// leaf, items, profit and loss, asset.
Opening::SheetRowFacts LockedRowFacts(bool leaf, bool items, bool profitAndLoss, bool asset) {
  Opening::SheetRowFacts row;
  row.code = QStringLiteral("1131");
  row.leaf = leaf;
  row.hasItems = items;
  row.profitAndLoss = profitAndLoss;
  row.assetAccount = asset;
  return row;
}

// The table also fixes which reason wins when several apply. A row kept by items that is an asset
// account answers AssetCards, one that is profit and loss answers ProfitAndLoss, and a per-item
// row answers PerItem even in the year opening column, where a plain leaf gives YearOpening.
TEST(LockedCells, TheYearOpeningPerItemAndAssetRowsAreExplainedAndNothingElse) {
  struct Case {
    const char* what;
    SheetKind kind;
    Opening::SheetRowFacts row;
    int col;
    // None does not mean that the cell can be edited. It covers cells that take typing, such as
    // the opening of a plain leaf, and also locked ones left without a note, such as a parent row
    // or the combined sheet.
    LockedCell why;
  };
  const auto leaf = LockedRowFacts(true, false, false, false);
  // Being kept by items closes the base amounts on the amount sheet and the foreign opening, while
  // the foreign debit movement of the same row still gives None.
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
       Opening::AmountCol::Opening, LockedCell::AssetCards},
      {"an asset account's year opening follows its cards", SheetKind::Amount, LockedRowFacts(true, false, false, true),
       Opening::AmountCol::YearOpening, LockedCell::AssetCards},
      {"profit and loss kept by items is no per-item row", SheetKind::Amount, LockedRowFacts(true, true, true, false),
       Opening::AmountCol::Opening, LockedCell::ProfitAndLoss},
      {"profit and loss has no opening", SheetKind::Amount, LockedRowFacts(true, false, true, false),
       Opening::AmountCol::Opening, LockedCell::ProfitAndLoss},
      {"profit and loss has no foreign opening", SheetKind::Foreign, LockedRowFacts(true, false, true, false),
       Opening::ForeignCol::CurOpening, LockedCell::ProfitAndLoss},
      {"profit and loss has no opening quantity", SheetKind::Quantity, LockedRowFacts(true, false, true, false),
       Opening::QuantityCol::QtyOpening, LockedCell::ProfitAndLoss},
      {"profit and loss movement takes typing", SheetKind::Amount, LockedRowFacts(true, false, true, false),
       Opening::AmountCol::DebitMove, LockedCell::None},
      {"an amount on the quantity sheet", SheetKind::Quantity, leaf, Opening::QuantityCol::Opening,
       LockedCell::AmountSheet},
      {"an amount movement on the quantity sheet", SheetKind::Quantity, leaf, Opening::QuantityCol::DebitMove,
       LockedCell::AmountSheet},
      {"the amount year opening on the quantity sheet", SheetKind::Quantity, leaf, Opening::QuantityCol::YearOpening,
       LockedCell::AmountSheet},
      {"a quantity takes typing", SheetKind::Quantity, leaf, Opening::QuantityCol::QtyOpening, LockedCell::None},
      {"the combined sheet is read only", SheetKind::Combined, leaf, Opening::AmountCol::YearOpening, LockedCell::None},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed text tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(Opening::WhyLocked(c.kind, c.row, c.col), c.why) << c.what;
}

// Where the note sends the user are columns of the sheet typed into.
TEST(LockedCells, TheYearOpeningNoteNamesTheColumnsOfItsSheet) {
  // The reason is YearOpening throughout. What varies is the sheet and whether the set starts in
  // January, because a January start has no cumulative columns to send the user to and the note
  // then has to name the opening instead.
  struct Case {
    SheetKind kind;
    bool january;
    // The column names with their quotation marks and the closing 列, so a note that lists a
    // further column between the last name and 列 does not match.
    const char* named;
  };
  const Case cases[] = {
      {SheetKind::Amount, true, "“期初余额”列"},
      {SheetKind::Amount, false, "“累计借方”“累计贷方”列"},
      {SheetKind::Foreign, true, "“原币期初余额”“本位币期初余额”列"},
      {SheetKind::Foreign, false, "“原币累计借方”“本位币累计借方”“原币累计贷方”“本位币累计贷方”列"},
      {SheetKind::Quantity, true, "“期初数量余额”列"},
      {SheetKind::Quantity, false, "“累计借方数量”“累计贷方数量”列"},
  };
  for (const Case& c : cases) {
    const QString note = Opening::LockedCellNote(LockedCell::YearOpening, c.january, c.kind);
    // Only the named columns are pinned and the rest of the sentence may change. The literals are
    // UTF-8 bytes, hence the conversion before the search.
    EXPECT_TRUE(note.contains(QString::fromUtf8(c.named))) << note.toStdString();
  }
}

}  // namespace
