// The exchange adjustment of an account kept by parties, followed from a set's first year through
// its closes and the new year into January of the second year, as a user gets there: after each
// month's adjustment and close, every party's base balance is its own foreign balance at the rate
// and the parties add up to the account.

#include <gtest/gtest.h>

#include "data/Amount.h"
#include "data/Recordset.h"
#include "data/User.h"
#include "support/ForeignReceivableYears.h"
#include "support/TempProgramFolder.h"
#include "vouchers/BillStore.h"

namespace {

using Years = ForeignReceivableYears;

std::string Joined(const QStringList& lines) { return lines.join(QLatin1Char('|')).toStdString(); }

struct SecondYearCase {
  const char* name;
  std::vector<Years::PartyOpening> openings;
  // The parties whose dollars nothing tells, in the first year and the second: their part stays on
  // the line without a party, and the run's message names the account.
  QStringList unknown;
};

class SecondYear : public TempProgramFolder, public ::testing::WithParamInterface<SecondYearCase> {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ClsUser user;
    user.UserName = QStringLiteral("主管");
    user.UserAuth = ClsUser::Supervisor;
    ModCommon::SetCurrentUser(user);
    years.MakeFirstYear(MakeSetFile(Years::kSet, 2025), GetParam().openings);
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    TempProgramFolder::TearDown();
  }

  // What the adjustment of each month says.
  QStringList Said(const std::vector<int>& ranges) const {
    QStringList text;
    for (const int range : ranges) {
      text << QString::number(range) + QStringLiteral(" 会计期间内的调汇成功。");
      if (!GetParam().unknown.isEmpty()) {
        text.back() += QStringLiteral("\n下列科目有核算项目的外币余额不明，其汇兑差额记在不带核算项目的分录上：\n"
                                      "1131 应收账款");
      }
    }
    return text;
  }

  // Every party's base balance after the close of `range` is its dollars at the rate (the parties
  // nothing tells keep what they hold), and the parties add up to the account.
  void ExpectEachPartyAtTheRate(int range, double rate) const {
    const QStringList actual = Years::PartyBalances(range);
    QStringList expected = years.PartiesAtRate(range, rate);
    double sum = 0;
    for (qsizetype i = 0; i < actual.size(); ++i) {
      if (GetParam().unknown.contains(actual[i].section(QLatin1Char(' '), 0, 0))) expected[i] = actual[i];
      sum = Amount::Round(sum + actual[i].section(QLatin1Char(' '), 1).toDouble());
    }
    EXPECT_EQ(actual.join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString())
        << "period " << range;
    if (GetParam().unknown.isEmpty()) {
      EXPECT_DOUBLE_EQ(sum, Years::AccountBalance(range)) << "period " << range;
    }
  }

  Years years;
};

TEST_P(SecondYear, EveryPartyIsRevaluedAtItsOwnForeignBalance) {
  EXPECT_EQ(Joined(years.November(prompter)), Joined(Said({11})));
  ExpectEachPartyAtTheRate(11, 7.20);
  EXPECT_EQ(Joined(years.December(prompter)), Joined(Said({12})));
  ExpectEachPartyAtTheRate(12, 7.15);
  years.MakeSecondYear();
  EXPECT_EQ(Joined(years.January(prompter)), Joined(Said({1})));
  ExpectEachPartyAtTheRate(1, 7.30);
  // January's voucher names a party on every line of 1131 when every party's dollars are known.
  const auto partyless = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId "
                     "WHERE m.VCH_Checked = ? AND d.DTL_AccountCode = '1131' AND ifnull(d.DTL_CustomerID, '') = ''"),
      {ModBill::kExchangeAdjustTag});
  ASSERT_TRUE(partyless.has_value());
  EXPECT_EQ(partyless->ToInt(), GetParam().unknown.isEmpty() ? 0 : 1);
}

// A second year made by an older program keeps no party's dollars: at its first adjustment they
// are worked out from its opening, which after December's adjustment holds every party at one rate.
TEST_P(SecondYear, AnOlderSecondYearWorksThePartiesOutFromItsOpening) {
  if (!GetParam().unknown.isEmpty()) GTEST_SKIP() << "the first year knew nothing to carry";
  years.November(prompter);
  years.December(prompter);
  years.MakeSecondYear();
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_FZHSCurrency"))->ToInt(), 3);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_FZHSCurrency")), 0);
  EXPECT_EQ(Joined(years.January(prompter)), Joined(Said({1})));
  ExpectEachPartyAtTheRate(1, 7.30);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, SecondYear,
    ::testing::Values(SecondYearCase{"NoOpenings", {}, {}},
                      SecondYearCase{"OpeningsAtOneRate", {{"C01", 500, 3550}, {"C02", 1500, 10650}}, {}},
                      // 500 at 7.00 and 1,500 at 7.12: no one rate gives both back.
                      SecondYearCase{"OpeningsAtTwoRates", {{"C01", 500, 3500}, {"C02", 1500, 10680}}, {"C01", "C02"}}),
    [](const ::testing::TestParamInfo<SecondYearCase>& info) { return std::string(info.param.name); });

}  // namespace
