// The sheets on an April and a January set: what a fill lists and locks, what typing changes,
// and where a row save lands.

#include <gtest/gtest.h>

#include "opening/OpeningEdits.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"
#include "support/OpeningSet.h"

namespace {

using namespace Opening;

// One parameter of the suite: a start date and the opening period expected from it, the month
// before the start. 2009-04-01 gives 3 and 2009-01-01 gives 0.
struct Start {
  const char* date;
  int period;
};

// Runs each test once per start date. Tests write their expectations through Period() and
// January() and seed neighbouring rows at Period() + 1, so a figure read from or saved to the
// wrong period shows.
class OpeningSheetsTest : public OpeningSetTest, public ::testing::WithParamInterface<Start> {
 protected:
  void SetUp() override {
    OpeningSetTest::SetUp();
    ASSERT_TRUE(OpenOpeningSet(QString::fromLatin1(GetParam().date)));
  }
  int Period() const { return GetParam().period; }
  bool January() const { return Period() == 0; }
  // Rows count from 1, so 0 stands for a code that the sheet does not list.
  static int RowOf(const GridModel& grid, const QString& code) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
      if (grid.Text(r, 1) == code) return r;
    }
    return 0;
  }
};

TEST_P(OpeningSheetsTest, AmountSheetListsBaseCurrencyLeavesWithTheirParentsAndLocks) {
  // Account 100201 nets to 500 − 200 = 300 at the opening period. Its row one period later holds
  // 9999, a figure that would stand out if the fill read it.
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM, "
                       "RST_DebitAmountBQ) VALUES ('100201', %1, 500, 200, 40), ('212101', %1, 0, 120, 0), "
                       "('100201', %2, 9999, 0, 0)")
            .arg(Period())
            .arg(Period() + 1)});
  GridModel grid;
  const auto fill = FillSheet(grid, SheetKind::Amount, QStringLiteral("RMB"));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->period, Period());
  QStringList codes;
  for (int r = 1; r <= grid.RowCount(); ++r) codes << grid.Text(r, 1);
  // The foreign leaves 100202, 10020201 and 100203 are absent, yet 1002 stays because its leaf
  // 100201 is in the base currency.
  EXPECT_EQ(codes, QStringList({"1001", "1002", "100201", "1131", "1243", "124301", "124302", "1501", "2121",
                                "212101", "212102", "3101", "5101"}));
  const int bank = RowOf(grid, "1002"), icbc = RowOf(grid, "100201");
  EXPECT_EQ(grid.Text(icbc, AmountCol::Opening), QStringLiteral("300.00"));  // the other period is not read
  EXPECT_EQ(grid.Text(bank, AmountCol::Opening), QStringLiteral("300.00"));  // USD and JPY leaves left out
  EXPECT_EQ(grid.Text(icbc, AmountCol::Name), QStringLiteral("    工行"));
  // A credit balance of 120 on a credit account shows as a positive figure. An account without a
  // stored row, as 1001 below, shows blank and not 0.00.
  EXPECT_EQ(grid.Text(RowOf(grid, "212101"), AmountCol::Opening), QStringLiteral("120.00"));
  EXPECT_EQ(grid.Text(RowOf(grid, "1001"), AmountCol::Opening), QString());
  EXPECT_EQ(grid.Text(icbc, AmountCol::DebitMove), January() ? QString() : QStringLiteral("40.00"));
  EXPECT_EQ(grid.IsColumnHidden(AmountCol::DebitMove), January());
  EXPECT_EQ(grid.IsColumnHidden(AmountCol::CreditMove), January());

  EXPECT_EQ(grid.Style(bank, 1).foreColor, Grid::MakeRgb(0, 0, 255));
  EXPECT_EQ(grid.Style(bank, 1).backColor, Grid::MakeRgb(192, 255, 192));
  EXPECT_FALSE(grid.Style(icbc, 1).hasBackColor);
  // Within one row the lock depends on the column: leaf 100201 takes an opening and a movement but
  // not the year opening, which is derived, and 5101 takes movements but no opening.
  struct Lock {
    const char* code;
    int col;
    bool locked;
  } locks[] = {{"100201", AmountCol::Opening, false}, {"100201", AmountCol::DebitMove, false},
               {"100201", AmountCol::YearOpening, true}, {"1002", AmountCol::Opening, true},
               {"1131", AmountCol::Opening, true},      {"1501", AmountCol::DebitMove, true},
               {"5101", AmountCol::Opening, true},      {"5101", AmountCol::DebitMove, false}};
  for (const Lock& l : locks) EXPECT_EQ(grid.Style(RowOf(grid, l.code), l.col).locked, l.locked) << l.code << l.col;
  EXPECT_TRUE(grid.IsChecked(RowOf(grid, "1131"), AmountCol::Items));
  EXPECT_FALSE(grid.IsChecked(icbc, AmountCol::Items));
}

