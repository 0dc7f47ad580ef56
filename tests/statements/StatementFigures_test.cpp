// The statements' figure rules on small hand-made balances: which column and which period each
// figure reads, the split of receivables and payables by side, the deferred-tax line, the leaf
// sums, and the year figures of a set that starts in April.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "books/BalanceTable.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "platform/StepPoints.h"
#include "periodend/MonthClose.h"
#include "periodend/ProvisionalRows.h"
#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "statements/TaxStatement.h"
#include "report/GridModel.h"
#include "support/OpenSet.h"
#include "support/PauseAtStep.h"
#include "support/PeriodFixture.h"

namespace {

using namespace Statements;

class StatementFigures : public PeriodFixture {
 protected:
  static void Account(const QString& code, int jd, const QString& items = QStringLiteral("0000")) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT OR REPLACE INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS, "
                                                  "ACC_Quantity) VALUES (?, ?, ?, ?, 0)"),
                                   {code, code, jd, items}),
              0);
  }
  // A party's row of an account kept by party: "QCd/QCc BQd/BQc QMd/QMc".
  static void Party(const QString& code, const QString& party, int range, const QString& figures) {
    DbParams p{code, party, range};
    for (const QString& pair : figures.split(QLatin1Char(' ')))
      for (const QString& v : pair.split(QLatin1Char('/'))) p.push_back(v.toDouble());
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT OR REPLACE INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, "
                                                  "CSR_Range, CSR_DebitAmountQC, CSR_CreditAmountQC, CSR_DebitAmountBQ, "
                                                  "CSR_CreditAmountBQ, CSR_DebitAmountQM, CSR_CreditAmountQM) "
                                                  "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   p),
              0);
  }
  // A balance row: "QCd/QCc BQd/BQc QMd/QMc".
  static void Rest(const QString& code, int range, const QString& figures, const QString& table = QStringLiteral("TBL_Rest")) {
    const QStringList pairs = figures.split(QLatin1Char(' '));
    DbParams p{code, range};
    for (const QString& pair : pairs)
      for (const QString& v : pair.split(QLatin1Char('/'))) p.push_back(v.toDouble());
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE RST_AccId = ? AND RST_Range = ?"),
                                   {code, range}),
              0);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO ") + table +
                                       QStringLiteral(" (RST_AccId, RST_Range, RST_DebitAmountQC, RST_CreditAmountQC, "
                                                      "RST_DebitAmountBQ, RST_CreditAmountBQ, RST_DebitAmountQM, "
                                                      "RST_CreditAmountQM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                   p),
              0);
  }
  static void Close(int range) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range = ?"), {range}), 0);
  }
};

TEST_F(StatementFigures, SingleAccountFiguresReadTheirRowAndSide) {
  OpenYear(QStringLiteral("2009-04-01"));
  Account(QStringLiteral("1501"), 1);
  Account(QStringLiteral("2101"), 2);
  Rest(QStringLiteral("1501"), 3, QStringLiteral("5000/0 0/0 7000/0"));
  Rest(QStringLiteral("1501"), 4, QStringLiteral("9999/0 0/0 0/300"));
  Rest(QStringLiteral("2101"), 4, QStringLiteral("0/0 0/0 200/0"));
  Rest(QStringLiteral("9999"), 4, QStringLiteral("0/0 0/0 50/80"));  // not in the chart

  struct Case {
    const char* what;
    std::optional<double> got;
    double want;
  };
  const auto rest = BalanceTable::Rest;
  const Case cases[] = {
      // An April start opens the year with the QC columns of period 3, not with period 4's row.
      {"NC April start", AccountNC(QStringLiteral("1501"), rest), 5000},
      {"QM debit account, credit balance", AccountQM(QStringLiteral("1501"), 4, rest), -300},
      {"QM_T side 2", AccountQM_T(QStringLiteral("1501"), 4, 2, rest), 300},
      {"QM_T side 1", AccountQM_T(QStringLiteral("1501"), 4, 1, rest), 0},
      {"QM_T side 3 is the credit column", AccountQM_T(QStringLiteral("1501"), 4, 3, rest), 300},
      {"QM credit account, debit balance", AccountQM(QStringLiteral("2101"), 4, rest), -200},
      {"QM not in the chart: credit - debit", AccountQM(QStringLiteral("9999"), 4, rest), 30},
      {"no row", AccountQM(QStringLiteral("2101"), 5, rest), 0},
      {"other table is not read", AccountQM(QStringLiteral("1501"), 4, BalanceTable::RestTemp), 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.got.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*c.got, c.want) << c.what;
  }
}

TEST_F(StatementFigures, JanuaryStartOpensTheYearWithPeriodZerosClosing) {
  OpenYear(QStringLiteral("2009-01-01"));
  Rest(QStringLiteral("1131"), 0, QStringLiteral("111/0 0/0 5000/0"));
  EXPECT_EQ(AccountNC(QStringLiteral("1131"), BalanceTable::Rest), 5000);
}

