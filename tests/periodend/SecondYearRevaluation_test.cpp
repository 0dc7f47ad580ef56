// The exchange adjustment of an account kept by parties, followed from a set's first year through
// its closes and the new year into January of the second year, as a user gets there: after each
// month's adjustment and close, every party's base balance is its own foreign balance at the rate
// and the parties add up to the account.

#include <gtest/gtest.h>

#include "accounts/ChildUnderLeaf.h"
#include "accounts/ClsAccount.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/User.h"
#include "platform/Prompter.h"
#include "support/ForeignReceivableYears.h"
#include "support/TempProgramFolder.h"
#include "vouchers/BillStore.h"

namespace {

using Years = ForeignReceivableYears;
constexpr Years::OpeningDollars Kept = Years::OpeningDollars::Kept;
constexpr Years::OpeningDollars NotKept = Years::OpeningDollars::NotKept;

std::string Joined(const QStringList& lines) { return lines.join(QLatin1Char('|')).toStdString(); }

struct SecondYearCase {
  const char* name;
  std::vector<Years::PartyOpening> openings;
  Years::OpeningDollars dollars;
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
    years.MakeFirstYear(MakeSetFile(Years::kSet, 2025), GetParam().openings, GetParam().dollars);
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    TempProgramFolder::TearDown();
  }

  // What the adjustment of each month says.
  QStringList Said(const std::vector<int>& ranges) const { return Said(ranges, GetParam().unknown); }
  static QStringList Said(const std::vector<int>& ranges, const QStringList& unknown) {
    QStringList text;
    for (const int range : ranges) {
      text << QString::number(range) + QStringLiteral(" 会计期间内的调汇成功。");
      if (!unknown.isEmpty()) {
        text.back() += QStringLiteral("\n下列科目有核算项目的外币余额不明，其汇兑差额记在不带核算项目的分录上：\n"
                                      "1131 应收账款");
      }
    }
    return text;
  }

  // Every party's base balance after the close of `range` is its dollars at the rate (the parties
  // nothing tells keep what they hold), and the parties add up to the account.
  void ExpectEachPartyAtTheRate(int range, double rate) const {
    ExpectEachPartyAtTheRate(range, rate, GetParam().unknown);
  }
  void ExpectEachPartyAtTheRate(int range, double rate, const QStringList& unknown,
                                const QString& account = QStringLiteral("1131")) const {
    const QStringList actual = Years::PartyBalances(range, account);
    QStringList expected = years.PartiesAtRate(range, rate, account);
    double sum = 0;
    for (qsizetype i = 0; i < actual.size(); ++i) {
      if (unknown.contains(actual[i].section(QLatin1Char(' '), 0, 0))) expected[i] = actual[i];
      sum = Amount::Round(sum + actual[i].section(QLatin1Char(' '), 1).toDouble());
    }
    EXPECT_EQ(actual.join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString())
        << "period " << range;
    if (unknown.isEmpty()) {
      EXPECT_DOUBLE_EQ(sum, Years::AccountBalance(range, account)) << "period " << range;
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
  // The year end carries every party's dollars that the first year knew into the second.
  QStringList carried;
  QStringList known;
  for (const QString& party : years.foreign.keys()) {
    if (!GetParam().unknown.contains(party)) known << party + QLatin1Char('=') + QString::number(years.foreign[party], 'f', 2);
  }
  const auto stored = Database::GetRecordset(QStringLiteral(
      "SELECT CSC_HSId, CSC_CurrencyDebit - CSC_CurrencyCredit FROM TBL_FZHSCurrency ORDER BY CSC_HSId"));
  ASSERT_TRUE(stored.has_value());
  for (int r = 0; r < stored->RecordCount(); ++r) {
    carried << stored->Value(r, 0).ToString() + QLatin1Char('=') + QString::number(stored->Value(r, 1).ToDouble(), 'f', 2);
  }
  EXPECT_EQ(Joined(carried), Joined(known));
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

// Two customers more, on file from the start, whom no voucher names in the first year: its closes
// give them rows of nothing, which the new year carries. They open the second year with no dollars,
// known as such: one of them moved in January is revalued as its own, never left to the line
// without a party.
TEST_P(SecondYear, APartyNothingMovedInTheFirstYearOpensTheSecondWithNoDollars) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C04', '丁公司'), "
                                                "('C05', '戊公司')")),
            0);
  years.November(prompter);
  years.December(prompter);
  years.MakeSecondYear();
  years.Move(QDate(2026, 1, 20), "C04", 200, 1440);
  EXPECT_EQ(Joined(years.January(prompter)), Joined(Said({1})));
  ExpectEachPartyAtTheRate(1, 7.30);
}

