#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "data/Database.h"
#include "periodend/MonthClose.h"
#include "support/AppTestFolder.h"
#include "support/ScriptedPrompter.h"
#include "transfers/ModAmount.h"

namespace {

// A year of 2009 from January, January closed by the month close, February the current period.
//
//   1001    现金        借 RMB                 opening (period 0)   January (posted)
//   1002    银行存款    借 RMB  parent            1000                -
//     100201  工行      借 RMB                    5000                C 500
//     100202  美元户    借 USD                    2040 = $300         D 680 = $100
//   1131    应收账款    借 RMB                    3000                -
//   1243    库存商品    借 RMB  quantities        800, 40 units       D 200, 10 units
//   2121    应付账款    贷 RMB                    1500 credit         D 500, C 200
//   3101    实收资本    贷 (no currency code)     10340 credit
//   5101    主营业务收入 贷 RMB                                       C 680
//
// The closing rows of period 1 are February's opening: 1001 1000, 1002 7220 ($400), 100201 4500,
// 100202 2720 ($400), 1131 3000, 1243 1000 (50 units), 2121 1200 credit, 3101 10340 credit.
// February's lines are of every state; March's must never count in February's figures.
class AccountFiguresTest : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    OpenSet(QStringLiteral("转账"), 2009);
    LogOn(QStringLiteral("主管"));
    const QString account = QStringLiteral(
        "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_Quantity) VALUES (?, ?, ?, ?, ?, ?)");
    const QString rest = QStringLiteral(
        "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountQM, "
        "RST_CreditAmountQM, RST_CurrencyDebitQC, RST_CurrencyDebitQM, RST_QuantityDebitQC, RST_QuantityDebitQM) "
        "VALUES (?1, 0, ?2, ?3, ?2, ?3, ?4, ?4, ?5, ?5)");
    const auto chart = [&](const char* code, int level, int side, const DbValue& currency, int quantity = 0) {
      return DbStatement(account, {QString::fromUtf8(code), QString::fromUtf8(code), level, side, currency, quantity});
    };
    const auto opening = [&](const char* code, double debit, double credit, double currency = 0, double units = 0) {
      return DbStatement(rest, {QString::fromUtf8(code), debit, credit, currency, units});
    };
    const QString rmb = QStringLiteral("RMB");
    ASSERT_TRUE(Database::ExecuteBatch({
        QStringLiteral("DELETE FROM TBL_Account"),
        QStringLiteral("DELETE FROM TBL_Rest"),
        QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Rate) VALUES ('USD', '美元', 6.8)"),
        chart("1001", 1, 1, rmb),
        chart("1002", 1, 1, rmb),
        chart("100201", 2, 1, rmb),
        chart("100202", 2, 1, QStringLiteral("USD")),
        chart("1131", 1, 1, rmb),
        chart("1243", 1, 1, rmb, 1),
        chart("2121", 1, 2, rmb),
        chart("3101", 1, 2, DbValue::Null()),
        chart("5101", 1, 2, rmb),
        opening("1001", 1000, 0),
        opening("1002", 7040, 0, 300),
        opening("100201", 5000, 0),
        opening("100202", 2040, 0, 300),
        opening("1131", 3000, 0),
        opening("1243", 800, 0, 0, 40),
        opening("2121", 0, 1500),
        opening("3101", 0, 10340),
    })) << Database::LastError().toStdString();
    Voucher(1, "2009-01-10", 2, {"100202:680:0:100:0", "5101:0:680"});
    Voucher(2, "2009-01-20", 2, {"1243:200:0:0:0:10:0", "2121:0:200"});
    Voucher(3, "2009-01-25", 2, {"2121:500:0", "100201:0:500"});
    ASSERT_TRUE(MonthClose::Close(1).Ok());
    Voucher(4, "2009-02-03", 0, {"100202:1380:0:200:0", "100201:0:1380"});
    Voucher(5, "2009-02-14", 1, {"1001:345:0", "100202:0:345:0:50"});
    Voucher(6, "2009-02-20", 2, {"1131:300:0", "1243:0:300:0:0:0:12"});
    Voucher(7, "2009-02-27", 2, {"1243:150:0:0:0:6:0", "2121:0:150"});
    Voucher(8, "2009-02-28", 0, {"100201:45.5:0", "5101:0:45.5"});
    Voucher(9, "2009-03-05", 0, {"100201:999:0", "1243:0:999:0:0:0:9"});
  }

  // Lines "code:debit:credit[:foreign debit:foreign credit[:units debit:units credit]]".
  static void Voucher(int id, const char* date, int status, const std::vector<const char*>& lines) {
    std::vector<DbStatement> batch{{QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, "
                                                   "VCH_Status) VALUES (?, ?, ?, ?)"),
                                    {id, id, QString::fromUtf8(date), status}}};
    for (const char* line : lines) {
      const QStringList f = QString::fromUtf8(line).split(QLatin1Char(':'));
      const auto n = [&f](int i) { return i < f.size() ? f[i].toDouble() : 0.0; };
      batch.emplace_back(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, "
                                        "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, "
                                        "DTL_QuantityCredit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         DbParams{id, f[0], n(1), n(2), n(3), n(4), n(5), n(6)});
    }
    ASSERT_TRUE(Database::ExecuteBatch(batch)) << Database::LastError().toStdString();
  }

  static ModFormula::Token Token(const char* from, const char* to, const char* key) {
    return {QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(key)};
  }

  // Single-account figures of one period, each read without an error.
  struct Expected {
    const char* from;
    const char* key;
    double value;
  };
  static void ExpectFigures(int period, const std::vector<Expected>& expected) {
    const ModFormula::FigureSource figures = ModAmount::FormulaFigures(period);
    for (const Expected& e : expected) {
      SCOPED_TRACE(std::string(e.from) + "." + e.key);
      const ModFormula::Figure figure = figures(Token(e.from, e.from, e.key));
      EXPECT_EQ(figure.Error.toStdString(), "");
      EXPECT_DOUBLE_EQ(figure.Value, e.value);
    }
  }

  ScriptedPrompter prompter;
};