TEST_F(StatementFigures, LeafSumsAddTheLeavesOnlyEachOnItsSide) {
  OpenYear(QStringLiteral("2009-01-01"));
  Account(QStringLiteral("113101"), 1);
  Account(QStringLiteral("113102"), 1);
  Account(QStringLiteral("11310201"), 1);
  Account(QStringLiteral("2181"), 2);
  Rest(QStringLiteral("1131"), 1, QStringLiteral("0/0 0/0 9000/0"));
  Rest(QStringLiteral("113101"), 1, QStringLiteral("0/0 0/0 300/0"));
  Rest(QStringLiteral("113102"), 1, QStringLiteral("0/0 0/0 777/0"));  // not a leaf
  Rest(QStringLiteral("11310201"), 1, QStringLiteral("0/0 0/0 0/100"));
  Rest(QStringLiteral("2181"), 1, QStringLiteral("0/0 0/0 0/40"));
  Rest(QStringLiteral("1243"), 1, QStringLiteral("0/0 0/0 0/40"));

  struct Case {
    const char* code;
    int side;
    double want;
  };
  const Case cases[] = {
      {"1131", 1, 300}, {"1131", 2, 100}, {"1131", 3, 0},
      {"1243", 1, 0},   {"1243", 2, 40},  // a debit leaf with a credit balance
      {"2181", 2, 40},  {"2181", 1, 0},   // a credit leaf with a credit balance
      {"8888", 1, 0},   {"8888", 2, 0},   // neither in the chart nor stored
  };
  for (const Case& c : cases) {
    const auto got = AccountQMDetailAccountRest(QString::fromLatin1(c.code), 1, c.side, BalanceTable::Rest);
    ASSERT_TRUE(got.has_value()) << c.code;
    EXPECT_DOUBLE_EQ(*got, c.want) << c.code << " side " << c.side;
  }
}

TEST_F(StatementFigures, SheetLinesSplitBySideAndTheDeferredTaxFollowsItsSign) {
  OpenYear(QStringLiteral("2009-01-01"));
  for (const auto& [code, jd] : std::vector<std::pair<const char*, int>>{
           {"1122", 1}, {"1141", 2}, {"113101", 1}, {"113102", 1}, {"2131", 2}, {"2341", 2}, {"3121", 2},
           {"312103", 2}})
    Account(QString::fromLatin1(code), jd);
  Close(1);
  for (int range : {0, 1}) {
    Rest(QStringLiteral("1122"), range, QStringLiteral("0/0 0/0 500/0"));
    // One customer owes 800, another paid 300 in advance; the parent's row nets them.
    Rest(QStringLiteral("1131"), range, QStringLiteral("0/0 0/0 500/0"));
    Rest(QStringLiteral("113101"), range, QStringLiteral("0/0 0/0 800/0"));
    Rest(QStringLiteral("113102"), range, QStringLiteral("0/0 0/0 0/300"));
    Rest(QStringLiteral("2131"), range, QStringLiteral("0/0 0/0 50/0"));
    Rest(QStringLiteral("1141"), range, QStringLiteral("0/0 0/0 0/20"));
    Rest(QStringLiteral("3121"), range, QStringLiteral("0/0 0/0 0/400"));
    Rest(QStringLiteral("312103"), range, QStringLiteral("0/0 0/0 0/100"));
  }
  Rest(QStringLiteral("2341"), 0, QStringLiteral("0/0 0/0 0/500"));
  Rest(QStringLiteral("2341"), 1, QStringLiteral("0/0 0/0 200/0"));

  const auto sheet = ComputeBalanceSheet(1);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_FALSE(sheet->Provisional);
  const SheetFigures& f = sheet->Figures;
  struct Case {
    const char* what;
    int row, col;
    std::optional<double> want;
  };
  const Case cases[] = {
      {"应收利息 from 1122", 7, 3, 500},          {"应收利息 end", 7, 4, 500},
      {"应收账款 800 + 50 - 20", 8, 3, 830},      {"预收账款 300 + 0", 6, 7, 300},
      {"递延税款贷项 opening", 28, 7, 500},       {"递延税款贷项 end empty", 28, 8, std::nullopt},
      {"递延税款借项 opening empty", 41, 3, std::nullopt}, {"递延税款借项 end", 41, 4, 200},
      {"盈余公积", 34, 8, 400},                    {"所有者权益合计 leaves 法定公益金 out", 37, 8, 400},
      {"一年内到期的长期债权投资 never filled", 14, 4, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.At(c.row, c.col).has_value(), c.want.has_value()) << c.what;
    if (c.want && f.At(c.row, c.col)) {
      EXPECT_DOUBLE_EQ(*f.At(c.row, c.col), *c.want) << c.what;
    }
  }
}

