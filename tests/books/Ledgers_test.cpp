/*
 * Builds month ledgers and day journals over a small set of books and compares them with figures
 * reached by other routes: stored balances read by plain SQL, the trial balance, or sums written
 * out by hand. The database cases add vouchers to the fixture's own where needed, and close months
 * where stored closings or total rows are wanted, before they ask for a ledger. Balances are
 * brought to one sign, debit minus credit, so that the sources can be compared. The other cases
 * cover the row a ledger opens on, row heights, the account range and the refusals of the query
 * dialog.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "books/DayJournal.h"
#include "books/DetailLedger.h"
#include "books/LedgerQueries.h"
#include "books/LedgerSource.h"
#include "books/TrialBalance.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "report/GridModel.h"
#include "support/BooksFixture.h"
#include "support/ScriptedPrompter.h"
#include "transfers/ModAmount.h"

using namespace Books;

namespace {

// Both months are inclusive. The selected date matters to the cases that check a journal's
// Position; the others leave it at the first of January.
LedgerRequest Request(const QString& code, int first, int last, const QDate& selected = QDate(2009, 1, 1)) {
  LedgerRequest r;
  r.Code = code;
  r.startMonth = first;
  r.EndMonth = last;
  r.SelectedDate = selected;
  return r;
}

// The code alone decides the builder: cash and bank codes get a day journal, all others a month
// detail. A failed build is recorded as a test failure, but an empty ledger still comes back, so a
// caller that indexes Rows should first assert that they are there.
DetailLedger Build(const LedgerRequest& request) {
  const auto ledger = IsCashOrBankCode(request.Code) ? BuildDayJournal(request) : BuildMonthDetail(request);
  EXPECT_TRUE(ledger.has_value()) << request.Code.toStdString();
  return ledger.value_or(DetailLedger{});
}

// TBL_Rest's debit-minus-credit pairs of one account: QM and BQ by period.
struct StoredRest {
  // Debit positive, so an account with a credit balance of 1500 stands here as -1500.
  std::map<int, double> ClosingNet;
  // Debit first, credit second. The sides stay apart because the total rows show each of them, and
  // a net figure could hide two wrong sides that differ by the same amount.
  std::map<int, std::pair<double, double>> Movement;
};

// Reads the table directly rather than through the ledger code, so the expected figures do not
// depend on what is being tested. Periods without a row are absent from the maps, and the callers'
// at() then throws instead of comparing with zero.
StoredRest Stored(const QString& code) {
  StoredRest s;
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT RST_Range, RST_DebitAmountQM - RST_CreditAmountQM, RST_DebitAmountBQ, RST_CreditAmountBQ "
                     "FROM TBL_Rest WHERE RST_AccId = ?"),
      {code});
  for (int i = 0; rs && i < rs->RecordCount(); ++i) {
    s.ClosingNet[rs->Value(i, 0).ToInt()] = rs->Value(i, 1).ToDouble();
    s.Movement[rs->Value(i, 0).ToInt()] = {rs->Value(i, 2).ToDouble(), rs->Value(i, 3).ToDouble()};
  }
  return s;
}

// Turns a shown balance back into debit minus credit: 1500 on the 贷 side becomes -1500, and a
// balance without an amount counts as 0.
double Signed(const ShownBalance& b) {
  if (!b.Amount) return 0;
  return b.Direction == QStringLiteral("贷") ? -*b.Amount : *b.Amount;
}

class LedgerTest : public BooksFixture {};

}  // namespace

// Months 1-2 closed, 3 open: every leaf's ledger ends at its TBL_Rest closing, each month's totals
// are the stored movement, and the year totals run from the opening row, whatever the first month.
TEST_F(LedgerTest, LedgersTieOutToClosedRowsAndTrialBalance) {
  // Each line reads code:debit:credit. This March voucher moves 100201 and 5101 after the last
  // closed month, so for these two a ledger that stopped at February's closing would miss the
  // trial balance by 70.
  Voucher(20, QStringLiteral("2009-03-20"), 2, {QStringLiteral("100201:70:0"), QStringLiteral("5101:0:70")});
  // Has to come before Stored is called, since period 2 has no closing to read until the month is
  // closed.
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  TrialBalanceQuery tb;
  tb.stDate = QDate(2009, 3, 1);
  tb.EndDate = QDate(2009, 3, 31);
  tb.ACCJC = 3;
  tb.Display = false;
  const auto trial = ComputeTrialBalance(tb);
  ASSERT_TRUE(trial.has_value());
  std::map<QString, double> trialClosing;
  // The same sign as StoredRest::ClosingNet and DetailLedger::Closing, so credit accounts need no
  // special case below.
  for (const BookRow& row : trial->Rows) trialClosing[row.Code] = row.Values.Closing.Debit - row.Values.Closing.Credit;

  for (const QString code : {"1001", "100201", "100202", "1131", "212101", "212102", "3101", "5101", "5501"}) {
    SCOPED_TRACE(code.toStdString());
    const StoredRest rest = Stored(code);
    // Starting at month 2 puts January into the opening row alone; the closing and the year totals
    // must come out as they do from month 1.
    for (const int first : {1, 2}) {
      const DetailLedger ledger = Build(Request(code, first, 2));
      ASSERT_FALSE(ledger.Rows.empty());
      EXPECT_NEAR(Signed(ledger.Rows.back().Balance), rest.ClosingNet.at(2), 1e-6) << "from " << first;
      // The line above compares the number within a tolerance; this one compares the shown form,
      // so direction and amount must both match what the stored closing would show.
      EXPECT_EQ(ledger.Rows.back().Balance, Ledger::Shown(rest.ClosingNet.at(2)));
      for (size_t i = 0; i < ledger.Rows.size(); ++i) {
        const DetailRow& row = ledger.Rows[i];
        // Dates are yyyy-MM-dd text: position 5, length 2 of "2009-02-28" gives "02", month 2.
        const int month = row.Date.mid(5, 2).toInt();
        // A side left blank in the row counts as 0, while the stored movement must exist for the
        // month.
        if (row.Kind == LedgerRowKind::PeriodTotal) {
          EXPECT_NEAR(row.Debit.value_or(0), rest.Movement.at(month).first, 1e-6);
          EXPECT_NEAR(row.Credit.value_or(0), rest.Movement.at(month).second, 1e-6);
        }
        if (row.Kind == LedgerRowKind::YearTotal) {
          double debit = 0, credit = 0;
          // Sums each stored period up to the row's month, period 0 included, even when the ledger
          // itself starts later. For February that is periods 0, 1 and 2.
          for (const auto& [range, pair] : rest.Movement)
            if (range <= month) debit += pair.first, credit += pair.second;
          EXPECT_NEAR(row.Debit.value_or(0), debit, 1e-6) << "from " << first << " month " << month;
          EXPECT_NEAR(row.Credit.value_or(0), credit, 1e-6);
          // The year total stands directly under its month's total, with nothing between them.
          EXPECT_EQ(ledger.Rows[i - 1].Kind, LedgerRowKind::PeriodTotal);
        }
      }
    }
    // Into the open month: the trial balance's closing on its last day, and no totals for March.
    const DetailLedger open = Build(Request(code, 1, 3));
    EXPECT_NEAR(open.Closing, trialClosing.at(code), 1e-6);
    for (const DetailRow& row : open.Rows)
      EXPECT_FALSE(row.Kind == LedgerRowKind::PeriodTotal && row.Date.startsWith(QStringLiteral("2009-03")));
  }
}

// Lines in date, voucher and line order, also where voucher ids do not follow the dates.
TEST_F(LedgerTest, LinesRunByDateThenVoucherThenLine) {
  // The ids run against the dates on purpose: 40 falls in January, 41 shares its day with the
  // fixture's voucher 3, and 12 comes two days before voucher 7. Ordering by id alone would give
  // 3, 7, 12, 40, 41.
  Voucher(40, QStringLiteral("2009-01-03"), 2, {QStringLiteral("5501:10:0"), QStringLiteral("1001:0:10")});
  // 5501 appears twice in this voucher, 2 before 1, so the two lines must neither be merged nor be
  // ordered by rising amount.
  Voucher(41, QStringLiteral("2009-02-03"), 2,
          {QStringLiteral("5501:2:0"), QStringLiteral("1001:0:3"), QStringLiteral("5501:1:0")});
  Voucher(12, QStringLiteral("2009-04-01"), 2, {QStringLiteral("5501:5:0"), QStringLiteral("1001:0:5")});
  const DetailLedger ledger = Build(Request(QStringLiteral("5501"), 1, 4));
  std::vector<std::tuple<QString, qint64, double>> lines;
  for (const DetailRow& row : ledger.Rows)
    if (row.Kind == LedgerRowKind::Line) lines.emplace_back(row.Date, row.MasterId, row.Debit.value_or(0));
  const std::vector<std::tuple<QString, qint64, double>> expected{
      {QStringLiteral("2009-01-03"), 40, 10}, {QStringLiteral("2009-02-03"), 3, 300},
      {QStringLiteral("2009-02-03"), 41, 2},  {QStringLiteral("2009-02-03"), 41, 1},
      {QStringLiteral("2009-04-01"), 12, 5},  {QStringLiteral("2009-04-03"), 7, 120.55}};
  EXPECT_EQ(lines, expected);
}

// A month ledger whose first month follows a month with movement still closes each later month
// with its totals (they are matched by period, not by a cursor's place).
TEST_F(LedgerTest, TotalsFoundForALaterFirstMonth) {
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  const DetailLedger ledger = Build(Request(QStringLiteral("5501"), 2, 2));
  std::vector<LedgerRowKind> kinds;
  for (const DetailRow& row : ledger.Rows) kinds.push_back(row.Kind);
  // January's movement must leave no line and no totals of its own, as the ledger starts at
  // February.
  EXPECT_EQ(kinds, (std::vector<LedgerRowKind>{LedgerRowKind::Opening, LedgerRowKind::Line,
                                               LedgerRowKind::PeriodTotal, LedgerRowKind::YearTotal}));
  // A month's total carries the last day of the month, not the date of its last voucher, which
  // here is the 3rd.
  EXPECT_EQ(ledger.Rows[2].Date, QStringLiteral("2009-02-28"));
}

// A month whose sides cancel (a red reversal: debit 80, credit -80) still closes with its totals,
// and a month that did not move counts for the year total as nothing rather than breaking it.
TEST_F(LedgerTest, AMonthWhoseSidesCancelKeepsItsTotalsAndItsYear) {
  // Together the two vouchers bring 212102 a debit of 80 and a credit of -80. The sides add up to
  // 0 although the balance moves by 160, so a check on their sum would take this for no movement.
  Voucher(30, QStringLiteral("2009-02-10"), 2, {QStringLiteral("212102:80:0"), QStringLiteral("100201:0:80")});
  Voucher(31, QStringLiteral("2009-02-11"), 2, {QStringLiteral("212102:0:-80"), QStringLiteral("100201:-80:0")});
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  const StoredRest stored = Stored(QStringLiteral("212102"));
  const DetailLedger ledger = Build(Request(QStringLiteral("212102"), 1, 2));
  double yearDebit = 0;
  for (const auto& [range, moved] : stored.Movement) {
    if (range >= 1 && range <= 2) yearDebit += moved.first;
  }
  bool februaryTotals = false;
  for (const DetailRow& row : ledger.Rows) {
    if (row.Kind == LedgerRowKind::PeriodTotal && row.Date == QStringLiteral("2009-02-28")) februaryTotals = true;
  }
  EXPECT_TRUE(februaryTotals);
  ASSERT_FALSE(ledger.Rows.empty());
  const DetailRow& last = ledger.Rows.back();
  ASSERT_EQ(last.Kind, LedgerRowKind::YearTotal);
  // The tolerance is half a cent, enough for rounding noise but not for a wrong cent.
  EXPECT_NEAR(last.Debit.value_or(0), yearDebit, 0.005);
}

// A day journal closes each day that has lines with a day total and has no month or year totals,
// unlike the month ledger.
TEST_F(LedgerTest, DayJournalOfABankLeaf) {
  // Two vouchers on one day; the second has the account on both sides and three counter lines.
  Voucher(21, QStringLiteral("2009-01-20"), 2,
          {QStringLiteral("1131:10:0"), QStringLiteral("100201:40:0"), QStringLiteral("5101:0:20"),
           QStringLiteral("100201:0:5"), QStringLiteral("212101:0:25")});
  const DetailLedger journal = Build(Request(QStringLiteral("100201"), 1, 2, QDate(2009, 1, 1)));
  ASSERT_TRUE(journal.DayJournal);
  std::vector<std::tuple<LedgerRowKind, QString, double, double, QString>> rows;
  for (const DetailRow& r : journal.Rows)
    rows.emplace_back(r.Kind, r.Date, r.Debit.value_or(0), r.Credit.value_or(0), r.Balance.Direction);
  using K = LedgerRowKind;
  // The total of 01-20 covers both vouchers of the day: debit 1000 + 40 = 1040, credit 5. Days
  // without lines get no total.
  const std::vector<std::tuple<LedgerRowKind, QString, double, double, QString>> expected{
      {K::Opening, "2009-01-01", 0, 0, "借"},   {K::Line, "2009-01-20", 1000, 0, "借"},
      {K::Line, "2009-01-20", 40, 0, "借"},     {K::Line, "2009-01-20", 0, 5, "借"},
      {K::DayTotal, "2009-01-20", 1040, 5, "借"}, {K::Line, "2009-02-25", 0, 500, "借"},
      {K::DayTotal, "2009-02-25", 0, 500, "借"}};
  EXPECT_EQ(rows, expected);
  // The balance runs 5000, 6000, 6040, 6035 and ends at 5535; day totals repeat movement and must
  // not be added to it again.
  EXPECT_NEAR(journal.Closing, 5000 + 1040 - 5 - 500, 1e-9);
  // Counter text: the other side's lines, "code：full name；" without the final "；".
  EXPECT_EQ(journal.Rows[2].Counter, QStringLiteral("5101：主营业务收入 ；100201：银行存款 - 工行 ；212101：应付账款 - 甲 "));
  // This row is the credit line of 5, so its counter text lists the voucher's debit lines, among
  // them the account's own line of 40.
  EXPECT_EQ(journal.Rows[3].Counter, QStringLiteral("1131：应收账款 ；100201：银行存款 - 工行 "));
  EXPECT_EQ(journal.Rows[1].Counter, QStringLiteral("1131：应收账款 "));
  EXPECT_EQ(journal.Rows[3].MasterId, 21);
  // Only a row that stands for a voucher line carries a voucher id; the day total has 0.
  EXPECT_EQ(journal.Rows[4].MasterId, 0);
}

// Positions count from 1. Without the extra voucher of the case above, the journal has five rows:
// the opening, line and total of 01-20, line and total of 02-25. The set's next voucher may belong
// to other accounts, which is how a date between rows can end at 0.
TEST_F(LedgerTest, DayJournalPositionRules) {
  struct Case {
    QDate selected;
    int position;
  } const cases[] = {
      {QDate(2009, 1, 1), 1},    // on the opening row
      {QDate(2009, 1, 20), 2},   // a day with rows: its first row
      {QDate(2009, 1, 10), 2},   // between: the set's next voucher (01-20) has rows here
      {QDate(2009, 1, 21), 0},   // between: the set's next voucher (02-03) has none here
      {QDate(2009, 2, 10), 4},   // between: next voucher of the set is 02-25, which the journal has
      {QDate(2009, 2, 27), 5},   // after the last row: the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.toString(Qt::ISODate).toStdString());
    const DetailLedger journal = Build(Request(QStringLiteral("100201"), 1, 2, c.selected));
    EXPECT_EQ(journal.Position, c.position);
  }
}

// The same rules on plain dates, without a database. A date before the first row gives row 1, one
// after the last gives the last row, and a match gives the first of equal dates: 03-05 stands in
// rows 2 and 3 and gives 2. Between rows the next date decides, and 03-04, which no row has, gives
// 0.
TEST(LedgerPositionTest, Rules) {
  const std::vector<QString> dates{"2009-03-01", "2009-03-05", "2009-03-05", "2009-03-09"};
  struct Case {
    const char* selected;
    const char* next;
    int position;
  } const cases[] = {{"2009-02-01", "2009-03-05", 1}, {"2009-03-05", "", 2}, {"2009-03-02", "2009-03-05", 2},
                     {"2009-03-02", "2009-03-04", 0}, {"2009-04-01", "", 4}, {"2009-03-01", "", 1}};
  for (const Case& c : cases)
    EXPECT_EQ(LedgerPosition(dates, QString::fromUtf8(c.selected), QString::fromUtf8(c.next)), c.position) << c.selected;
  EXPECT_EQ(LedgerPosition({}, QStringLiteral("2009-03-01"), QString()), kNoPosition);
}

// A line is 12 high. The explanation takes a second line at 24 bytes, not after it, and a Chinese
// character counts as two bytes, so 12 of them already need two lines.
TEST(LedgerRowHeightTest, NeverBelowOneLine) {
  EXPECT_EQ(LedgerRowHeight(QString(), QString()), 12);
  EXPECT_EQ(LedgerRowHeight(QString(23, QLatin1Char('x')), QString()), 12);
  EXPECT_EQ(LedgerRowHeight(QString(24, QLatin1Char('x')), QString()), 24);
  EXPECT_EQ(LedgerRowHeight(QStringLiteral("一二三四五六七八九十一二"), QString()), 24);  // 24 bytes
  EXPECT_EQ(LedgerRowHeight(QString(), QString(107, QLatin1Char('x'))), 36);
}

// No month is closed here, so the ledger has no total rows: the opening and the lines of vouchers
// 3 and 7 make three rows. The last balance is 0 + 300 + 120.55 = 420.55.
TEST_F(LedgerTest, MonthLedgerRowsOnAGrid) {
  GridModel grid;
  SetupDetailGrid(grid);
  ASSERT_TRUE(LoadDetailLedger(Request(QStringLiteral("5501"), 1, 4), grid));
  // A month ledger hides column 4, the counter accounts; column 9 holds the voucher id and is
  // hidden too, yet its text can still be read, as below.
  EXPECT_TRUE(grid.IsColumnHidden(4));
  EXPECT_TRUE(grid.IsColumnHidden(9));
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Text(1, 3), QStringLiteral("期初余额"));
  EXPECT_EQ(grid.Text(1, 7), QStringLiteral("平"));
  EXPECT_EQ(grid.Text(3, 5), QStringLiteral("120.55"));
  EXPECT_EQ(grid.Text(3, 8), QStringLiteral("420.55"));
  EXPECT_EQ(grid.Text(3, 9), QStringLiteral("7"));
  EXPECT_EQ(grid.Text(2, 6).trimmed(), QString());
  // A line without explanation keeps one line of height, on screen and in print.
  EXPECT_EQ(grid.RowHeight(2), 12);
}

TEST_F(LedgerTest, PriorBalanceAndVouchers) {
  EXPECT_EQ(ModAmount::GetPriorClosingBalance(QStringLiteral("212101"), 1), 1500);  // credit side, positive
  EXPECT_EQ(ModAmount::GetPriorClosingBalance(QStringLiteral("1001"), 1), 1000);
  EXPECT_EQ(ModAmount::GetPriorClosingBalance(QStringLiteral("5501"), 1), 0);
  EXPECT_TRUE(ModAmount::HasAccountVouchers(QStringLiteral("100202"), 3, 3));    // unposted counts
  EXPECT_FALSE(ModAmount::HasAccountVouchers(QStringLiteral("1002"), 1, 12));    // exact code only
  // 5501 moves in February and April, so a range of March alone finds nothing.
  EXPECT_FALSE(ModAmount::HasAccountVouchers(QStringLiteral("5501"), 3, 3));
}

// A parent code as a bound stands for the leaves under it and is not listed itself. A leaf stays
// when it has a balance brought forward or vouchers in the months asked for.
TEST_F(LedgerTest, AccountRangeKeepsLeavesWithSomethingToShow) {
  // A leaf with a balance of binary noise counts as nothing.
  ASSERT_GT(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) "
                                                "VALUES ('212103', '丙', 2, 2)")), 0);
  ASSERT_GT(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQM) "
                                                "VALUES ('212103', 0, 0.00000001)")), 0);
  EXPECT_EQ(BuildAccountRange("1002", "1002", 1, 1), (QStringList{"100201", "100202"}));
  EXPECT_EQ(BuildAccountRange("212103", "212103", 1, 1), QStringList{});
  // From month 3 the balance brought forward is period 2's closing, which exists once it is closed.
  EXPECT_EQ(BuildAccountRange("2121", "2121", 3, 3), QStringList{});
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  EXPECT_EQ(BuildAccountRange("2121", "2121", 3, 3), (QStringList{"212101", "212102"}));
  EXPECT_EQ(BuildAccountRange("1001", "1131", 3, 3), (QStringList{"1001", "100201", "100202", "1131"}));
  // 5501 has no voucher in March; it stays because of the 300 brought forward from February.
  EXPECT_EQ(BuildAccountRange("5501", "5501", 3, 3), QStringList{"5501"});
  // The upper bound takes in the leaves of 2121, although "212101" sorts after "2121" as text.
  // 212103 is still left out for its negligible balance.
  EXPECT_EQ(BuildAccountRange("1131", "2121", 1, 1), (QStringList{"1131", "212101", "212102"}));
}

// An unknown code is answered with false, for existence and for foreign currency alike.
TEST_F(LedgerTest, AccountQuestions) {
  EXPECT_TRUE(IsExist(QStringLiteral("1002")));
  EXPECT_FALSE(IsExist(QStringLiteral("9999")));
  EXPECT_TRUE(IsLeafAccount(QStringLiteral("100202")));
  EXPECT_FALSE(IsLeafAccount(QStringLiteral("1002")));
  EXPECT_TRUE(IsForeignCurrency(QStringLiteral("100202")));
  EXPECT_FALSE(IsForeignCurrency(QStringLiteral("100201")));
  EXPECT_FALSE(IsForeignCurrency(QStringLiteral("9999")));
  ASSERT_GT(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1131'")), 0);
  EXPECT_TRUE(IsQuantity(QStringLiteral("1131")));
  EXPECT_FALSE(IsQuantity(QStringLiteral("5501")));
}

// The check gives the first refusal that applies, or nothing when the choice may go ahead. Detail
// mode takes a parent such as 1002, while currency mode insists on a leaf and says so before it
// looks at the currency.
TEST_F(LedgerTest, ConfirmChecksAndTheirMessages) {
  // The accepted quantity case at the end of the table relies on this flag; 5501, left as it is,
  // gives the refused one.
  ASSERT_GT(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1131'")), 0);
  const QString missing = QStringLiteral("该科目代码不存在，请选择会计科目。");
  struct Case {
    LedgerMode mode;
    const char* code;
    const char* codeTo;
    int start, end;
    std::optional<LedgerRefusal> refusal;
  } const cases[] = {
      {LedgerMode::Detail, "", "", 1, 1, LedgerRefusal{QStringLiteral("请选择会计科目。"), LedgerFocus::Code}},
      {LedgerMode::Detail, "9999", "", 1, 1, LedgerRefusal{missing, LedgerFocus::Code, true, true}},
      {LedgerMode::Currency, "9999", "", 1, 1, LedgerRefusal{missing, LedgerFocus::Code, true, false}},
      {LedgerMode::Detail, "1001", "9999", 1, 1, LedgerRefusal{missing, LedgerFocus::CodeTo, false, true}},
      {LedgerMode::Currency, "1002", "", 1, 1, LedgerRefusal{QStringLiteral("请选择最底层科目。"), LedgerFocus::Code}},
      {LedgerMode::Detail, "1002", "", 5, 3,
       LedgerRefusal{QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。")}},
      {LedgerMode::Currency, "100201", "", 1, 1,
       LedgerRefusal{QStringLiteral("该科目不是外币科目，请选择外币科目。"), LedgerFocus::Code}},
      {LedgerMode::Quantity, "5501", "", 1, 1,
       LedgerRefusal{QStringLiteral("该科目不是数量核算科目，请选择数量核算科目。"), LedgerFocus::Code}},
      {LedgerMode::Detail, "1002", "", 3, 3, std::nullopt},
      {LedgerMode::Detail, "", "1002", 3, 3, std::nullopt},
      {LedgerMode::Currency, "100202", "", 3, 3, std::nullopt},
      {LedgerMode::Quantity, "1131", "", 3, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.codeTo);
    // A fresh choice for each case and not a const one, because the check may write to it, as the
    // last case shows.
    LedgerChoice choice{c.mode, QString::fromUtf8(c.code), QString::fromUtf8(c.codeTo), c.start, c.end};
    EXPECT_EQ(CheckLedgerChoice(choice), c.refusal);
  }
  LedgerChoice onlyLast{LedgerMode::Detail, QString(), QStringLiteral("1002"), 1, 1};
  EXPECT_FALSE(CheckLedgerChoice(onlyLast));
  // With only the last code given, the check moves it into Code, so whoever reads the choice
  // afterwards finds the account there.
  EXPECT_EQ(onlyLast.Code, QStringLiteral("1002"));
}
