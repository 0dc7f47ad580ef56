// Ending initialisation from the vouchers entered before the set's start, with and without the
// vouchers being the set's own opening method.

#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapHome.h"
#include "data/Database.h"
#include "support/OpeningSet.h"

namespace {

using ModWrapHome::StartWrapOptions;

class StartWrapTest : public OpeningSetTest {
 protected:
  // Vouchers: 1 in the year before, 2 in February, 3 on 1 April, each cash against capital; voucher 2
  // also moves 2.5 and 0.25 of 甲商品 in and out, fractions a whole-number rounding would lose.
  void Vouchers() {
    Exec({QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_EnterDate) VALUES "
                         "(1, '2008-12-20'), (2, '2009-02-10'), (3, '2009-04-01')"),
          QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, "
                         "DTL_QuantityDebit, DTL_QuantityCredit) VALUES "
                         "(1, '1001', 100, 0, 0, 0), (1, '3101', 0, 100, 0, 0), "
                         "(2, '1001', 40, 0, 0, 0), (2, '3101', 0, 40, 0, 0), "
                         "(2, '124301', 0, 0, 2.5, 0.25), (2, '124302', 0, 0, 0, 3.5), "
                         "(3, '1001', 7, 0, 0, 0), (3, '3101', 0, 7, 0, 0)")});
  }
  static int Count(const QString& sql) { return Database::GetValue(sql)->ToInt(); }
  static bool Started() { return ModAccountWrap::AccountWrap().IsStartStatusTrue(); }
};

TEST_F(StartWrapTest, RowsClosedPeriodsAndPostingFollowTheStartAndTheMethod) {
  const struct Case {
    const char* start;
    bool fromVouchers;
    bool yearOpeningThere;  // period-0 rows exist beforehand (cash 999)
    int period;
    double cashAtPeriod, capitalCreditAtPeriod, goodsDebitQty, goods2CreditQty;
    double cashAtZero;  // -1: no row of period 0
    int closed, posted;
  } cases[] = {
      // A January start: the vouchers of the year before make the period-0 rows; nothing is closed.
      {"2009-01-01", false, false, 0, 100, 100, 0, 0, 100, 0, 0},
      {"2009-01-01", true, false, 0, 100, 100, 0, 0, 100, 0, 1},
      // April by the balances method: period 3 only; the voucher on the start date counts for nothing.
      {"2009-04-01", false, false, 3, 140, 140, 2.25, 3.5, -1, 3, 0},
      // April by the vouchers method: the year opening too, from the vouchers before 1 January only.
      {"2009-04-01", true, false, 3, 140, 140, 2.25, 3.5, 100, 3, 2},
      // A year opening there already stays as it is.
      {"2009-04-01", true, true, 3, 140, 140, 2.25, 3.5, 999, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.fromVouchers ? " vouchers" : " balances") + (c.yearOpeningThere ? " with 0" : ""));
    TearDown();
    SetUp();
    ASSERT_TRUE(OpenOpeningSet(QString::fromLatin1(c.start)));
    Vouchers();
    // A row the period had is replaced, not doubled.
    Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('1001', %1, 5)").arg(c.period)});
    if (c.yearOpeningThere) {
      Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('1001', 0, 999)")});
    }
    ASSERT_TRUE(ModWrapHome::startWrap(StartWrapOptions{c.fromVouchers}));
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("已结束初始化。"));
    EXPECT_TRUE(Started());
    EXPECT_EQ(Stored("1001", c.period, "RST_DebitAmountQM"), c.cashAtPeriod);
    EXPECT_EQ(Stored("3101", c.period, "RST_CreditAmountQM"), c.capitalCreditAtPeriod);
    EXPECT_EQ(Stored("3101", c.period, "RST_DebitAmountQM"), 0);
    EXPECT_EQ(Stored("124301", c.period, "RST_QuantityDebitQM"), c.goodsDebitQty);
    EXPECT_EQ(Stored("124302", c.period, "RST_QuantityCreditQM"), c.goods2CreditQty);
    // A parent takes its subtree, netted to one side.
    EXPECT_EQ(Stored("1243", c.period, "RST_QuantityCreditQM"), c.goods2CreditQty - c.goodsDebitQty);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_AccId='1001' AND RST_Range=%1").arg(c.period)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range=%1").arg(c.period)),
              Count(QStringLiteral("SELECT count(*) FROM TBL_Account")))
        << "one row for every account, those without lines included";
    if (c.cashAtZero < 0) {
      EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range=0")), 0);
    } else {
      EXPECT_EQ(Stored("1001", 0, "RST_DebitAmountQM"), c.cashAtZero);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Flag<>0 AND Range>0")), c.closed);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Status=2")), c.posted);
    EXPECT_EQ(Count(QStringLiteral("SELECT VCH_Status FROM TBL_BillMaster WHERE VCH_MasterId=3")), 0)
        << "the voucher dated on the start is not posted";
  }
}

TEST_F(StartWrapTest, AFailedStepLeavesTheSetUnderPreparationAndWritesNothing) {
  ASSERT_TRUE(OpenOpeningSet("2009-04-01"));
  Vouchers();
  Exec({QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF VCH_Status ON TBL_BillMaster "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
  EXPECT_FALSE(ModWrapHome::startWrap(StartWrapOptions{true}));
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("程序发生内部错误！"));
  EXPECT_FALSE(Started());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Rest")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Flag<>0")), 0);
}

}  // namespace