struct KeyFigure {
  const char* key;
  double value;
};

struct Subject {
  const char* from;
  const char* to;
  std::vector<KeyFigure> figures;
};

// February's figures, worked by hand from the table above the fixture.
const std::vector<Subject> kFebruary = {
    // A dollar leaf: own-currency keys in dollars, T keys in base amounts.
    {"100202", "100202", {{"QC", 400},   {"JC", 400},   {"DC", 0},      {"QM", 550},   {"JM", 550},   {"DM", 0},
                          {"JF", 200},   {"DF", 50},    {"JL", 300},    {"DL", 50},    {"SQ", 150},   {"SN", 250},
                          {"TQC", 2720}, {"TJC", 2720}, {"TDC", 0},     {"TQM", 3755}, {"TJM", 3755}, {"TDM", 0},
                          {"TJF", 1380}, {"TDF", 345},  {"TJL", 2060},  {"TDL", 345},  {"TSQ", 1035}, {"TSN", 1715},
                          {"QQC", 0},    {"QQM", 0},    {"QJF", 0},     {"QDF", 0},    {"QJL", 0},    {"QDL", 0}}},
    // A base-currency quantity leaf: no T figures but the base nets, which are SQ and SN.
    {"1243", "1243", {{"QC", 1000}, {"JC", 1000}, {"DC", 0},    {"QM", 850},  {"JM", 850},  {"DM", 0},
                      {"JF", 150},  {"DF", 300},  {"JL", 350},  {"DL", 300},  {"SQ", -150}, {"SN", 50},
                      {"TQC", 0},   {"TJC", 0},   {"TDC", 0},   {"TQM", 0},   {"TJM", 0},   {"TDM", 0},
                      {"TJF", 0},   {"TDF", 0},   {"TJL", 0},   {"TDL", 0},   {"TSQ", -150}, {"TSN", 50},
                      {"QQC", 50},  {"QQM", 44},  {"QJF", 6},   {"QDF", 12},  {"QJL", 16},  {"QDL", 12}}},
    // A parent alone: its own row for the opening, its leaves' lines (in base amounts, as the
    // parent is kept in RMB) for the movements.
    {"1002", "1002", {{"QC", 7220},  {"JC", 7220},  {"DC", 0},       {"QM", 6920.5},  {"JM", 6920.5}, {"DM", 0},
                      {"JF", 1425.5}, {"DF", 1725}, {"JL", 2105.5},  {"DL", 2225},    {"SQ", -299.5}, {"SN", -119.5},
                      {"TQC", 0},    {"TJC", 0},    {"TDC", 0},      {"TQM", 0},      {"TJM", 0},     {"TDM", 0},
                      {"TJF", 0},    {"TDF", 0},    {"TJL", 0},      {"TDL", 0},      {"TSQ", -299.5}, {"TSN", -119.5},
                      {"QQC", 0},    {"QQM", 0},    {"QJF", 0},      {"QDF", 0},      {"QJL", 0},     {"QDL", 0}}},
    // A range from the dollar leaf to the stock: 100202, 1131 and 1243, not 100201 or 1001 below
    // it, nor 2121 above; side and currency are 100202's, the opening the three rows together.
    {"100202", "1243", {{"QC", 400},   {"JC", 400},   {"DC", 0},     {"QM", 550},   {"JM", 550},   {"DM", 0},
                        {"JF", 200},   {"DF", 50},    {"JL", 300},   {"DL", 50},    {"SQ", 150},   {"SN", 250},
                        {"TQC", 6720}, {"TJC", 6720}, {"TDC", 0},    {"TQM", 7905}, {"TJM", 7905}, {"TDM", 0},
                        {"TJF", 1830}, {"TDF", 645},  {"TJL", 2710}, {"TDL", 645},  {"TSQ", 1185}, {"TSN", 2065},
                        {"QQC", 50},   {"QQM", 44},   {"QJF", 6},    {"QDF", 12},   {"QJL", 16},   {"QDL", 12}}},
    // TO's sub-accounts belong to the range; the opening adds 1001's row and 1002's, not its leaves'.
    {"1001", "1002", {{"QC", 8220}, {"JF", 1770.5}, {"DF", 1725}, {"JL", 2450.5}, {"QM", 8265.5}}},
    // A credit-side account: nets are credit minus debit.
    {"2121", "2121", {{"QC", 1200}, {"JC", 0}, {"DC", 1200}, {"QM", 1350}, {"JM", 0}, {"DM", 1350}, {"SQ", 150}, {"SN", -150},
                      {"TSQ", 150}, {"TSN", -150}}},
    // No currency code: kept in the base currency, so QC reads the amounts, not the empty dollars.
    {"3101", "3101", {{"QC", 10340}, {"TQC", 0}}},
};

