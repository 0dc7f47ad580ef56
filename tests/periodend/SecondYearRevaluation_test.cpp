// The exchange adjustment of an account kept by parties, followed from a set's first year through
// its closes and the new year into January of the second year, as a user gets there: after each
// month's adjustment and close, every party's base balance is its own foreign balance at the rate
// and the parties add up to the account.

#include <gtest/gtest.h>

#include <QMap>

#include "accountsets/NewYear.h"
#include "data/Recordset.h"
#include "data/User.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/MonthClose.h"
#include "support/OpenSet.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

const QString kSet = QStringLiteral("外币");

// How the set's first year opens on 1131 (USD, kept by parties): foreign and base balance per party.
struct PartyOpening {
  const char* party;
  double currency;
  double base;
};

struct Case {
  const char* name;
  std::vector<PartyOpening> openings;
  // The parties whose foreign balance nothing tells, in the first year and the second: their part
  // stays on the line without a party, and the run's message names the account.
  QStringList unknown;
};

class SecondYear : public VoucherFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    ClsUser user;
    user.UserName = QStringLiteral("主管");
    ModCommon::SetCurrentUser(user);
    SetState state;
    state.startDate = QStringLiteral("2025-11-01");
    state.closedThrough = 10;
    WriteSetState(MakeSetFile(kSet, 2025), 2025, state);
    ASSERT_TRUE(OpenAsCurrentSet(kSet, 2025));
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 1"));
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 2, ACC_BZ = 'USD', ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C01', '甲公司'), ('C02', '乙公司'), "
                        "('C03', '丙公司')"));
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                        "'2025-11-01', 7.10)"));
    double currency = 0;
    double base = 0;
    for (const PartyOpening& opening : GetParam().openings) {
      Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
                          "CSR_DebitAmountQM) VALUES ('1131', 1, ?, 10, ?, ?)"),
           {opening.party, opening.base, opening.base});
      foreign[opening.party] += opening.currency;
      currency += opening.currency;
      base += opening.base;
    }
    if (base != 0) {
      Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CurrencyDebitQM, RST_DebitAmountQM) "
                          "VALUES ('1131', 10, ?, ?)"),
           {currency, base});
      Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQM) VALUES ('3101', 10, ?)"),
           {base});
    }
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    VoucherFixture::TearDown();
  }

  // A posted voucher moving `usd` dollars (booked at `base`) into the party's receivable from cash,
  // or out of it when negative.
  void Move(const QDate& date, const char* party, double usd, double base) {
    const bool in = usd > 0;
    ClsBillMaster bill = Voucher(++lastId, kTransfer, lastId, date,
                                 {{.account = QStringLiteral("1131"), .debit = in ? base : 0, .credit = in ? 0 : -base,
                                   .currencyDebit = in ? usd : 0, .currencyCredit = in ? 0 : -usd,
                                   .customer = QString::fromLatin1(party)},
                                  {.account = QStringLiteral("1001"), .debit = in ? 0 : -base, .credit = in ? base : 0}});
    ASSERT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
    foreign[party] += usd;
  }

  // The month's adjustment at `rate`, every voucher posted, the month closed; what the run said.
  QStringList Revalue(int range, double rate) {
    prompter.Clear();
    Exec(QStringLiteral("UPDATE TBL_Rate SET RAT_Rate = ? WHERE Rat_Code = 'USD'"), {rate});
    const AdjustRateRun::Result run =
        AdjustRateRun::Generate({QStringLiteral("550302"), QStringLiteral("结转汇兑损益"), QStringLiteral("转")});
    EXPECT_EQ(run.outcome, AdjustRateRun::Outcome::Saved);
    const QStringList said = prompter.Texts();
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'"));
    EXPECT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done);
    lastId = Value(QStringLiteral("SELECT ifnull(max(VCH_MasterId), 0) FROM TBL_BillMaster")).toInt();
    return said;
  }

  // Every party's base balance after the close of `range` against its foreign balance at the rate,
  // "party base" each; the parties' sum against the account's balance.
  void ExpectEachPartyAtTheRate(int range, double rate, const QString& when) {
    const auto rows = Database::GetRecordset(
        QStringLiteral("SELECT CSR_HSId, CSR_DebitAmountQM - CSR_CreditAmountQM FROM TBL_FZHSRest WHERE "
                       "CSR_AccCode = '1131' AND CSR_HSType = 1 AND CSR_Range = ? ORDER BY CSR_HSId"),
        {range});
    ASSERT_TRUE(rows.has_value());
    QStringList actual;
    QStringList expected;
    double sum = 0;
    for (int r = 0; r < rows->RecordCount(); ++r) {
      const QString party = rows->Value(r, 0).ToString();
      const double base = Amount::Round(rows->Value(r, 1).ToDouble());
      sum = Amount::Round(sum + base);
      actual << party + QLatin1Char(' ') + QString::number(base, 'f', 2);
      if (GetParam().unknown.contains(party)) {
        expected << actual.back();
      } else {
        expected << party + QLatin1Char(' ') + QString::number(Amount::Round(foreign[party] * rate), 'f', 2);
      }
    }
    EXPECT_EQ(actual, expected) << when.toStdString();
    const double account = Value(QStringLiteral("SELECT RST_DebitAmountQM - RST_CreditAmountQM FROM TBL_Rest WHERE "
                                                 "RST_AccId = '1131' AND RST_Range = ?"),
                                 {range})
                               .toDouble();
    if (GetParam().unknown.isEmpty()) {
      EXPECT_DOUBLE_EQ(sum, Amount::Round(account)) << when.toStdString();
    }
  }

  QStringList Said(int range) const {
    QStringList text{QString::number(range) + QStringLiteral(" 会计期间内的调汇成功。")};
    if (!GetParam().unknown.isEmpty()) {
      text.front() += QStringLiteral("\n下列科目有核算项目的外币余额不明，其汇兑差额记在不带核算项目的分录上：\n1131 应收账款");
    }
    return text;
  }

  void FirstYear() {
    Move(QDate(2025, 11, 10), "C03", 300, 2136);
    Move(QDate(2025, 11, 20), "C02", 200, 1430);
    EXPECT_EQ(Revalue(11, 7.20), Said(11));
    ExpectEachPartyAtTheRate(11, 7.20, QStringLiteral("November"));
    Move(QDate(2025, 12, 5), "C01", 100, 718);
    Move(QDate(2025, 12, 15), "C02", -500, -3600);
    EXPECT_EQ(Revalue(12, 7.15), Said(12));
    ExpectEachPartyAtTheRate(12, 7.15, QStringLiteral("December"));
  }

  void SecondYearJanuary() {
    QString why;
    ASSERT_TRUE(ModNewYear::CreateNew(kSet, false, &why)) << why.toStdString();
    ASSERT_TRUE(OpenAsCurrentSet(kSet, 2026));
    lastId = 0;
    Move(QDate(2026, 1, 12), "C03", -100, -725);
    Move(QDate(2026, 1, 18), "C01", 50, 362);
    EXPECT_EQ(Revalue(1, 7.30), Said(1));
    ExpectEachPartyAtTheRate(1, 7.30, QStringLiteral("January"));
  }

  QMap<QString, double> foreign;  // each party's dollars, as the test moved them
  qint32 lastId = 0;
};

