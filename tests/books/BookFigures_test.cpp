// The three books tie out: the trial balance to the vouchers and the stored balances, each book to
// the others for closed, open and mixed ranges, and the grouped computation to the per-account
// queries the books were first described with.

#include <gtest/gtest.h>

#include <QHash>
#include <functional>
#include <memory>

#include "books/BalanceTable.h"
#include "books/GeneralLedger.h"
#include "books/TrialBalance.h"
#include "data/DbConnection.h"
#include "data/OtherProgram.h"
#include "data/Recordset.h"
#include "support/BooksFixture.h"

namespace {

using Books::BookRow;
using Books::SummaryBook;

constexpr double kCent = 0.005;

Books::TrialBalanceQuery Trial(const QDate& from, const QDate& to, int level = 3) {
  Books::TrialBalanceQuery q;
  q.stDate = from;
  q.EndDate = to;
  q.ACCJC = level;
  q.Display = false;
  return q;
}

Books::BalanceTableQuery Table(int first, int last, int level = 3) {
  Books::BalanceTableQuery q;
  q.startMonth = first;
  q.EndMonth = last;
  q.ACCJC = level;
  q.Display = false;
  return q;
}

QDate MonthEnd(int month) { return QDate(2009, month, 1).addMonths(1).addDays(-1); }

double Net(const PeriodRows::Pair& p) { return p.Debit - p.Credit; }

void ExpectSameRows(const SummaryBook& a, const SummaryBook& b, const std::string& what) {
  ASSERT_EQ(a.Rows.size(), b.Rows.size()) << what;
  for (size_t i = 0; i < a.Rows.size(); ++i) {
    const BookRow& x = a.Rows[i];
    const BookRow& y = b.Rows[i];
    ASSERT_EQ(x.Code, y.Code) << what;
    const std::string at = what + " " + x.Code.toStdString();
    EXPECT_NEAR(Net(x.Values.Opening), Net(y.Values.Opening), kCent) << at << " opening";
    EXPECT_NEAR(x.Values.Movement.Debit, y.Values.Movement.Debit, kCent) << at << " movement debit";
    EXPECT_NEAR(x.Values.Movement.Credit, y.Values.Movement.Credit, kCent) << at << " movement credit";
    EXPECT_NEAR(x.Values.Closing.Debit, y.Values.Closing.Debit, kCent) << at << " closing debit";
    EXPECT_NEAR(x.Values.Closing.Credit, y.Values.Closing.Credit, kCent) << at << " closing credit";
  }
}

class BookFiguresTest : public BooksFixture {};

// From the start to the end of April with January and February closed: every level-1 movement is
// the plain sum of its lines, every row closes as it opens plus its movement, and the totals
// balance pair by pair.
TEST_F(BookFiguresTest, TheTrialBalanceTiesOutToTheVouchersAndBalances) {
  CloseThrough(2);
  const auto book = Books::ComputeTrialBalance(Trial(QDate(2009, 1, 1), MonthEnd(4)));
  ASSERT_TRUE(book.has_value());
  ASSERT_EQ(book->Rows.size(), static_cast<size_t>(Codes(3).size()));
  for (const BookRow& row : book->Rows) {
    const std::string code = row.Code.toStdString();
    if (row.Level == 1) {
      const auto [debit, credit] = LineSums(row.Code, QDate(2009, 1, 1), MonthEnd(4));
      EXPECT_NEAR(row.Values.Movement.Debit, debit, kCent) << code;
      EXPECT_NEAR(row.Values.Movement.Credit, credit, kCent) << code;
    }
    EXPECT_NEAR(Net(row.Values.Opening), OpeningNet(row.Code), kCent) << code;
    EXPECT_NEAR(Net(row.Values.Opening) + Net(row.Values.Movement), Net(row.Values.Closing), kCent) << code;
  }
  const Books::Figures& t = book->Totals;
  EXPECT_NEAR(t.Opening.Debit, t.Opening.Credit, kCent);
  EXPECT_NEAR(t.Movement.Debit, t.Movement.Credit, kCent);
  EXPECT_NEAR(t.Closing.Debit, t.Closing.Credit, kCent);
  EXPECT_NEAR(t.Opening.Debit, 11000, kCent);
  EXPECT_NEAR(t.Movement.Debit, 3470.65, kCent);
}

// A start inside April while March is open: the opening is the last closing (February's) plus
// every voucher after it up to the day before the start, whatever month it lies in.
TEST_F(BookFiguresTest, AStartAfterAnOpenMonthOpensWithEveryVoucherBeforeIt) {
  CloseThrough(2);
  const QDate start(2009, 4, 10);
  const auto book = Books::ComputeTrialBalance(Trial(start, MonthEnd(4)));
  ASSERT_TRUE(book.has_value());
  for (const BookRow& row : book->Rows) {
    const auto [debit, credit] = LineSums(row.Code, QDate(2009, 1, 1), start.addDays(-1));
    const double expected = OpeningNet(row.Code) + debit - credit;
    EXPECT_NEAR(Net(row.Values.Opening), expected, kCent) << row.Code.toStdString();
    const double onSide = NormalSide(row.Code) == 1 ? expected : -expected;
    const std::optional<double> opening = Books::GetQCYE(start, row.Code, NormalSide(row.Code), 3);
    ASSERT_TRUE(opening.has_value()) << row.Code.toStdString();
    EXPECT_NEAR(*opening, onSide, kCent) << row.Code.toStdString();
  }
  // The vouchers of the 10th are movement, not opening.
  const auto cash = std::find_if(book->Rows.begin(), book->Rows.end(), [](const BookRow& r) { return r.Code == "1001"; });
  ASSERT_NE(cash, book->Rows.end());
  EXPECT_NEAR(cash->Values.Opening.Debit, 1000 + 200 - 300 - 120.55, kCent);
  EXPECT_NEAR(cash->Values.Movement.Debit, 50, kCent);
}

// With nothing closed at all, a start in March still opens with January's and February's vouchers.
TEST_F(BookFiguresTest, NothingClosedStillOpensWithTheVouchersBeforeTheStart) {
  const auto book = Books::ComputeTrialBalance(Trial(QDate(2009, 3, 1), MonthEnd(3), 1));
  ASSERT_TRUE(book.has_value());
  for (const BookRow& row : book->Rows) {
    const auto [debit, credit] = LineSums(row.Code, QDate(2009, 1, 1), QDate(2009, 2, 28));
    EXPECT_NEAR(Net(row.Values.Opening), OpeningNet(row.Code) + debit - credit, kCent) << row.Code.toStdString();
  }
}

// The status filter reaches the vouchers after the last close only; closed months count as stored.
TEST_F(BookFiguresTest, TheStatusFilterLeavesClosedMonthsAsStored) {
  CloseThrough(2);
  auto q = Trial(QDate(2009, 3, 1), MonthEnd(4), 1);
  const struct {
    int status;
    double income;  // 5101 movement credit in March and April
  } cases[] = {{3, 1200}, {0, 800}, {1, 400}, {2, 0}};
  for (const auto& c : cases) {
    q.BillStatus = c.status;
    const auto book = Books::ComputeTrialBalance(q);
    ASSERT_TRUE(book.has_value());
    const auto income = std::find_if(book->Rows.begin(), book->Rows.end(), [](const BookRow& r) { return r.Code == "5101"; });
    ASSERT_NE(income, book->Rows.end());
    EXPECT_NEAR(income->Values.Movement.Credit, c.income, kCent) << "status " << c.status;
    EXPECT_NEAR(income->Values.Opening.Credit, 200, kCent) << "status " << c.status;
  }
}

// Ranges that take whole closed months from their stored rows and their other days from the
// lines: wherever they start and end, the movement is the sum of the range's lines and the opening
// the opening position plus every line before the start.
TEST_F(BookFiguresTest, RangesOverClosedAndOpenMonthsTieOutToTheLines) {
  Voucher(10, QStringLiteral("2009-01-31"), 2, {QStringLiteral("212102:40:0"), QStringLiteral("1001:0:40")});
  Voucher(11, QStringLiteral("2009-02-01"), 2, {QStringLiteral("5501:15.5:0"), QStringLiteral("100201:0:15.5")});
  CloseThrough(2);
  const struct {
    QDate from, to;
  } ranges[] = {
      {QDate(2009, 1, 1), MonthEnd(2)},             // closed months only
      {QDate(2009, 1, 1), MonthEnd(4)},             // closed months, then open ones
      {QDate(2009, 1, 10), MonthEnd(4)},            // a part of a closed month first
      {QDate(2009, 1, 1), QDate(2009, 2, 10)},      // a part of a closed month last
      {QDate(2009, 1, 20), QDate(2009, 2, 1)},      // parts of two closed months, none whole
      {QDate(2009, 2, 1), QDate(2009, 3, 20)},      // a whole closed month between two parts
      {QDate(2009, 2, 25), QDate(2009, 2, 25)},     // one day of a closed month
      {QDate(2009, 3, 1), MonthEnd(4)},             // open months only
  };
  for (const auto& r : ranges) {
    const std::string what = r.from.toString(Qt::ISODate).toStdString() + ".." + r.to.toString(Qt::ISODate).toStdString();
    const auto book = Books::ComputeTrialBalance(Trial(r.from, r.to));
    ASSERT_TRUE(book.has_value()) << what;
    for (const BookRow& row : book->Rows) {
      const std::string at = what + " " + row.Code.toStdString();
      const auto [debit, credit] = LineSums(row.Code, r.from, r.to);
      EXPECT_NEAR(row.Values.Movement.Debit, debit, kCent) << at;
      EXPECT_NEAR(row.Values.Movement.Credit, credit, kCent) << at;
      const auto before = LineSums(row.Code, QDate(2009, 1, 1), r.from.addDays(-1));
      EXPECT_NEAR(Net(row.Values.Opening), OpeningNet(row.Code) + before.first - before.second, kCent) << at;
    }
  }
}

// A closed month's figures are its stored rows, as the close left them: a line changed behind the
// program's back afterwards shows in no range that holds the month whole.
TEST_F(BookFiguresTest, AClosedMonthIsReadFromItsStoredRows) {
  CloseThrough(2);
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_DebitAmount = 999 "
                                                "WHERE DTL_AccountCode = '5501' AND DTL_MasterId = 3")),
            1);
  const auto stored = Database::GetValue(
      QStringLiteral("SELECT RST_DebitAmountBQ FROM TBL_Rest WHERE RST_AccId = '5501' AND RST_Range = 2"));
  ASSERT_TRUE(stored.has_value());
  for (const int status : {3, 2}) {
    auto q = Trial(QDate(2009, 1, 1), MonthEnd(2), 1);
    q.BillStatus = status;
    const auto book = Books::ComputeTrialBalance(q);
    ASSERT_TRUE(book.has_value());
    const auto expense = std::find_if(book->Rows.begin(), book->Rows.end(), [](const BookRow& r) { return r.Code == "5501"; });
    ASSERT_NE(expense, book->Rows.end());
    EXPECT_NEAR(expense->Values.Movement.Debit, stored->ToDouble(), kCent) << "status " << status;
    EXPECT_NEAR(expense->Values.Movement.Debit, 300, kCent) << "status " << status;
  }
}