TEST_F(AccountFiguresTest, EveryKeyOfLeafParentAndRangeIsTheHandWorkedFigure) {
  const ModFormula::FigureSource figures = ModAmount::FormulaFigures(2);
  for (const Subject& subject : kFebruary) {
    for (const KeyFigure& expected : subject.figures) {
      SCOPED_TRACE(std::string(subject.from) + ":" + subject.to + "." + expected.key);
      const ModFormula::Figure figure = figures(Token(subject.from, subject.to, expected.key));
      EXPECT_EQ(figure.Error.toStdString(), "");
      EXPECT_DOUBLE_EQ(figure.Value, expected.value);
    }
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// The closing debit and credit are the closing balance on their side and 0 on the other, whatever
// the account's normal side; March opens from rows written here (February is never closed):
//   1131 (debit side)  opens 3,000 debit,  debited 1,000, credited 940: closes 3,060 debit
//   2121 (credit side) opens 1,500 credit, debited 300,   credited 100: closes 1,300 credit
//   1001 (debit side)  opens 1,000 debit,  credited 1,500:               closes 500 credit
TEST_F(AccountFiguresTest, ClosingDebitAndCreditAreTheClosingBalanceOnItsSide) {
  ASSERT_TRUE(Database::ExecuteBatch(
      {{QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM) "
                       "VALUES ('1131', 2, 3000, 0), ('2121', 2, 0, 1500), ('1001', 2, 1000, 0)")}}));
  Voucher(10, "2009-03-10", 0, {"1131:1000:0", "5101:0:1000"});
  Voucher(11, "2009-03-11", 0, {"5101:940:0", "1131:0:940"});
  Voucher(12, "2009-03-12", 0, {"2121:300:0", "2121:0:100", "1001:0:1500", "5101:1300:0"});
  ExpectFigures(3, {
      {"1131", "JM", 3060}, {"1131", "DM", 0},    {"1131", "QM", 3060},  {"2121", "JM", 0}, {"2121", "DM", 1300},
      {"2121", "QM", 1300}, {"1001", "JM", 0},    {"1001", "DM", 500},   {"1001", "QM", -500},
      // Base-currency accounts have no base figures of their own.
      {"1131", "TJM", 0},   {"2121", "TDM", 0},
  });
}

