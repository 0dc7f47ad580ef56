// What the books show: hidden rows, shading, totals (also with a currency whose parent is of
// another currency), the ledger's hide rule over the whole range, open periods in the ledger, and
// the agreement with hledger's own sums.

#include <gtest/gtest.h>

#include <QFile>

#include "books/BalanceTable.h"
#include "books/BookQueries.h"
#include "books/GeneralLedger.h"
#include "books/TrialBalance.h"
#include "data/ProgramFolder.h"
#include "report/GridModel.h"
#include "support/BooksFixture.h"
#include "vouchers/HledgerCheck.h"

namespace {

class BookRowsTest : public BooksFixture {};

TEST_F(BookRowsTest, TheBalanceTableGridListsShadesAndTotals) {
  CloseThrough(2);
  // 5501 has no opening and no movement in January: hidden, and the rows after it move up.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) VALUES ('1501', '固定资产', 1, 1)")),
            1);
  Books::BalanceTableQuery q;
  q.startMonth = 1;
  q.EndMonth = 1;
  q.ACCJC = 2;
  GridModel grid;
  Books::SetupBalanceTableGrid(grid);
  ASSERT_TRUE(Books::LoadBalanceTable(q, grid));
  QStringList codes;
  for (int r = 1; r <= grid.RowCount(); ++r) codes << grid.Text(r, 1);
  EXPECT_EQ(codes, (QStringList{"1001", "1002", "100201", "100202", "1131", "2121", "212101", "212102", "3101",
                                "5101", ""}));
  EXPECT_EQ(grid.Text(3, 2), QStringLiteral("    工行"));
  EXPECT_EQ(grid.Text(11, 2), QStringLiteral("合计"));
  EXPECT_EQ(grid.Style(2, 1).backColor, Grid::MakeRgb(192, 255, 192));
  EXPECT_FALSE(grid.Style(3, 1).hasBackColor);
  EXPECT_EQ(grid.Style(11, 8).backColor, Grid::MakeRgb(255, 255, 192));
  EXPECT_TRUE(grid.Style(5, 5).locked);
  // Totals of the level-1 rows: opening 11000 each side, January's movement 1200 each side.
  EXPECT_EQ(grid.Text(11, 3), QStringLiteral("11,000.00"));
  EXPECT_EQ(grid.Text(11, 4), QStringLiteral("11,000.00"));
  EXPECT_EQ(grid.Text(11, 5), QStringLiteral("1,200.00"));
  // A zero figure is one blank text cell.
  EXPECT_EQ(grid.CellTypeOf(1, 4), Grid::CellType::Edit);
  EXPECT_EQ(grid.RawText(1, 4), QStringLiteral(" "));
  EXPECT_EQ(grid.HeaderText(2, 3), QStringLiteral("本位币借方"));
}

// With a currency only its accounts are listed; the totals row sums the listed rows that have no
// listed row above them, so a dollar child under a yuan parent is counted and not left blank.
TEST_F(BookRowsTest, ACurrencyTotalsRowSumsTheListedRows) {
  Books::BalanceTableQuery q;
  q.startMonth = 1;
  q.EndMonth = 3;
  q.ACCJC = 3;
  q.Display = false;
  q.BaseMoney = QStringLiteral("usd");
  const auto book = Books::ComputeBalanceTable(q);
  ASSERT_TRUE(book.has_value());
  ASSERT_EQ(book->Rows.size(), 1u);
  EXPECT_EQ(book->Rows[0].Code, QStringLiteral("100202"));
  EXPECT_NEAR(book->Totals.Opening.Debit, 2000, 0.005);
  EXPECT_NEAR(book->Totals.Movement.Debit, 800, 0.005);
  EXPECT_NEAR(book->Totals.Closing.Debit, 2800, 0.005);
}

// Hidden only when the range opening, every movement and every closing are zero; an account with
// movement in a later period only, or with a balance and no movement, is listed.
TEST_F(BookRowsTest, TheLedgerHidesOnlyAccountsWithNothingInTheRange) {
  CloseThrough(2);
  Books::GeneralLedgerQuery q;
  q.ACCJC = 1;
  q.startMonth = 2;
  q.EndMonth = 4;
  const auto book = Books::ComputeGeneralLedger(q);
  ASSERT_TRUE(book.has_value());
  QStringList codes;
  for (const auto& a : book->Accounts) codes << a.Code;
  // 3101 has a balance and moves only in April; 5501 moves in February and April.
  EXPECT_EQ(codes, (QStringList{"1001", "1002", "1131", "2121", "3101", "5101", "5501"}));
  q.AccCode = QStringLiteral("1002");
  q.ACCJC = 2;
  q.Display = false;
  const auto bank = Books::ComputeGeneralLedger(q);
  ASSERT_TRUE(bank.has_value());
  codes.clear();
  for (const auto& a : bank->Accounts) codes << a.Code;
  EXPECT_EQ(codes, (QStringList{"1002", "100201", "100202"}));
}