// The balance table of periods a..b is the trial balance from the 1st of a to the end of b, for
// closed, mixed and open ranges; each general-ledger period is the balance table of that period.
TEST_F(BookFiguresTest, TheBooksAgreeWithEachOther) {
  CloseThrough(2);
  const std::pair<int, int> ranges[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {1, 4}, {3, 4}, {4, 4}};
  for (const auto& [a, b] : ranges) {
    const std::string what = "periods " + std::to_string(a) + ".." + std::to_string(b);
    const auto table = Books::ComputeBalanceTable(Table(a, b));
    const auto trial = Books::ComputeTrialBalance(Trial(QDate(2009, a, 1), MonthEnd(b)));
    ASSERT_TRUE(table && trial) << what;
    ExpectSameRows(*table, *trial, what);
  }

  Books::GeneralLedgerQuery g;
  g.ACCJC = 3;
  g.startMonth = 1;
  g.EndMonth = 4;
  g.Display = false;
  const auto ledger = Books::ComputeGeneralLedger(g);
  ASSERT_TRUE(ledger.has_value());
  ASSERT_EQ(ledger->Accounts.size(), static_cast<size_t>(Codes(3).size()));
  for (int p = 1; p <= 4; ++p) {
    const auto table = Books::ComputeBalanceTable(Table(p, p));
    ASSERT_TRUE(table.has_value());
    QHash<QString, const BookRow*> byCode;
    for (const BookRow& r : table->Rows) byCode.insert(r.Code, &r);
    PeriodRows::Pair year;
    for (const Books::LedgerAccount& a : ledger->Accounts) {
      const BookRow* row = byCode.value(a.Code);
      ASSERT_NE(row, nullptr);
      const Books::LedgerPeriod& period = a.Periods[static_cast<size_t>(p - 1)];
      const std::string at = a.Code.toStdString() + " period " + std::to_string(p);
      EXPECT_EQ(period.Range, p);
      EXPECT_NEAR(period.Movement.Debit, row->Values.Movement.Debit, kCent) << at;
      EXPECT_NEAR(period.Movement.Credit, row->Values.Movement.Credit, kCent) << at;
      EXPECT_NEAR(period.Balance, Net(row->Values.Closing), kCent) << at;
      if (p == 1) {
        EXPECT_NEAR(a.Opening, Net(row->Values.Opening), kCent) << at;
      }
      const auto [debit, credit] = LineSums(a.Code, QDate(2009, 1, 1), MonthEnd(p));
      EXPECT_NEAR(period.YearToDate.Debit, debit, kCent) << at;
      EXPECT_NEAR(period.YearToDate.Credit, credit, kCent) << at;
    }
  }
}