// The lines split by side take each leaf's balance on its side, in both columns, whether the
// period is closed or provisional. A January start, the rows of period 0 (the opening):
//   1243  存货          800 debit              3101 实收资本   710 credit
//   1131  应收账款      net 200 debit: 113101 300 debit, 113102 100 credit
//   2121  应付账款      net 250 credit: 212101 400 credit, 212102 150 debit
//   2191  预提费用      net 40 credit:  219101 60 credit,  219102 20 debit
// 应收账款 300, 预收账款 100, 预付账款 150, 应付账款 400, 待摊费用 20, 预提费用 60; the totals
// 800 + 300 + 150 + 20 = 1,270 = 100 + 400 + 60 + 710. Netting each parent gave 200, 0, 0, 250, 0,
// 40 and totals of 1,000 that balanced too, so nothing warned.
TEST_F(StatementFigures, LinesSplitBySideTakeEachLeafOnItsSide) {
  OpenYear(QStringLiteral("2009-01-01"));
  for (const auto& [code, jd] : std::vector<std::pair<const char*, int>>{
           {"113101", 1}, {"113102", 1}, {"212101", 2}, {"212102", 2}, {"2191", 2}, {"219101", 2}, {"219102", 2}})
    Account(QString::fromLatin1(code), jd);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Rest")), 0);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_FZHSRest")), 0);
  const auto rows = [](int range) {
    Rest(QStringLiteral("1243"), range, QStringLiteral("0/0 0/0 800/0"));
    Rest(QStringLiteral("3101"), range, QStringLiteral("0/0 0/0 0/710"));
    Rest(QStringLiteral("1131"), range, QStringLiteral("0/0 0/0 200/0"));
    Rest(QStringLiteral("113101"), range, QStringLiteral("0/0 0/0 300/0"));
    Rest(QStringLiteral("113102"), range, QStringLiteral("0/0 0/0 0/100"));
    Rest(QStringLiteral("2121"), range, QStringLiteral("0/0 0/0 0/250"));
    Rest(QStringLiteral("212101"), range, QStringLiteral("0/0 0/0 0/400"));
    Rest(QStringLiteral("212102"), range, QStringLiteral("0/0 0/0 150/0"));
    Rest(QStringLiteral("2191"), range, QStringLiteral("0/0 0/0 0/40"));
    Rest(QStringLiteral("219101"), range, QStringLiteral("0/0 0/0 0/60"));
    Rest(QStringLiteral("219102"), range, QStringLiteral("0/0 0/0 20/0"));
  };
  rows(0);
  struct Case {
    const char* what;
    int row, col;
    double want;
  };
  const Case cases[] = {
      {"应收账款", 8, 3, 300},  {"预付账款", 10, 3, 150}, {"待摊费用", 13, 3, 20},  {"资产总计", 42, 3, 1270},
      {"应付账款", 5, 7, 400},  {"预收账款", 6, 7, 100},  {"预提费用", 13, 7, 60},  {"负债和所有者权益总计", 42, 7, 1270},
  };
  const auto check = [&cases](const BalanceSheet& sheet) {
    EXPECT_TRUE(sheet.IsBalance);
    for (const Case& c : cases) {
      for (int col : {c.col, c.col + 1}) {
        SCOPED_TRACE(std::string(c.what) + (col == c.col ? " 年初数" : " 期末数"));
        ASSERT_TRUE(sheet.Figures.At(c.row, col).has_value());
        EXPECT_DOUBLE_EQ(*sheet.Figures.At(c.row, col), c.want);
      }
    }
  };
  // January is open: its rows are worked out from the opening.
  const auto provisional = ComputeBalanceSheet(1);
  ASSERT_TRUE(provisional.has_value());
  EXPECT_TRUE(provisional->Provisional);
  check(*provisional);

  Close(1);
  rows(1);
  const auto closed = ComputeBalanceSheet(1);
  ASSERT_TRUE(closed.has_value());
  EXPECT_FALSE(closed->Provisional);
  check(*closed);
}