// A second year made by an older program keeps no party's dollars, and its opening cannot tell
// them: however the first year revalued its parties, bases at one rate are no evidence of dollars.
// Every party then stays on the line without a party and the run names the account.
TEST_P(SecondYear, AnOlderSecondYearDoesNotGuessThePartiesFromItsOpening) {
  years.November(prompter);
  years.December(prompter);
  years.MakeSecondYear();
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_FZHSCurrency")), 0);
  const QStringList all{"C01", "C02", "C03"};
  EXPECT_EQ(Joined(years.January(prompter)), Joined(Said({1}, all)));
  ExpectEachPartyAtTheRate(1, 7.30, all);
}

// A sub-account under the receivable once the second year has its parties' dollars: the child takes
// every party's foreign opening with its balances, so January's adjustment revalues each party of the
// child at its own dollars, names a party on each of the child's lines, and the parties add up to
// the child after the close.
TEST_P(SecondYear, ASubAccountUnderTheReceivableTakesEveryPartysDollars) {
  years.November(prompter);
  years.December(prompter);
  years.MakeSecondYear();
  ClsAccount child;
  child.SetAccountCode(QStringLiteral("113101"));
  child.SetAccountName(QStringLiteral("美元客户"));
  child.SetAccountLevel(2);
  child.SetAccountType(DbValue(1));
  child.SetDebitCredit(1);
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccount::InsertAccountWithMoves(child), ModAccount::AddResult::Saved);
  years.receivable = child.AccountCode();
  const QStringList unknown = GetParam().unknown;
  EXPECT_EQ(Joined(years.January(prompter)),
            Said({1}).join(QLatin1Char('|')).replace(QStringLiteral("1131 应收账款"), QStringLiteral("113101 美元客户")).toStdString());
  ExpectEachPartyAtTheRate(1, 7.30, unknown, years.receivable);
  const auto partyless = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId "
                     "WHERE m.VCH_Checked = ? AND d.DTL_AccountCode = '113101' AND ifnull(d.DTL_CustomerID, '') = ''"),
      {ModBill::kExchangeAdjustTag});
  ASSERT_TRUE(partyless.has_value());
  EXPECT_EQ(partyless->ToInt(), unknown.isEmpty() ? 0 : 1);
  const auto left = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_FZHSCurrency WHERE CSC_AccCode = '1131'"));
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->ToInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, SecondYear,
    ::testing::Values(
        SecondYearCase{"NoOpenings", {}, Kept, {}},
        SecondYearCase{"OpeningsKept", {{"C01", 500, 3550}, {"C02", 1500, 10650}}, Kept, {}},
        // The parties' dollars were never kept, and no rate of their bases tells them: 500 at 7.10
        // and 1,500 at 7.10 might as well be 600 and 1,400 at other rates.
        SecondYearCase{"OpeningsAtOneRateNotKept", {{"C01", 500, 3550}, {"C02", 1500, 10650}}, NotKept, {"C01", "C02"}},
        // 500 at 7.00 and 1,500 at 7.12.
        SecondYearCase{"OpeningsAtTwoRatesNotKept", {{"C01", 500, 3500}, {"C02", 1500, 10680}}, NotKept, {"C01", "C02"}},
        // 1,000 at 6.86 and 1,000 at 7.14 happen to divide by 7.00 too: taken for 980 and 1,020
        // dollars, November left C01 at 7,056.00 and C02 at 8,784.00 and said nothing.
        SecondYearCase{"BasesThatFitOneRate", {{"C01", 1000, 6860}, {"C02", 1000, 7140}}, Kept, {}},
        SecondYearCase{"BasesThatFitOneRateNotKept", {{"C01", 1000, 6860}, {"C02", 1000, 7140}}, NotKept, {"C01", "C02"}},
        // C01's 13.89 dollars at a base of nothing (1,000 invoiced at 7.10, 7,100 received at 7.20):
        // taken for no dollars, all 513.89 went to C02, November leaving C01 at 0.00 and C02 at
        // 5,140.01 and saying nothing.
        SecondYearCase{"DollarsAtNoBase", {{"C01", 13.89, 0}, {"C02", 500, 3550}}, Kept, {}},
        SecondYearCase{"DollarsAtNoBaseNotKept", {{"C01", 13.89, 0}, {"C02", 500, 3550}}, NotKept, {"C01", "C02"}}),
    [](const ::testing::TestParamInfo<SecondYearCase>& info) { return std::string(info.param.name); });

}  // namespace
