// What an account's row takes from its items when the per-item window closes: a total the user
// typed before the account was kept by items is never replaced unseen.

#include <gtest/gtest.h>

#include "opening/ItemRowTakeover.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

ItemsOutcome Balanced(const ItemFigures& sums, bool changed) {
  return {ItemsOutcome::State::Balanced, sums, changed};
}

TEST(ItemRowTakeover, ATypedTotalIsReplacedOnlyByAChangeTheUserConfirms) {
  // 1131 typed as 14,000.00 (2,000.00 dollars) before it was kept by parties.
  const ItemFigures typed{14000, 0, 0, 14000, 2000};
  const ItemFigures none{};
  const ItemFigures parties{13800, 0, 0, 13800, 2000};
  struct Case {
    const char* name;
    ItemFigures row;
    ItemsOutcome outcome;
    RowTakeover expected;
  } cases[] = {
      {"nothing typed per item, nothing changed", typed, Balanced(none, false), RowTakeover::Keep},
      {"items stored before, nothing changed", typed, Balanced(parties, false), RowTakeover::Keep},
      {"items saved that differ", typed, Balanced(parties, true), RowTakeover::Ask},
      {"items saved that differ in dollars only", typed, Balanced({14000, 0, 0, 14000, 1999.99}, true),
       RowTakeover::Ask},
      {"items saved that differ in the movement only", {14000, 0, 0, 14000, 2000},
       Balanced({13900, 100, 0, 14000, 2000}, true), RowTakeover::Ask},
      {"items all cleared and saved", typed, Balanced(none, true), RowTakeover::Ask},
      {"items saved that equal the total", typed, Balanced(typed, true), RowTakeover::Keep},
      {"items equal at the cent", typed, Balanced({14000.004, 0, 0, 14000.004, 2000}, true), RowTakeover::Keep},
      {"an empty row takes changed items", none, Balanced(parties, true), RowTakeover::Take},
      {"an empty row takes the items as stored", none, Balanced(parties, false), RowTakeover::Take},
      {"items that disagree give nothing", typed, {ItemsOutcome::State::Unbalanced, none, true}, RowTakeover::Keep},
      {"items not read give nothing", none, {ItemsOutcome::State::NotSaved, parties, true}, RowTakeover::Keep},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemsIntoRow(c.row, c.outcome), c.expected) << c.name;
  }
}

// The row as the sheets show it: a debit account's opening positive, a credit one's too, each on
// its own side; the foreign sheet's dollars beside the base amount.
TEST(ItemRowTakeover, TheRowIsReadAsTheItemsAreAndTakesTheirSumsBack) {
  for (const SheetKind kind : {SheetKind::Amount, SheetKind::Foreign}) {
    SCOPED_TRACE(kind == SheetKind::Amount ? "amount" : "foreign");
    GridModel grid;
    LayOutSheet(grid, kind);
    grid.SetRowCount(1);
    const bool foreign = kind == SheetKind::Foreign;
    grid.SetText(1, 1, QStringLiteral("1131"));
    grid.SetText(1, foreign ? ForeignCol::Side : AmountCol::Side, QStringLiteral("借"));
    PutItemSums(grid, kind, 1, {13950, 100, 50, 14000, 2000}, 7, {4, 2, 2});
    const ItemFigures read = RowFigures(grid, kind, 1);
    EXPECT_EQ(read.yearOpening, 13950);
    EXPECT_EQ(read.debitMove, 100);
    EXPECT_EQ(read.creditMove, 50);
    EXPECT_EQ(read.opening, 14000);
    EXPECT_EQ(read.currencyOpening, foreign ? 2000 : 0);
    EXPECT_EQ(ItemsIntoRow(read, Balanced({13950, 100, 50, 14000, foreign ? 2000.0 : 0.0}, true)), RowTakeover::Keep);
  }
}

}  // namespace
}  // namespace Opening