// A set started in April keeps the year's movements before the start in its opening position
// (period 3); every year-to-date key counts them. Before April: 5101 debited and credited 9,000
// (carried forward), 1131 debited 4,000 and credited 2,500, the dollar account debited $100 =
// 680, the stock debited 5 units. In April 1131 is debited 1,000 against 5101; the vouchers of
// January and February lie before the start and count nowhere.
//   5101.DL 9,000 + 1,000 = 10,000   5101.JL 9,000         1131.JL 4,000 + 1,000 = 5,000
//   1131.DL 2,500                     1131.SN 5,000 - 2,500 = 2,500
//   100202.JL $100, SN $100, TJL 680  1243.QJL 5
TEST_F(AccountFiguresTest, YearToDateCountsTheMovementsBeforeAMidYearStart) {
  ASSERT_TRUE(Database::ExecuteBatch(
      {{QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-04-01'")},
       {QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountBQ, RST_CreditAmountBQ, "
                       "RST_CurrencyDebitBQ, RST_QuantityDebitBQ) VALUES ('5101', 3, 9000, 9000, 0, 0), "
                       "('1131', 3, 4000, 2500, 0, 0), ('100202', 3, 680, 0, 100, 0), ('1243', 3, 0, 0, 0, 5)")}}));
  Voucher(10, "2009-04-10", 0, {"1131:1000:0", "5101:0:1000"});
  ExpectFigures(4, {
      {"5101", "DL", 10000}, {"5101", "JL", 9000},  {"1131", "JL", 5000},   {"1131", "DL", 2500},
      {"1131", "SN", 2500},  {"1131", "TSN", 2500}, {"100202", "JL", 100},  {"100202", "TJL", 680},
      {"100202", "SN", 100}, {"1243", "QJL", 5},    {"1243", "QDL", 0},     {"1131", "JF", 1000},
  });
}

// The period picks the opening row (period - 1) and the months: period 1 opens from the rows at
// 0; an open period without a closed predecessor has no opening row, so QM is the movement
// alone; a closed year (13) opens from period 12, moves nothing and sums all twelve months.
TEST_F(AccountFiguresTest, PeriodPicksTheOpeningRowAndTheMonths) {
  ASSERT_TRUE(Database::ExecuteBatch({{QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) "
                                                       "VALUES ('100201', 12, 777)")}}));
  struct Case {
    int period;
    const char* from;
    const char* key;
    double value;
  };
  const Case cases[] = {
      {1, "100202", "QC", 300},  {1, "100202", "TQC", 2040}, {1, "100202", "JF", 100}, {1, "100202", "TJF", 680},
      {1, "100202", "QM", 400},  {1, "1002", "QC", 7040},    {1, "1243", "QQM", 50},   {1, "100201", "JL", 0},
      {3, "100201", "QC", 0},    {3, "100201", "QM", 999},   {3, "100201", "JL", 1044.5}, {3, "1243", "QJL", 16},
      {3, "1243", "QDL", 21},    {13, "100201", "QC", 777},  {13, "100201", "JF", 0},  {13, "100201", "QM", 777},
      {13, "100201", "JL", 1044.5}, {13, "100201", "DL", 1880},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.period) + " " + c.from + "." + c.key);
    const ModFormula::Figure figure = ModAmount::FormulaFigures(c.period)(Token(c.from, c.from, c.key));
    EXPECT_EQ(figure.Error.toStdString(), "");
    EXPECT_DOUBLE_EQ(figure.Value, c.value);
  }
}