// The same split where the customers and suppliers are items of a leaf rather than its
// sub-accounts: each party's balance goes on its own side, so the sheet does not depend on how
// the parties are kept. The opening (a January start's period 0, or an April start's year opening
// and balance at the start alike):
//   1243  存货      800 debit                     3101 实收资本  740 credit
//   1131  应收账款  net 200 debit: K1 300 debit,  K2 100 credit
//   2131  预收账款  net  50 credit: K3  80 credit, K1  30 debit
//   1151  预付账款  net  40 debit: K3  60 debit,  K2  20 credit
//   2121  应付账款  net 250 credit: K3 400 credit, K2 150 debit
// 年初数: 应收账款 300 + 30 = 330, 预收账款 100 + 80 = 180, 预付账款 60 + 150 = 210, 应付账款 400 + 20
// = 420; totals 800 + 330 + 210 = 1,340 = 180 + 420 + 740. Netting each account gave 200, 0, 40,
// 250 and totals of 1,040.
// In the first month K2 pays 50 more in advance into the bank (100201), so 1131's K2 closes at
// 150 credit: 期末数 货币资金 50, 应收账款 330, 预收账款 230, totals 1,390 = 230 + 420 + 740; the
// same whether the month is open (its lines entered only) or closed.
TEST_F(StatementFigures, LinesSplitBySideTakeEachPartyOfAnAccountKeptByPartyOnItsSide) {
  struct Start {
    const char* date;
    int opening;
  };
  for (const Start& start : {Start{"2009-01-01", 0}, Start{"2009-04-01", 3}}) {
    SCOPED_TRACE(start.date);
    const int month = start.opening + 1;
    OpenYear(QString::fromLatin1(start.date), start.opening);
    for (const auto& [code, jd] : std::vector<std::pair<const char*, int>>{{"1131", 1}, {"2131", 2}, {"1151", 1}, {"2121", 2}})
      Account(QString::fromLatin1(code), jd, QStringLiteral("1000"));
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Rest")), 0);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_FZHSRest")), 0);
    ASSERT_TRUE(Database::ExecuteBatch({QStringLiteral("DELETE FROM TBL_BillDetail"), QStringLiteral("DELETE FROM TBL_BillMaster")}));
    const auto rest = [&](const char* code, const char* pair) {
      Rest(QString::fromLatin1(code), start.opening, QStringLiteral("%1 0/0 %1").arg(QLatin1String(pair)));
    };
    const auto party = [&](const char* code, const char* id, const char* pair) {
      Party(QString::fromLatin1(code), QString::fromLatin1(id), start.opening, QStringLiteral("%1 0/0 %1").arg(QLatin1String(pair)));
    };
    rest("1243", "800/0");
    rest("3101", "0/740");
    rest("1131", "200/0");
    party("1131", "K1", "300/0");
    party("1131", "K2", "0/100");
    rest("2131", "0/50");
    party("2131", "K3", "0/80");
    party("2131", "K1", "30/0");
    rest("1151", "40/0");
    party("1151", "K3", "60/0");
    party("1151", "K2", "0/20");
    rest("2121", "0/250");
    party("2121", "K3", "0/400");
    party("2121", "K2", "150/0");
    const QString paid = QStringLiteral("2009-%1-15").arg(month, 2, 10, QLatin1Char('0'));
    Voucher(1, paid, 1, {QStringLiteral("100201:50:0"), QStringLiteral("1131:0:50:0:0:0:0:K2")});

    struct Case {
      const char* what;
      int row, col;
      double opening, end;
    };
    const Case cases[] = {
        {"货币资金", 3, 3, 0, 50},      {"应收账款", 8, 3, 330, 330},  {"预付账款", 10, 3, 210, 210},
        {"资产总计", 42, 3, 1340, 1390}, {"应付账款", 5, 7, 420, 420},  {"预收账款", 6, 7, 180, 230},
        {"负债和所有者权益总计", 42, 7, 1340, 1390},
    };
    const auto check = [&cases](const BalanceSheet& sheet) {
      EXPECT_TRUE(sheet.IsBalance);
      for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(sheet.Figures.Value(c.row, c.col), c.opening);
        EXPECT_DOUBLE_EQ(sheet.Figures.Value(c.row, c.col + 1), c.end);
      }
    };
    const auto open = ComputeBalanceSheet(month);
    ASSERT_TRUE(open.has_value());
    EXPECT_TRUE(open->Provisional);
    check(*open);

    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'")), 0);
    ASSERT_EQ(MonthClose::Close(month).Status, MonthClose::Outcome::Done);
    const auto closed = ComputeBalanceSheet(month);
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->Provisional);
    check(*closed);
  }
}