// Nothing closed: the ledger reads every period provisionally instead of failing, and the grid
// has an opening row and two rows per period for each account.
TEST_F(BookRowsTest, TheLedgerReadsOpenPeriodsWhenNothingIsClosed) {
  Books::GeneralLedgerQuery q;
  q.ACCJC = 1;
  q.startMonth = 1;
  q.EndMonth = 2;
  q.AccCode = QStringLiteral("1001");
  GridModel grid;
  Books::SetupGeneralLedgerGrid(grid);
  ASSERT_TRUE(Books::LoadGeneralLedger(q, grid));
  ASSERT_EQ(grid.RowCount(), 5);
  const QStringList expected[] = {
      {"1001", "现金", "2009.1", "年初余额", " ", " ", "借", "1,000.00"},
      {"", "", "2009.1", "本期合计", "200.00", " ", "借", "1,200.00"},
      {"", "", "2009.1", "本年累计", "200.00", " ", "借", "1,200.00"},
      {"", "", "2009.2", "本期合计", " ", "300.00", "借", "900.00"},
      {"", "", "2009.2", "本年累计", "200.00", "300.00", "借", "900.00"},
  };
  for (int r = 1; r <= 5; ++r) {
    QStringList row;
    for (int c = 1; c <= 8; ++c) row << grid.Text(r, c);
    EXPECT_EQ(row, expected[r - 1]) << "row " << r;
  }
  EXPECT_EQ(grid.Style(1, 4).backColor, Grid::MakeRgb(192, 255, 192));
  EXPECT_EQ(Books::BalanceDirection(-5e-8), QStringLiteral("平"));
  EXPECT_EQ(Books::BalanceDirection(-500), QStringLiteral("贷"));
}

TEST_F(BookRowsTest, AFailedLoadTellsTheUserAndLeavesTheGridDrawing) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP TABLE TBL_Rest")), 0);
  GridModel grid;
  Books::SetupBalanceTableGrid(grid);
  grid.SetRedraw(false);
  Books::BalanceTableQuery q;
  EXPECT_FALSE(Books::LoadBalanceTable(q, grid));
  EXPECT_TRUE(grid.Redraw());
  EXPECT_EQ(grid.RowCount(), 0);
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("科目余额表程序发生内部错误！"));
}

// hledger's balance of the exported year equals the trial balance's closing of every leaf.
TEST_F(BookRowsTest, HledgerFindsEveryClosingOfTheTrialBalance) {
  if (!HledgerCheck::Available()) GTEST_SKIP() << "hledger is not installed";
  CloseThrough(2);
  const QString journal = PathOf(QStringLiteral("books.journal"));
  QString why;
  ASSERT_TRUE(ModJournalExport::ExportOpenYear(journal, &why)) << why.toStdString();
  const auto theirs = HledgerCheck::Balances(journal, {QStringLiteral("--cost")},
                                             HledgerCheck::ValueOf(QStringLiteral("SELECT AWI_BWBCode FROM TBL_AccountWrapInfo")),
                                             &why);
  ASSERT_TRUE(theirs.has_value()) << why.toStdString();
  Books::TrialBalanceQuery q;
  q.stDate = QDate(2009, 1, 1);
  q.EndDate = QDate(2009, 12, 31);
  q.ACCJC = 3;
  q.Display = false;
  const auto book = Books::ComputeTrialBalance(q);
  ASSERT_TRUE(book.has_value());
  for (const auto& row : book->Rows) {
    if (row.Code == QLatin1String("1002") || row.Code == QLatin1String("2121")) continue;  // parents
    const double ours = row.Values.Closing.Debit - row.Values.Closing.Credit;
    const double hledger = theirs->contains(row.Code) ? theirs->at(row.Code) : 0.0;
    EXPECT_NEAR(hledger, ours, 0.005) << row.Code.toStdString();
  }
}

}  // namespace