TEST_F(AccountFiguresTest, KeysIgnoreCaseAndOtherKeysAreRefused) {
  const ModFormula::FigureSource figures = ModAmount::FormulaFigures(2);
  EXPECT_DOUBLE_EQ(figures(Token("1002", "1002", "qm")).Value, 6920.5);
  EXPECT_DOUBLE_EQ(figures(Token("100202", "100202", "Tjm")).Value, 3755);
  for (const char* key : {"XX", "", "Q", "QCC"}) {
    SCOPED_TRACE(key);
    const ModFormula::Figure figure = figures(Token("1002", "1002", key));
    EXPECT_EQ(figure.Error, QStringLiteral("取数项目%1不存在").arg(QString::fromUtf8(key)));
  }
}

// A line whose account is gone must fail with the reason, not move 0 silently.
TEST_F(AccountFiguresTest, AnAccountNotInTheChartIsAnError) {
  const ModFormula::FigureSource figures = ModAmount::FormulaFigures(2);
  for (const char* key : {"QC", "JF", "TSN", "QJF"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(figures(Token("9999", "9999", key)).Error, QStringLiteral("科目9999不存在"));
    EXPECT_EQ(figures(Token("0999", "1002", key)).Error, QStringLiteral("科目0999不存在"));
  }
  EXPECT_EQ(ModAmount::GetCurrentClosingBalance(QStringLiteral("9999")).Error, QStringLiteral("科目9999不存在"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(AccountFiguresTest, AFailedReadIsAnErrorNotZero) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("ALTER TABLE TBL_Rest RENAME TO TBL_RestGone")), 0);
  const ModFormula::FigureSource figures = ModAmount::FormulaFigures(2);
  EXPECT_EQ(figures(Token("1002", "1002", "QM")).Error, QStringLiteral("读取科目1002的期初余额失败"));
  EXPECT_EQ(figures(Token("1001", "1002", "QC")).Error, QStringLiteral("读取科目1001:1002的期初余额失败"));
  // The movements are another read, still there.
  EXPECT_DOUBLE_EQ(figures(Token("1002", "1002", "SQ")).Value, -299.5);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// One source answers every token of a run from one state of the books; a new run sees the change.
TEST_F(AccountFiguresTest, ASourceKeepsWhatItReadForItsRun) {
  const ModFormula::FigureSource run = ModAmount::FormulaFigures(2);
  ASSERT_DOUBLE_EQ(run(Token("100201", "100201", "JF")).Value, 45.5);
  Voucher(10, "2009-02-28", 0, {"100201:100:0", "5101:0:100"});
  const ModFormula::FigureSource copy = run;
  EXPECT_DOUBLE_EQ(copy(Token("100201", "100201", "SQ")).Value, 45.5 - 1380);
  EXPECT_DOUBLE_EQ(ModAmount::FormulaFigures(2)(Token("100201", "100201", "JF")).Value, 145.5);
}

TEST_F(AccountFiguresTest, CurrentBalanceAndMovementOfTheTransferLines) {
  struct Case {
    const char* code;
    double closing;
    double net;
  };
  for (const Case& c : {Case{"1002", 6920.5, -299.5}, Case{"100202", 550, 150}, Case{"2121", 1350, 150}}) {
    SCOPED_TRACE(c.code);
    EXPECT_DOUBLE_EQ(ModAmount::GetCurrentClosingBalance(QString::fromUtf8(c.code)).Value, c.closing);
    EXPECT_DOUBLE_EQ(ModAmount::GetCurrentPeriodNet(QString::fromUtf8(c.code)).Value, c.net);
  }
}

// The months are the fiscal year's even when the set was started in an earlier year; lines dated
// before a start date inside the month do not count.
TEST_F(AccountFiguresTest, AccountVouchersAreLookedForInTheFiscalYear) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2008-07-01'")), 0);
  EXPECT_TRUE(ModAmount::HasAccountVouchers(QStringLiteral("100202"), 2, 2));
  EXPECT_FALSE(ModAmount::HasAccountVouchers(QStringLiteral("1131"), 1, 1));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-02-15'")), 0);
  EXPECT_FALSE(ModAmount::HasAccountVouchers(QStringLiteral("100202"), 1, 2));
  EXPECT_TRUE(ModAmount::HasAccountVouchers(QStringLiteral("1131"), 2, 2));
}

}  // namespace