// The one-account leaf sums read the provisional table as it stands, and a leaf kept by party takes
// its parties only beside the row they belong to. A January start: 1131 kept by party, K1 owing
// 300 at the opening (period 0); in January (open) K2 pays 100 in advance into the bank.
//   Nothing loaded yet, the table holds no row: 0 and 0 in both columns, as for any leaf without
//   a row. Taking the parties against the missing row gave 300 and 300 (K1's 300, and 300 more on
//   the credit side to bring them back to nothing); 期末数 300 and 300 too (K1 300, K2 100, and
//   200 on the credit side).
//   The table filled with a copy of the stored rows and January's provisional rows: it holds
//   1131's opening 300 and January's 200 debit, and the sums are the sheet's: 年初数 300 and 0,
//   期末数 300 and 100.
//   K1 then pays his 300 and the table is not filled again: it still holds January's 200 debit,
//   which splits as 200 and 0. Today's parties (K1 nothing, K2 100) beside that row gave 300 and
//   100, figures neither the table nor the books hold.
TEST_F(StatementFigures, OneAccountLeafSumsOnTheProvisionalTableTakeThePartiesBesideTheirRowOnly) {
  OpenYear();
  Voucher(1, QStringLiteral("2009-01-10"), 1, {QStringLiteral("100201:100:0"), QStringLiteral("1131:0:100:0:0:0:0:K2")});
  struct Want {
    double openingDebit, openingCredit, endDebit, endCredit;
  };
  const auto expect = [](const char* what, const Want& want) {
    SCOPED_TRACE(what);
    const QString code = QStringLiteral("1131");
    const auto temp = BalanceTable::RestTemp;
    const std::optional<double> got[] = {AccountNCDetailAccountRest(code, 1, temp), AccountNCDetailAccountRest(code, 2, temp),
                                         AccountQMDetailAccountRest(code, 1, 1, temp), AccountQMDetailAccountRest(code, 1, 2, temp)};
    const double wanted[] = {want.openingDebit, want.openingCredit, want.endDebit, want.endCredit};
    for (size_t i = 0; i < std::size(got); ++i) {
      ASSERT_TRUE(got[i].has_value()) << i;
      EXPECT_DOUBLE_EQ(*got[i], wanted[i]) << i;
    }
  };
  ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_RestTemp")), 0);
  expect("nothing loaded", {0, 0, 0, 0});

  ASSERT_TRUE(Database::ExecuteBatch({QStringLiteral("DELETE FROM TBL_RestTemp"),
                                      QStringLiteral("INSERT INTO TBL_RestTemp (RST_AccId, RST_Range, RST_DebitAmountQC, "
                                                     "RST_CreditAmountQC, RST_DebitAmountQM, RST_CreditAmountQM) "
                                                     "SELECT RST_AccId, RST_Range, RST_DebitAmountQC, RST_CreditAmountQC, "
                                                     "RST_DebitAmountQM, RST_CreditAmountQM FROM TBL_Rest")}));
  ASSERT_TRUE(ModClose::BuildRestTemp(1));
  const auto sheet = ComputeBalanceSheet(1);
  ASSERT_TRUE(sheet.has_value());
  ASSERT_DOUBLE_EQ(sheet->Figures.Value(8, 4), 300);
  ASSERT_DOUBLE_EQ(sheet->Figures.Value(6, 8), 100);
  expect("the table filled", {300, 0, 300, 100});

  Voucher(2, QStringLiteral("2009-01-20"), 1, {QStringLiteral("100201:300:0"), QStringLiteral("1131:0:300:0:0:0:0:K1")});
  expect("an older filling", {300, 0, 200, 0});
}

// January, closed: input tax 100, output tax 170 and 20 of tax relief (减免税款, 21710104).
// 应交增值税 217101 closes at 170 - 100 - 20 = 50 payable, and so does the closing line; leaving
// the relief out gave 70.
TEST_F(StatementFigures, TheVatClosingLineIsTheVatAccountsClosingBalance) {
  OpenYear(QStringLiteral("2009-01-01"));
  for (const auto& [code, jd] : std::vector<std::pair<const char*, int>>{
           {"2171", 2}, {"217101", 2}, {"21710101", 1}, {"21710104", 1}, {"21710105", 2}})
    Account(QString::fromLatin1(code), jd);
  Close(1);
  Rest(QStringLiteral("2171"), 1, QStringLiteral("0/0 120/170 0/50"));
  Rest(QStringLiteral("217101"), 1, QStringLiteral("0/0 120/170 0/50"));
  Rest(QStringLiteral("21710101"), 1, QStringLiteral("0/0 100/0 100/0"));
  Rest(QStringLiteral("21710104"), 1, QStringLiteral("0/0 20/0 20/0"));
  Rest(QStringLiteral("21710105"), 1, QStringLiteral("0/0 0/170 0/170"));

  const auto tax = ComputeTaxStatement(1);
  ASSERT_TRUE(tax.has_value());
  for (int col : {3, 4}) {
    SCOPED_TRACE(col);
    EXPECT_DOUBLE_EQ(tax->Figures.Value(5, col), 170);   // (2)销项税
    EXPECT_DOUBLE_EQ(tax->Figures.Value(9, col), 100);   // (3)进项税额
    EXPECT_DOUBLE_EQ(tax->Figures.Value(12, col), 50);   // (4)期末未抵扣数
  }
}