// On the provisional road the table only reads: the open periods are worked out in memory, the
// provisional table is left as it was, and the table shows the same figures on a set opened
// read-only and while another copy of the program holds the file's write lock. It used to empty
// that table and fill it with the open periods' rows, so such a load failed (and two copies'
// tables emptied each other's rows).
TEST_F(BookFiguresTest, TheProvisionalRoadWritesNothing) {
  CloseThrough(2);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_RestTemp (RST_AccId, RST_Range) VALUES ('9999', 7)")), 1);
  const auto reference = Books::ComputeBalanceTable(Table(2, 4));
  ASSERT_TRUE(reference.has_value());
  const QString path = Database::Connection().Path();
  const struct {
    const char* what;
    std::function<std::function<void()>()> hold;  // starts the hold and gives its end
  } cases[] = {
      {"read-only",
       [] {
         EXPECT_GE(Database::ExecuteSql(QStringLiteral("PRAGMA query_only = 1")), 0);
         return [] { EXPECT_GE(Database::ExecuteSql(QStringLiteral("PRAGMA query_only = 0")), 0); };
       }},
      {"another copy writing",
       [&path] {
         auto other = std::make_shared<DbConnection>();
         OtherProgram::StandIn(*other);
         EXPECT_TRUE(other->Open(path) && other->Begin());
         return [other] { other->Rollback(); };
       }},
  };
  for (const auto& c : cases) {
    const auto end = c.hold();
    const auto table = Books::ComputeBalanceTable(Table(2, 4));
    end();
    EXPECT_TRUE(table.has_value()) << c.what;
    if (table) ExpectSameRows(*table, *reference, c.what);
  }
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT RST_AccId, RST_Range FROM TBL_RestTemp"));
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->RecordCount(), 1);
  EXPECT_EQ(rows->Value(0, 0).ToString(), QStringLiteral("9999"));
}