TEST_P(OpeningSheetsTest, OtherSheetsListTheirOwnLeaves) {
  struct Case {
    SheetKind kind;
    QString ratCode;
    QStringList codes;
  } cases[] = {
      {SheetKind::Foreign, "USD", {"1002", "100202", "10020201"}},
      {SheetKind::Foreign, "JPY", {"1002", "100203"}},
      {SheetKind::Quantity, {}, {"1243", "124301", "124302"}},
  };
  for (const Case& c : cases) {
    GridModel grid;
    ASSERT_TRUE(FillSheet(grid, c.kind, c.ratCode));
    QStringList codes;
    for (int r = 1; r <= grid.RowCount(); ++r) codes << grid.Text(r, 1);
    EXPECT_EQ(codes, c.codes) << c.ratCode.toStdString();
    // Checked by number because the foreign and quantity sheets have column enums of their own;
    // column 5 is hidden on both for a January start.
    EXPECT_EQ(grid.IsColumnHidden(5), January());
  }
  GridModel combined;
  ASSERT_TRUE(FillSheet(combined, SheetKind::Combined));
  // The 13 rows of the RMB sheet plus 100202, 10020201 and 100203. Even an opening cell is locked
  // here.
  EXPECT_EQ(combined.RowCount(), 16);
  EXPECT_TRUE(combined.Style(1, AmountCol::Opening).locked);
}

TEST_P(OpeningSheetsTest, TypingFollowsTheIdentityTheMirrorAndReSumsEveryLevel) {
  GridModel grid;
  ASSERT_TRUE(FillSheet(grid, SheetKind::Combined));
  // The lengths of the code levels: 10020201 splits into 1002, 100202 and 10020201, and an edit of
  // the leaf has to reach both parents.
  const std::vector<int> lengths{4, 2, 2};
  const int leaf = RowOf(grid, "10020201"), bank = RowOf(grid, "1002"), usd = RowOf(grid, "100202");
  // SetNumber only places the figures; the one ApplyAmountEdit afterwards works out the rest. For
  // this debit account the April year opening is 500 − 100 + 30 = 430.
  grid.SetNumber(leaf, AmountCol::Opening, 500);
  grid.SetNumber(leaf, AmountCol::CreditMove, 30);
  grid.SetNumber(leaf, AmountCol::DebitMove, 100);
  ApplyAmountEdit(grid, leaf, AmountCol::DebitMove, lengths);
  // A January start hides the movement columns: what they keep is no movement.
  const QString yearOpening = January() ? QStringLiteral("500.00") : QStringLiteral("430.00");
  EXPECT_EQ(grid.Text(leaf, AmountCol::YearOpening), yearOpening);
  EXPECT_EQ(grid.Text(usd, AmountCol::Opening), QStringLiteral("500.00"));
  EXPECT_EQ(grid.Text(bank, AmountCol::Opening), QStringLiteral("500.00"));
  EXPECT_EQ(grid.Text(bank, AmountCol::YearOpening), yearOpening);

  const int debt = RowOf(grid, "212101");
  grid.SetNumber(debt, AmountCol::Opening, 500);
  grid.SetNumber(debt, AmountCol::DebitMove, 100);
  grid.SetNumber(debt, AmountCol::CreditMove, 30);
  ApplyAmountEdit(grid, debt, AmountCol::Opening, lengths);
  // A credit account turns the signs round: 500 + 100 − 30 = 570.
  EXPECT_EQ(grid.Text(debt, AmountCol::YearOpening), January() ? QStringLiteral("500.00") : QStringLiteral("570.00"));

  const int income = RowOf(grid, "5101");
  grid.SetNumber(income, AmountCol::DebitMove, 88);
  ApplyAmountEdit(grid, income, AmountCol::DebitMove, lengths);
  // A debit movement typed on a profit and loss account is mirrored to the credit side, so the two
  // cancel out and the year opening stays blank. The mirror is asked for only where the movement
  // columns are shown.
  if (!January()) {
    EXPECT_EQ(grid.Text(income, AmountCol::CreditMove), QStringLiteral("88.00"));
  }
  EXPECT_EQ(grid.Text(income, AmountCol::YearOpening), QString());
  EXPECT_EQ(CellTip(grid, SheetKind::Amount, income, AmountCol::Opening),
            QStringLiteral("损益类科目没有期初余额，不须输入。"));
  EXPECT_EQ(CellTip(grid, SheetKind::Amount, debt, AmountCol::Opening), QString());

  GridModel foreign;
  ASSERT_TRUE(FillSheet(foreign, SheetKind::Foreign, "USD"));
  const int row = RowOf(foreign, "10020201");
  foreign.SetNumber(row, ForeignCol::CurOpening, 10);
  // The last argument is the exchange rate: 10 × 6.8 = 68.00 in base currency. With no movements,
  // both year openings equal their openings.
  ApplyForeignEdit(foreign, row, ForeignCol::CurOpening, 6.8);
  EXPECT_EQ(foreign.Text(row, ForeignCol::Opening), QStringLiteral("68.00"));
  EXPECT_EQ(foreign.Text(row, ForeignCol::YearOpening), QStringLiteral("68.00"));
  EXPECT_EQ(foreign.Text(row, ForeignCol::CurYearOpening), QStringLiteral("10.00"));
}