// The sheet of an open month only reads: on a connection that may not write it shows the month's
// figures, worked out from its vouchers whatever the provisional table holds, and the table is
// left as it was. It used to empty that table, copy the stored balances into it and add the
// month's rows, so a set that could not be written showed "数据库错误。" and no sheet. Rows whose
// working out fails still stop the load with that message.
TEST_F(StatementFigures, AnOpenMonthsSheetWritesNothingAndReadsNoProvisionalTable) {
  OpenYear(QStringLiteral("2009-01-01"));
  Voucher(1, QStringLiteral("2009-01-10"), 1, {QStringLiteral("100201:250:0"), QStringLiteral("5101:0:250")});
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_RestTemp (RST_AccId, RST_Range, RST_DebitAmountQM) "
                                                "VALUES ('1002', 0, 88888), ('1002', 1, 99999)")),
            0);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("PRAGMA query_only = 1")), 0);
  prompter.Clear();
  const auto sheet = ComputeBalanceSheet(1);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("PRAGMA query_only = 0")), 0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(prompter.Texts(), QStringList{});
  EXPECT_TRUE(sheet->Provisional);
  EXPECT_DOUBLE_EQ(sheet->Figures.Value(3, 3), 1500);  // 货币资金, 年初数
  EXPECT_DOUBLE_EQ(sheet->Figures.Value(3, 4), 1750);  // 期末数
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_RestTemp")), 2);

  ASSERT_GE(Database::ExecuteSql(QStringLiteral("ALTER TABLE TBL_BillDetail RENAME COLUMN DTL_DebitAmount TO DTL_Gone")),
            0);
  prompter.Clear();
  EXPECT_FALSE(ComputeBalanceSheet(1).has_value());
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages().front().text, QStringLiteral("数据库错误。"));
  EXPECT_EQ(prompter.Messages().front().caption, QStringLiteral("错误信息"));
}

TEST_F(StatementFigures, AnAprilStartCountsTheMovementBeforeTheStartInTheYear) {
  // Ending initialisation marks the months before the start closed.
  OpenYear(QStringLiteral("2009-04-01"), 3);
  Account(QStringLiteral("5502"), 1);
  Account(QStringLiteral("217106"), 2);
  Account(QStringLiteral("3131"), 2);
  // Before the start: 9000 of income carried forward, 700 of tax payable and 400 paid.
  Rest(QStringLiteral("5101"), 3, QStringLiteral("0/0 9000/9000 0/0"));
  Rest(QStringLiteral("217106"), 3, QStringLiteral("0/100 400/700 0/400"));
  Voucher(1, QStringLiteral("2009-04-10"), 2, {QStringLiteral("1002:1000:0"), QStringLiteral("5101:0:1000")});
  Voucher(2, QStringLiteral("2009-04-20"), 2, {QStringLiteral("5502:60:0"), QStringLiteral("217106:0:60")});

  const auto profit = ComputeProfitStatement(4);
  ASSERT_TRUE(profit.has_value());
  EXPECT_DOUBLE_EQ(profit->Figures.Value(2, 3), 1000);
  EXPECT_DOUBLE_EQ(profit->Figures.Value(2, 4), 10000);
  EXPECT_DOUBLE_EQ(profit->Figures.Value(8, 3), 60);

  const auto tax = ComputeTaxStatement(4);
  ASSERT_TRUE(tax.has_value());
  // The open April reads its provisional rows: 400 owed at the start, 60 more payable.
  EXPECT_DOUBLE_EQ(tax->Figures.Value(34, 3), 400);
  EXPECT_DOUBLE_EQ(tax->Figures.Value(35, 3), 60);
  EXPECT_DOUBLE_EQ(tax->Figures.Value(37, 3), 460);
  // The year opens with the 100 owed on 1 January and counts the months before the start.
  EXPECT_DOUBLE_EQ(tax->Figures.Value(34, 4), 100);
  EXPECT_DOUBLE_EQ(tax->Figures.Value(35, 4), 760);
  EXPECT_DOUBLE_EQ(tax->Figures.Value(36, 4), 400);
  EXPECT_DOUBLE_EQ(tax->Figures.Value(37, 4), 460);
}

// A month's profit statement reads the month's lines and the carry-forward's: a busy later month's
// lines on the profit and loss accounts cost it nothing, so that it does not slow as the year fills.
TEST_F(StatementFigures, AMonthsProfitStatementReadsNoLineOfALaterMonth) {
  OpenYear();
  Account(QStringLiteral("5502"), 1);
  Account(QStringLiteral("3131"), 2);
  Voucher(1, QStringLiteral("2009-04-10"), 2, {QStringLiteral("1002:1000:0"), QStringLiteral("5101:0:1000")});
  const DbConnection& connection = Database::Connection();
  const auto april = [&connection](qint64& steps) {
    const qint64 before = connection.EngineSteps();
    const auto profit = ComputeProfitStatement(4);
    steps = connection.EngineSteps() - before;
    EXPECT_TRUE(profit.has_value());
    return profit ? profit->Figures.Value(2, 3) : -1.0;
  };
  qint64 alone = 0;
  EXPECT_DOUBLE_EQ(april(alone), 1000);

  constexpr int kLines = 300;
  QStringList june;
  for (int i = 0; i < kLines / 2; ++i) june << QStringLiteral("5502:1:0") << QStringLiteral("5101:0:1");
  Voucher(2, QStringLiteral("2009-06-10"), 2, june);
  qint64 beside = 0;
  EXPECT_DOUBLE_EQ(april(beside), 1000);
  EXPECT_LT(beside - alone, kLines);
}