TEST_P(SecondYear, EveryPartyIsRevaluedAtItsOwnForeignBalance) {
  FirstYear();
  SecondYearJanuary();
  // January's voucher on 1131 names a party on every line when every party's dollars are known.
  const QString partyless = Value(
      QStringLiteral("SELECT count(*) FROM TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId "
                     "WHERE m.VCH_Checked = ? AND d.DTL_AccountCode = '1131' AND ifnull(d.DTL_CustomerID, '') = ''"),
      {ModBill::kExchangeAdjustTag});
  EXPECT_EQ(partyless, GetParam().unknown.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
}

// A second year made by an older program keeps no party's dollars: at its first adjustment they
// are worked out from the opening, which after December's adjustment holds every party at one rate.
TEST_P(SecondYear, AnOlderSecondYearWorksThePartiesOutFromItsOpening) {
  if (!GetParam().unknown.isEmpty()) GTEST_SKIP() << "nothing to work out where the first year knew nothing";
  FirstYear();
  QString why;
  ASSERT_TRUE(ModNewYear::CreateNew(kSet, false, &why)) << why.toStdString();
  ASSERT_TRUE(OpenAsCurrentSet(kSet, 2026));
  ASSERT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSCurrency")), QStringLiteral("3"));
  Exec(QStringLiteral("DELETE FROM TBL_FZHSCurrency"));
  lastId = 0;
  Move(QDate(2026, 1, 12), "C03", -100, -725);
  EXPECT_EQ(Revalue(1, 7.30), Said(1));
  ExpectEachPartyAtTheRate(1, 7.30, QStringLiteral("January of an older file"));
}

INSTANTIATE_TEST_SUITE_P(
    Openings, SecondYear,
    ::testing::Values(Case{"NoOpenings", {}, {}},
                      Case{"OpeningsAtOneRate", {{"C01", 500, 3550}, {"C02", 1500, 10650}}, {}},
                      // 500 at 7.00 and 1,500 at 7.10: no one rate gives both back.
                      Case{"OpeningsAtTwoRates", {{"C01", 500, 3500}, {"C02", 1500, 10650}}, {"C01", "C02"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