// The grouped computation gives what one query per account gives, as the books were first
// described: the trial balance's opening from the month before the start plus the start month's
// vouchers, its movement by code prefix; the closed balance table's four derived tables.
TEST_F(BookFiguresTest, GroupedQueriesGiveThePerAccountResults) {
  CloseThrough(2);
  const QDate start(2009, 3, 10);
  const QDate end(2009, 4, 20);
  const auto trial = Books::ComputeTrialBalance(Trial(start, end));
  ASSERT_TRUE(trial.has_value());
  for (const BookRow& row : trial->Rows) {
    const std::string code = row.Code.toStdString();
    const auto closing = Database::GetRecordset(
        QStringLiteral("SELECT ifnull(RST_DebitAmountQM, 0), ifnull(RST_CreditAmountQM, 0) FROM TBL_Rest "
                       "WHERE RST_Range = 2 AND RST_AccId = ?"),
        {row.Code});
    ASSERT_TRUE(closing && closing->RecordCount() == 1) << code;
    const auto before = LineSums(row.Code, QDate(2009, 3, 1), start.addDays(-1));
    const double opening = closing->Value(0, 0).ToDouble() - closing->Value(0, 1).ToDouble() + before.first - before.second;
    EXPECT_NEAR(Net(row.Values.Opening), opening, kCent) << code;
    const auto moved = LineSums(row.Code, start, end);
    EXPECT_NEAR(row.Values.Movement.Debit, moved.first, kCent) << code;
    EXPECT_NEAR(row.Values.Movement.Credit, moved.second, kCent) << code;
  }

  const auto table = Books::ComputeBalanceTable(Table(1, 2));
  ASSERT_TRUE(table.has_value());
  const auto part = Database::GetRecordset(QStringLiteral(
      "SELECT j.RST_AccId, k.QCd, k.QCc, l.BQd, l.BQc, n.QMd, n.QMc FROM "
      "(SELECT ACC_Code AS RST_AccId FROM TBL_Account WHERE ACC_JC <= 3) j "
      "JOIN (SELECT a.ACC_Code, ifnull(r.RST_DebitAmountQC, 0) AS QCd, ifnull(r.RST_CreditAmountQC, 0) AS QCc "
      "      FROM TBL_Account a LEFT JOIN TBL_Rest r ON r.RST_AccId = a.ACC_Code AND r.RST_Range = 1) k "
      "  ON k.ACC_Code = j.RST_AccId "
      "JOIN (SELECT a.ACC_Code, ifnull(sum(r.RST_DebitAmountBQ), 0) AS BQd, ifnull(sum(r.RST_CreditAmountBQ), 0) AS BQc "
      "      FROM TBL_Account a LEFT JOIN TBL_Rest r ON r.RST_AccId = a.ACC_Code AND r.RST_Range BETWEEN 1 AND 2 "
      "      GROUP BY a.ACC_Code) l ON l.ACC_Code = j.RST_AccId "
      "JOIN (SELECT a.ACC_Code, ifnull(r.RST_DebitAmountQM, 0) AS QMd, ifnull(r.RST_CreditAmountQM, 0) AS QMc "
      "      FROM TBL_Account a LEFT JOIN TBL_Rest r ON r.RST_AccId = a.ACC_Code AND r.RST_Range = 2) n "
      "  ON n.ACC_Code = j.RST_AccId ORDER BY j.RST_AccId"));
  ASSERT_TRUE(part.has_value()) << Database::LastError().toStdString();
  ASSERT_EQ(static_cast<size_t>(part->RecordCount()), table->Rows.size());
  for (int i = 0; i < part->RecordCount(); ++i) {
    const BookRow& row = table->Rows[static_cast<size_t>(i)];
    ASSERT_EQ(row.Code, part->Value(i, 0).ToString());
    const double expected[] = {part->Value(i, 1).ToDouble(), part->Value(i, 2).ToDouble(), part->Value(i, 3).ToDouble(),
                               part->Value(i, 4).ToDouble(), part->Value(i, 5).ToDouble(), part->Value(i, 6).ToDouble()};
    const double got[] = {row.Values.Opening.Debit, row.Values.Opening.Credit, row.Values.Movement.Debit,
                          row.Values.Movement.Credit, row.Values.Closing.Debit, row.Values.Closing.Credit};
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(got[c], expected[c], kCent) << row.Code.toStdString() << " column " << c;
  }
}

}  // namespace