// Another copy of the program on the set runs the account balance table while this copy's sheet of
// the open month has worked out its rows and not yet read the stored ones: the table empties the
// provisional table and fills it with January's rows alone. The sheet is the one it is alone. It
// used to copy the stored balances into that shared table, add January's rows and read them back,
// and the other copy's emptying between took the year opening away (年初数 0 on every line).
TEST_F(StatementFigures, AnotherCopyRewritingTheProvisionalTableLeavesAnOpenMonthsSheetAsItIs) {
  OpenYear(QStringLiteral("2009-01-01"));
  Voucher(1, QStringLiteral("2009-01-10"), 1, {QStringLiteral("100201:250:0"), QStringLiteral("5101:0:250")});
  const auto reference = ComputeBalanceSheet(1);
  ASSERT_TRUE(reference.has_value());
  ASSERT_DOUBLE_EQ(reference->Figures.Value(3, 3), 1500);
  Database::CloseConnection();
  const auto open = [] { return OpenAsCurrentSet(QStringLiteral("结账"), 2009); };
  PausedChild other("ProvisionalRowsWorkedOut", 60000, [&] {
    if (!open()) return 2;
    const auto sheet = ComputeBalanceSheet(1);
    Database::CloseConnection();
    if (!sheet) return 3;
    for (int r = 1; r <= sheet->Figures.Rows(); ++r)
      for (int c = 1; c <= sheet->Figures.Columns(); ++c)
        if (sheet->Figures.At(r, c) != reference->Figures.At(r, c)) return 1;
    return 0;
  });
  ASSERT_TRUE(other.Reached());
  ASSERT_TRUE(open());
  Books::BalanceTableQuery query;
  query.startMonth = 1;
  query.EndMonth = 1;
  ASSERT_TRUE(Books::ComputeBalanceTable(query).has_value());
  ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_RestTemp WHERE RST_Range <> 1")), 0);
  EXPECT_EQ(other.Finish(), 0);
}

// Another copy of the program commits between two of the reads a figure is made of: a voucher of
// February moved into January while the sheet or the balance table has worked out January and not
// yet February, or the opening rows changed once the sheet has worked out the month. Either state
// alone gives 1,500.00 at the year's opening and 1,830.00 at February's end; each figure is of the
// state it first read. They used to read each query on its own: the moved voucher counted in
// neither month (1,750.00 at February's end), or the new opening (1,600.00) stood beside a
// February worked out from the old one.
TEST_F(StatementFigures, EachFigureIsOfOneStateWhateverAnotherCopyCommitsBetweenItsReads) {
  OpenYear(QStringLiteral("2009-01-01"));
  Voucher(1, QStringLiteral("2009-01-10"), 1, {QStringLiteral("100201:250:0"), QStringLiteral("5101:0:250")});
  Voucher(2, QStringLiteral("2009-02-10"), 1, {QStringLiteral("100201:80:0"), QStringLiteral("5101:0:80")});
  const QString moveIn = QStringLiteral("UPDATE TBL_BillMaster SET VCH_EnterDate = '2009-01-28' WHERE VCH_MasterId = 2");
  const QString moveBack = QStringLiteral("UPDATE TBL_BillMaster SET VCH_EnterDate = '2009-02-10' WHERE VCH_MasterId = 2");
  const QString raise = QStringLiteral(
      "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 100 WHERE RST_Range = 0 AND RST_AccId IN ('1002', "
      "'100201'); UPDATE TBL_Rest SET RST_CreditAmountQM = RST_CreditAmountQM + 100 WHERE RST_Range = 0 AND "
      "RST_AccId = '3101'");
  const QString lower = QString(raise).replace(QLatin1Char('+'), QLatin1Char('-'));
  const auto sheet = [] {
    const auto s = ComputeBalanceSheet(2);
    return s ? QStringLiteral("%1 %2").arg(s->Figures.Value(3, 3)).arg(s->Figures.Value(3, 4)) : QStringLiteral("<none>");
  };
  const auto table = [] {
    Books::BalanceTableQuery query;
    query.startMonth = 1;
    query.EndMonth = 2;
    const auto t = Books::ComputeBalanceTable(query);
    if (!t) return QStringLiteral("<none>");
    for (const auto& row : t->Rows)
      if (row.Code == QLatin1String("1002"))
        return QStringLiteral("%1 %2").arg(row.Values.Opening.Debit).arg(row.Values.Closing.Debit);
    return QStringLiteral("<no 1002>");
  };
  const struct {
    const char* what;
    const char* step;
    QString write, undo;
    std::function<QString()> figures;  // 1002's opening and February's end
  } cases[] = {
      {"sheet, voucher moved", "ProvisionalPeriodWorkedOut", moveIn, moveBack, sheet},
      {"sheet, opening changed", "ProvisionalRowsWorkedOut", raise, lower, sheet},
      {"balance table, voucher moved", "ProvisionalPeriodWorkedOut", moveIn, moveBack, table},
  };
  const QString path = Database::Connection().Path();
  for (const auto& c : cases) {
    bool written = false;
    Platform::SetStepObserver([&](const char* step) {
      if (written || QLatin1String(step) != QLatin1String(c.step)) return;
      DbConnection other;
      written = other.Open(path) && other.ExecuteScript(c.write);
    });
    const QString got = c.figures();
    Platform::SetStepObserver({});
    EXPECT_TRUE(written) << c.what;
    EXPECT_EQ(got, QStringLiteral("1500 1830")) << c.what;
    ASSERT_TRUE(Database::Connection().ExecuteScript(c.undo)) << c.what;
  }
}