TEST_P(OpeningSheetsTest, ARowSaveLandsAtTheOpeningPeriodAndLeavesOtherPeriodsAlone) {
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('212101', %1, 7)")
            .arg(Period() + 1)});
  GridModel grid;
  ASSERT_TRUE(FillSheet(grid, SheetKind::Amount, "RMB"));
  const int debt = RowOf(grid, "212101");
  grid.SetNumber(debt, AmountCol::Opening, 1000);
  grid.SetNumber(debt, AmountCol::DebitMove, 5);  // ignored for a January start: the column is hidden
  ApplyAmountEdit(grid, debt, AmountCol::Opening, {4, 2, 2});
  // The typed opening goes to the credit side, as 212101 is a credit account. In April the
  // movement of 5 is stored too, making the year opening 1000 + 5 = 1005.
  ASSERT_TRUE(SaveSheetRow(grid, SheetKind::Amount, debt, Period()));
  EXPECT_EQ(Stored("212101", Period(), "RST_CreditAmountQM"), 1000);
  EXPECT_EQ(Stored("212101", Period(), "RST_DebitAmountQM"), 0);
  EXPECT_EQ(Stored("212101", Period(), "RST_DebitAmountBQ"), January() ? 0 : 5);
  EXPECT_EQ(Stored("212101", Period(), "RST_CreditAmountQC"), January() ? 1000 : 1005);
  EXPECT_EQ(Stored("212101", Period() + 1, "RST_DebitAmountQM"), 7);  // untouched
  grid.SetNumber(debt, AmountCol::Opening, 900);
  ASSERT_TRUE(SaveSheetRow(grid, SheetKind::Amount, debt, Period()));
  // Two rows are the one at the opening period and the seeded one after it: the second save
  // replaced the figures and added no row.
  EXPECT_EQ(RowCount("RST_AccId = '212101'"), 2);
  EXPECT_EQ(Stored("212101", Period(), "RST_CreditAmountQM"), 900);

  GridModel quantity;
  ASSERT_TRUE(FillSheet(quantity, SheetKind::Quantity));
  const int goods = RowOf(quantity, "124302");
  quantity.SetNumber(goods, QuantityCol::QtyOpening, 10);
  ASSERT_TRUE(SaveSheetRow(quantity, SheetKind::Quantity, goods, Period()));
  EXPECT_EQ(Stored("124302", Period(), "RST_QuantityCreditQM"), 10);
  // Filling the grid again shows that the quantity comes back from the table and not from the cell
  // typed into. The row number still holds, since the save does not change which accounts are
  // listed.
  ASSERT_TRUE(FillSheet(quantity, SheetKind::Quantity));
  EXPECT_EQ(quantity.Text(goods, QuantityCol::QtyOpening), QStringLiteral("10.00"));
}

TEST_P(OpeningSheetsTest, AnExportCopyLeavesTheCumulativeColumnsOutOnlyForAJanuaryStart) {
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('1001', %1, 7)")
            .arg(Period())});
  GridModel grid, copy;
  ASSERT_TRUE(FillSheet(grid, SheetKind::Amount, "RMB"));
  CopyForExport(grid, copy, SheetKind::Amount, January());
  // The source grid keeps 8 columns in January as well, where two are merely hidden. The copy
  // really lacks them, so the opening moves from column 7 to column 5.
  EXPECT_EQ(grid.ColumnCount(), 8);
  EXPECT_EQ(copy.ColumnCount(), January() ? 6 : 8);
  EXPECT_EQ(copy.HeaderText(1, January() ? 5 : 7), QStringLiteral("期初余额"));
  EXPECT_EQ(copy.Text(1, January() ? 5 : 7), QStringLiteral("7.00"));
}

// The name generator turns the period into the test suffix, so a failure reads April or January
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Starts, OpeningSheetsTest, ::testing::Values(Start{"2009-04-01", 3}, Start{"2009-01-01", 0}),
                         [](const auto& info) { return info.param.period == 0 ? "January" : "April"; });

}  // namespace