// A sheet that does not balance says by how much, in the column that differs, and a profit the
// carry-forward has not taken yet. The fixture's opening balances at 2,000.00. January: 300.00 of
// sales into the bank (5101) and 100.00 of office costs paid from it (550201): the bank holds
// 1,700.00, assets 2,200.00, and the profit of 200.00 still stands in the profit-and-loss accounts.
TEST_F(StatementFigures, AnUnbalancedSheetSaysItsTotalsTheirDifferenceAndAProfitNotCarried) {
  OpenYear(QStringLiteral("2009-01-01"));
  for (const auto& [code, jd, type] : {std::tuple("5502", 1, 5), std::tuple("550201", 1, 5), std::tuple("3131", 2, 3)}) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_Type) "
                                                  "VALUES (?, ?, ?, ?)"),
                                   {QString::fromLatin1(code), QString::fromLatin1(code), jd, type}),
              0);
  }
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Type = 5 WHERE ACC_Code = '5101'")), 0);
  Close(1);
  const struct {
    const char* code;
    const char* figures;
  } january[] = {{"1002", "0/0 300/100 1700/0"}, {"100201", "0/0 300/100 1016.54/0"}, {"100202", "0/0 0/0 683.46/0"},
                 {"1131", "0/0 0/0 300/0"},      {"1243", "0/0 0/0 200/0"},           {"3101", "0/0 0/0 0/2000"},
                 {"5101", "0/0 0/300 0/300"},    {"5502", "0/0 100/0 100/0"},         {"550201", "0/0 100/0 100/0"}};
  for (const auto& row : january) Rest(QString::fromLatin1(row.code), 1, QString::fromLatin1(row.figures));
  auto sheet = ComputeBalanceSheet(1);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_FALSE(sheet->IsBalance);
  EXPECT_DOUBLE_EQ(sheet->ProfitLossLeft, 200);
  EXPECT_EQ(UnbalancedText(*sheet).toStdString(),
            QStringLiteral("资产负债表不平！\n期末数：资产总计2,200.00，负债和所有者权益总计2,000.00，相差200.00。\n"
                           "本期损益还未结转（损益类科目余额：利润200.00），请先结转损益。")
                .toStdString());

  // Carried into 本年利润, the month balances; an opening that does not balance is said on its own.
  for (const char* code : {"5101", "5502", "550201"}) Rest(QString::fromLatin1(code), 1, QStringLiteral("0/0 0/0 0/0"));
  Rest(QStringLiteral("3131"), 1, QStringLiteral("0/0 100/300 0/200"));
  Rest(QStringLiteral("3101"), 0, QStringLiteral("0/0 0/0 0/1950"));
  sheet = ComputeBalanceSheet(1);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_FALSE(sheet->IsBalance);
  EXPECT_DOUBLE_EQ(sheet->ProfitLossLeft, 0);
  EXPECT_EQ(UnbalancedText(*sheet).toStdString(),
            QStringLiteral("资产负债表不平！\n年初数：资产总计2,000.00，负债和所有者权益总计1,950.00，相差50.00。")
                .toStdString());
}

TEST_F(StatementFigures, TheGridShowsCaptionsAndNonZeroFiguresOnly) {
  OpenYear(QStringLiteral("2009-01-01"));
  GridModel grid;
  SetupBalanceSheetGrid(grid);
  const auto sheet = LoadBalanceSheet(1, grid);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(grid.RowCount(), 42);
  EXPECT_EQ(grid.ColumnCount(), 8);
  EXPECT_EQ(grid.Text(1, 5), QStringLiteral("负债和所有者权益"));
  EXPECT_EQ(grid.Text(3, 1), QStringLiteral("    货币资金"));
  EXPECT_EQ(grid.Text(3, 2), QStringLiteral("1"));
  EXPECT_EQ(grid.Text(3, 4), QStringLiteral("1,500.00"));
  EXPECT_EQ(grid.Text(4, 4), QString());  // 短期投资: zero shows nothing
  EXPECT_EQ(grid.Text(42, 4), QStringLiteral("2,000.00"));
  EXPECT_EQ(grid.Text(42, 8), QStringLiteral("2,000.00"));
  EXPECT_TRUE(sheet->IsBalance);
  EXPECT_TRUE(grid.Style(20, 4).locked);
}

}  // namespace
