// The exchange adjustment on a set: the balances it reads (opening position netted, the month's
// vouchers, earlier adjustment vouchers left out), the vouchers it writes, a rerun that replaces
// them and a failed run that keeps them.

#include <gtest/gtest.h>

#include "data/Recordset.h"
#include "data/User.h"
#include "periodend/AdjustRateInput.h"
#include "periodend/AdjustRateReport.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/ModAdjustRate.h"
#include "periodend/PeriodRows.h"
#include "support/KillAtStep.h"
#include "support/UnreadRows.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

// 1002 银行存款 with USD, HKD and EUR accounts revalued at month end, an RMB one and a USD one
// that is not; 212101 a USD payable. USD 6.9 and HKD 0.88 have rates, EUR has none.
class AdjustRateSet : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    ClsUser user;
    user.UserName = QStringLiteral("主管");
    user.UserAuth = ClsUser::Supervisor;
    ModCommon::SetCurrentUser(user);
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 2, ACC_BZ = 'USD' WHERE ACC_Code = '1002'"));
    const struct {
      const char* code;
      const char* name;
      int wbhs;
      const char* currency;
      int side;
    } accounts[] = {{"100201", "美元户", 2, "USD", 1}, {"100202", "港币户", 2, "HKD", 1}, {"100203", "欧元户", 2, "EUR", 1},
                    {"100204", "人民币户", 2, "RMB", 1}, {"100205", "美元日结户", 1, "USD", 1},
                    {"212101", "美国客户", 2, "usd", 2}};
    for (const auto& a : accounts) {
      Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_WBHS, ACC_BZ, ACC_JD) "
                          "VALUES (?, ?, 2, ?, ?, ?)"),
           {a.code, a.name, a.wbhs, a.currency, a.side});
    }
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES "
                        "('USD', '美元', '2009-01-01', 6.9), ('HKD', '港币', '2009-01-01', 0.88)"));
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    VoucherFixture::TearDown();
  }

  // A closing row of period `range`: foreign and base debit and credit.
  static void Closing(const char* code, int range, double cd, double cc, double da, double ca) {
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CurrencyDebitQM, RST_CurrencyCreditQM, "
                        "RST_DebitAmountQM, RST_CreditAmountQM) VALUES (?, ?, ?, ?, ?, ?)"),
         {code, range, cd, cc, da, ca});
  }
  static void Store(qint32 id, qint32 no, const QDate& date, std::vector<LineSpec> lines, int status = 0,
                    const QString& checked = QString()) {
    ClsBillMaster bill = Voucher(id, kTransfer, no, date, std::move(lines));
    bill.Status = static_cast<qint16>(status);
    bill.Checked = checked;
    ASSERT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
  }
  // The January of the fixture: opening positions at period 0, two vouchers that count, an
  // earlier adjustment voucher (number 2) and a February voucher that do not.
  void January() {
    Closing("1002", 0, 100, 0, 685, 0);       // a parent: never revalued itself
    Closing("100201", 0, 100, 0, 680, 0);
    Closing("100202", 0, 0, 0, 5, 0);         // settled in HKD at another rate: a base residual
    Closing("100203", 0, 10, 0, 75, 0);       // EUR has no rate
    Closing("100204", 0, 0, 0, 500, 0);       // the set's own currency
    Closing("100205", 0, 100, 0, 690, 0);     // revalued day by day, not here
    Closing("212101", 0, 30, 80, 204, 544);   // both sides: nets to 50 USD / 340 on the credit side
    Store(1, 1, QDate(2009, 1, 10),
          {{.account = QStringLiteral("100201"), .debit = 69, .currencyDebit = 10},
           {.account = QStringLiteral("1001"), .credit = 69}});
    Store(2, 2, QDate(2009, 1, 31),
          {{.account = QStringLiteral("100201"), .debit = 999, .currencyDebit = 1},
           {.account = QStringLiteral("550302"), .credit = 999}},
          1, ModBill::kExchangeAdjustTag);
    Store(3, 3, QDate(2009, 1, 20),
          {{.account = QStringLiteral("100201"), .debit = 34, .currencyDebit = 5},
           {.account = QStringLiteral("100201"), .credit = 13.6, .currencyCredit = 2},
           {.account = QStringLiteral("1001"), .credit = 20.4}},
          2);
    Store(4, 1, QDate(2009, 2, 3),
          {{.account = QStringLiteral("100201"), .debit = 70, .currencyDebit = 10},
           {.account = QStringLiteral("1001"), .credit = 70}});
  }

  static QStringList Rows(const std::vector<ModAdjustRate::AdjustRateRow>& rows) {
    QStringList text;
    for (const auto& r : rows) {
      text << QStringList{r.accountCode, r.currency, QString::number(r.currencyDebit), QString::number(r.currencyCredit),
                          QString::number(r.debitAmount), QString::number(r.creditAmount)}
                  .join(QLatin1Char('|'));
    }
    return text;
  }
  // The adjustment vouchers: "id|type|no|date|status|enter|checked|checkedDate" then one
  // "explanation|account|debit|credit" per line in line order.
  static QStringList Tagged() {
    QStringList text;
    const std::optional<Recordset> heads = Database::GetRecordset(
        QStringLiteral("SELECT VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Status, VCH_Enter, "
                       "VCH_CheckedDate FROM TBL_BillMaster WHERE VCH_Checked = ? ORDER BY VCH_No"),
        {ModBill::kExchangeAdjustTag});
    EXPECT_TRUE(heads.has_value());
    for (int r = 0; heads && r < heads->RecordCount(); ++r) {
      QStringList head;
      for (int f = 1; f < heads->FieldCount(); ++f) head << heads->Value(r, f).ToString();
      text << head.join(QLatin1Char('|'));
      const std::optional<Recordset> lines = Database::GetRecordset(
          QStringLiteral("SELECT DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount "
                         "FROM TBL_BillDetail WHERE DTL_MasterId = ? ORDER BY DTL_DetailId"),
          {heads->Value(r, 0)});
      for (int l = 0; lines && l < lines->RecordCount(); ++l) {
        text << QStringLiteral("  ") + lines->Value(l, 0).ToString() + QLatin1Char('|') +
                    lines->Value(l, 1).ToString() + QLatin1Char('|') +
                    QString::number(lines->Value(l, 2).ToDouble()) + QLatin1Char('|') +
                    QString::number(lines->Value(l, 3).ToDouble());
      }
    }
    return text;
  }
  static AdjustRateRun::Settings Settings() {
    return {QStringLiteral(" 550302 "), QStringLiteral(" 结转汇兑损益 "), QStringLiteral("转")};
  }

  // What the January run writes: HKD (a loss of 5, no flip on the debit-side 550302), then USD (a
  // gain of 5.30: the closing line a negative debit, the account lines turned over).
  const QStringList january_{
      QStringLiteral("3|3|2009-01-31|1|主管|2009-01-31"),
      QStringLiteral("  港币|100202|0|5"),
      QStringLiteral("  结转汇兑损益|550302|5|0"),
      QStringLiteral("3|4|2009-01-31|1|主管|2009-01-31"),
      QStringLiteral("  美元|100201|0|-10.3"),
      QStringLiteral("  美元|212101|-5|0"),
      QStringLiteral("  结转汇兑损益|550302|-5.3|0")};
};

TEST_F(AdjustRateSet, RowsNetTheOpeningPositionAndLeaveOutWhatDoesNotCount) {
  January();
  const auto rows = ModAdjustRate::GetAdjustRateRows(1);
  ASSERT_TRUE(rows.has_value()) << Database::LastError().toStdString();
  EXPECT_EQ(Rows(*rows), (QStringList{QStringLiteral("100201|USD|100|0|680|0"), QStringLiteral("100201|USD|10|0|69|0"),
                                      QStringLiteral("100201|USD|5|2|34|13.6"), QStringLiteral("100202|HKD|0|0|5|0"),
                                      QStringLiteral("100203|EUR|10|0|75|0"), QStringLiteral("212101|usd|0|50|0|340")}));

  const auto data = ModAdjustRate::GetAdjustRateData(1);
  ASSERT_TRUE(data.has_value());
  QStringList summed;
  for (const auto& balance : *data) summed << Rows({balance.row}).front() + QLatin1Char('@') + QString::number(balance.rate);
  EXPECT_EQ(summed, (QStringList{QStringLiteral("100202|HKD|0|0|5|0@0.88"), QStringLiteral("100201|USD|115|2|783|13.6@6.9"),
                                 QStringLiteral("212101|usd|0|50|0|340@6.9")}));
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(AdjustRateSet, TheTableOfTheMonthRowByRow) {
  January();
  const std::optional<AdjustRateReport::Table> table = AdjustRateReport::Load(1);
  ASSERT_TRUE(table.has_value());
  QStringList lines;
  for (const auto& line : table->lines) {
    lines << QStringList{line.accountCode, line.fullName, QString::number(line.rateBefore, 'f', 8),
                         QString::number(line.baseBefore), QString::number(line.baseAfter),
                         QString::number(line.difference)}
                 .join(QLatin1Char('|'));
  }
  EXPECT_EQ(lines, (QStringList{QStringLiteral("100201|银行存款 - 美元户|6.80000000|680|690|10"),
                                QStringLiteral("100201|银行存款 - 美元户|6.90000000|69|69|0"),
                                QStringLiteral("100201|银行存款 - 美元户|6.80000000|20.4|20.7|0.3"),
                                QStringLiteral("100202|银行存款 - 港币户|0.00000000|5|0|-5"),
                                QStringLiteral("100203|银行存款 - 欧元户|7.50000000|75|0|-75"),
                                QStringLiteral("212101|应付账款 - 美国客户|6.80000000|340|345|5")}));
  EXPECT_DOUBLE_EQ(table->totalDifference, 10 + 0 + 0.3 - 5 - 75 - 5);
}

TEST_F(AdjustRateSet, OneVoucherPerCurrencyReplacingTheEarlierOneAndClosingItsNumber) {
  January();
  const AdjustRateRun::Result result = AdjustRateRun::Generate(Settings());
  EXPECT_EQ(result.outcome, AdjustRateRun::Outcome::Saved);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("1 会计期间内的调汇成功。")});
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Information);
  EXPECT_EQ(Tagged(), january_);
  // The posted voucher numbered 3 moved down into the gap the earlier adjustment left.
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = 3")), QStringLiteral("2"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = 2")), QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = 2")), QStringLiteral("0"));
  ASSERT_EQ(result.masterIds.size(), 2u);

  // Run again: the same vouchers under new ids, nothing added.
  prompter.Clear();
  const AdjustRateRun::Result again = AdjustRateRun::Generate(Settings());
  EXPECT_EQ(again.outcome, AdjustRateRun::Outcome::Saved);
  EXPECT_EQ(Tagged(), january_);
  EXPECT_NE(again.masterIds, result.masterIds);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 5);
}

TEST_F(AdjustRateSet, AFailedRunKeepsTheEarlierVouchers) {
  January();
  ASSERT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Saved);
  prompter.Clear();
  // The next run fails at the closing line of its second voucher.
  Exec(QStringLiteral("CREATE TRIGGER FailClosing BEFORE INSERT ON TBL_BillDetail WHEN NEW.DTL_CreditAmount = 0 "
                      "AND NEW.DTL_DebitAmount = -5.3 BEGIN SELECT RAISE(ABORT, 'x'); END"));
  const AdjustRateRun::Result failed = AdjustRateRun::Generate(Settings());
  EXPECT_EQ(failed.outcome, AdjustRateRun::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("1 会计期间内的调汇失败，请重试。")});
  EXPECT_EQ(Tagged(), january_);
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = 3")), QStringLiteral("2"));
}

// "自动过账": the vouchers this run saves are posted with it, and nothing else of the month. A run
// stopped anywhere leaves the month as it was (the earlier adjustment voucher, number 2, still
// there and reviewed); a whole run leaves the new vouchers posted, never saved and not posted.
TEST_F(AdjustRateSet, PostingAtOncePostsTheVouchersJustSavedOrNothingAtAll) {
  January();
  const auto month = [] {
    QStringList states;
    const std::optional<Recordset> rows = Database::GetRecordset(QStringLiteral(
        "SELECT VCH_No, VCH_Status, VCH_Checked FROM TBL_BillMaster WHERE VCH_EnterDate < '2009-02-01' ORDER BY VCH_No"));
    EXPECT_TRUE(rows.has_value());
    for (int r = 0; rows && r < rows->RecordCount(); ++r)
      states << rows->Value(r, 0).ToString() + QLatin1Char(' ') + rows->Value(r, 1).ToString() +
                    (rows->Value(r, 2).ToString() == ModBill::kExchangeAdjustTag ? QStringLiteral(" 调汇") : QString());
    return states;
  };
  const QStringList before = month();
  ASSERT_EQ(before, (QStringList{QStringLiteral("1 0"), QStringLiteral("2 1 调汇"), QStringLiteral("3 2")}));
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009)); };
  const QStringList steps = KillAtEveryStep([] {},
                                            [&] {
                                              open();
                                              AdjustRateRun::Generate(Settings(), true);
                                            },
                                            [&](const QString& step) {
                                              open();
                                              EXPECT_EQ(month(), before) << step.toStdString();
                                              Database::CloseConnection();
                                            });
  EXPECT_TRUE(steps.contains(QStringLiteral("exchange adjustment vouchers written"))) << steps.join(' ').toStdString();
  open();
  // The posted voucher 3 moved down into the earlier adjustment's number; the two new ones are posted.
  EXPECT_EQ(month(), (QStringList{QStringLiteral("1 0"), QStringLiteral("2 2"), QStringLiteral("3 2 调汇"),
                                  QStringLiteral("4 2 调汇")}));
}

TEST_F(AdjustRateSet, NothingToBookRemovesTheEarlierVouchers) {
  January();
  ASSERT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Saved);
  prompter.Clear();
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 3 WHERE ACC_WBHS = 2"));
  EXPECT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Zero);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("本次汇兑损益为零，不需要进行调整。")});
  EXPECT_TRUE(Tagged().isEmpty());
}

TEST_F(AdjustRateSet, WithEveryPeriodClosedThereIsNoPeriodToAdjust) {
  January();
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  EXPECT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::NoPeriod);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("无有效期间。")});
  EXPECT_EQ(Tagged().size(), 3) << "the earlier voucher stays";
}

// The settings may come from anywhere, not only from the dialog: whatever names no leaf of the
// chart, or no voucher type of the set, is refused with its reason before anything is written,
// and no lookup on a missing account shows an internal error on the way.
TEST_F(AdjustRateSet, RefusesAGainLossCodeThatIsNoLeafOfTheChart) {
  const QString notGainLoss =
      QStringLiteral("请输入汇兑损益科目代码，合法的损益科目代码为（5503，1901）或者该科目的明细科目。");
  const QString missing = QStringLiteral("该汇兑损益科目代码不存在，请重新输入。");
  const QChar nul(0);
  const struct {
    QString code;
    QString message;
  } cases[] = {
      {QStringLiteral("9999"), notGainLoss},
      {QStringLiteral("1002"), notGainLoss},  // a parent, and no gain-and-loss account
      {QStringLiteral("10'02"), notGainLoss},
      {QStringLiteral("10%"), notGainLoss},
      {QStringLiteral("1_01"), notGainLoss},
      {QStringLiteral("10") + nul + QStringLiteral("02"), notGainLoss},
      {QString(), QStringLiteral("请输入汇兑损益科目代码。")},
      {QStringLiteral("5503"), QStringLiteral("请选择明细科目。")},  // the parent of 550301..
      {QStringLiteral("55039999"), missing},
      {QStringLiteral("550302'"), missing},
      {QStringLiteral("5503' OR '1'='1"), missing},
      {QStringLiteral("5503%"), missing},
      {QStringLiteral("55030_"), missing},  // as a LIKE pattern it would find 550302
      {QStringLiteral("550302") + nul, missing},
      {QStringLiteral("5503") + nul + QStringLiteral("02"), missing},
  };
  January();
  const QStringList before = Tagged();
  const int masters = Count(QStringLiteral("TBL_BillMaster"));
  const int lines = Count(QStringLiteral("TBL_BillDetail"));
  for (const auto& c : cases) {
    prompter.Clear();
    AdjustRateRun::Settings settings = Settings();
    settings.accountCode = c.code;
    const AdjustRateRun::Result result = AdjustRateRun::Generate(settings);
    const std::string name = c.code.toUtf8().toHex().toStdString();
    EXPECT_EQ(result.outcome, AdjustRateRun::Outcome::Refused) << name;
    EXPECT_TRUE(result.masterIds.empty()) << name;
    EXPECT_EQ(prompter.Texts(), QStringList{c.message}) << name;
    if (!prompter.Messages().empty()) {
      EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation) << name;
    }
    EXPECT_EQ(Tagged(), before) << name;
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), masters) << name;
    EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), lines) << name;
  }
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode NOT IN "
                                 "(SELECT ACC_Code FROM TBL_Account)")),
            QStringLiteral("0"));
}

// The gain-and-loss account judged in the run's write: a chart that cannot be read there tells
// nothing of whether the account exists or is a leaf. The run books nothing and says which file
// could not be read and why, never "该汇兑损益科目代码不存在".
TEST_F(AdjustRateSet, AChartThatCannotBeReadIsSaidNeverAsAMissingAccount) {
  January();
  const QStringList before = Tagged();
  prompter.Clear();
  AdjustRateRun::Result result;
  QString said;
  {
    const UnreadRows unread(QStringLiteral("TBL_Account"), QStringLiteral("ACC_Code"),
                            QStringLiteral("ACC_Code = '550302'"));
    said = UnreadRows::Said(QStringLiteral("调汇失败，请重试。"));
    result = AdjustRateRun::Generate(Settings());
  }
  EXPECT_NE(result.outcome, AdjustRateRun::Outcome::Saved);
  EXPECT_TRUE(result.masterIds.empty());
  EXPECT_EQ(prompter.Texts(), QStringList{said});
  EXPECT_EQ(Tagged(), before);
}

// The vouchers take a type of the set's scheme (收/付/转 here); any other type is refused with
// its reason instead of the failure message that invites a retry which cannot succeed.
TEST_F(AdjustRateSet, RefusesAVoucherTypeTheSetDoesNotHave) {
  const struct {
    QString type;
    QString message;
  } cases[] = {
      {QString(), QStringLiteral("请选择凭证类型。")},
      {QStringLiteral("  "), QStringLiteral("请选择凭证类型。")},
      {QStringLiteral("记账"), QStringLiteral("凭证类型：记账不存在，请重新选择。")},  // the other scheme's
      {QStringLiteral("转'"), QStringLiteral("凭证类型：转'不存在，请重新选择。")},
      {QStringLiteral(" 转"), QStringLiteral("凭证类型： 转不存在，请重新选择。")},
      {QStringLiteral("转") + QChar(0), QStringLiteral("凭证类型：转") + QChar(0) + QStringLiteral("不存在，请重新选择。")},
  };
  January();
  const QStringList before = Tagged();
  for (const auto& c : cases) {
    prompter.Clear();
    AdjustRateRun::Settings settings = Settings();
    settings.billTypeName = c.type;
    const std::string name = c.type.toUtf8().toHex().toStdString();
    EXPECT_EQ(AdjustRateRun::Generate(settings).outcome, AdjustRateRun::Outcome::Refused) << name;
    EXPECT_EQ(prompter.Texts(), QStringList{c.message}) << name;
    EXPECT_EQ(Tagged(), before) << name;
  }

  // A scheme without types, and types that cannot be read at all, are no unknown type.
  const struct {
    const char* damage;
    const char* message;
  } broken[] = {
      {"DELETE FROM TBL_BillType WHERE BillTypeWrap = 1", "本账套没有设置凭证类型。"},
      {"ALTER TABLE TBL_BillType RENAME TO TBL_BillTypeAway", "凭证类型无法读取。"},
  };
  for (const auto& b : broken) {
    prompter.Clear();
    Exec(QString::fromUtf8(b.damage));
    EXPECT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Refused) << b.damage;
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(b.message)}) << b.damage;
    EXPECT_EQ(Tagged(), before) << b.damage;
  }
}

// An account kept by parties is revalued party by party: each party's base balance comes to its
// own foreign balance at the rate, and what no party holds (here the opening position) is
// revalued on a line without a party, so that the parties' balances keep up with the account's.
// A party that opened the year holding the account's whole opening holds its dollars too.
TEST_F(AdjustRateSet, AnAccountKeptByPartiesIsRevaluedPartyByParty) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '100201'"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('K1', '甲公司'), ('K2', '乙公司')"));
  Closing("100201", 0, 100, 0, 680, 0);
  Store(1, 1, QDate(2009, 1, 10),
        {{.account = QStringLiteral("100201"), .debit = 68, .currencyDebit = 10, .customer = QStringLiteral("K1")},
         {.account = QStringLiteral("1001"), .credit = 68}});
  Store(2, 2, QDate(2009, 1, 12),
        {{.account = QStringLiteral("100201"), .debit = 137, .currencyDebit = 20, .customer = QStringLiteral("K2")},
         {.account = QStringLiteral("100201"), .credit = 27.4, .currencyCredit = 4, .customer = QStringLiteral("K2")},
         {.account = QStringLiteral("1001"), .credit = 109.6}});
  // "account|party|debit|credit" of every adjustment line.
  const auto lines = [] {
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT DTL_AccountCode || '|' || ifnull(DTL_CustomerID, '') || '|' || "
                       "printf('%g|%g', DTL_DebitAmount, DTL_CreditAmount) FROM TBL_BillDetail "
                       "JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId WHERE VCH_Checked = ? ORDER BY DTL_DetailId"),
        {ModBill::kExchangeAdjustTag});
    QStringList text;
    for (int r = 0; rs && r < rs->RecordCount(); ++r) text << rs->Value(r, 0).ToString();
    return text;
  };

  // 126 USD at 6.9 is 869.40 against 857.60 booked: 10 on the opening, 1 on K1's 10 USD booked at
  // 68 and 0.80 on K2's 16 USD booked at 109.60.
  ASSERT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Saved);
  EXPECT_EQ(lines(), (QStringList{QStringLiteral("100201||0|-10"), QStringLiteral("100201|K1|0|-1"),
                                  QStringLiteral("100201|K2|0|-0.8"), QStringLiteral("550302||-11.8|0")}));
  const auto rows = PeriodRows::Compute(1, PeriodRows::ItemRows::Every);
  ASSERT_TRUE(rows);
  QStringList parties;
  for (const PeriodRows::ItemRow& item : rows->Items) {
    if (item.AccCode == QLatin1String("100201"))
      parties << item.HSId + QLatin1Char(' ') + QString::number(item.Amount.QM.Debit - item.Amount.QM.Credit);
  }
  EXPECT_EQ(parties, (QStringList{QStringLiteral("K1 69"), QStringLiteral("K2 110.4")}));

  Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM) "
                      "VALUES ('100201', 1, 'K1', 0, 680)"));
  ASSERT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Saved);
  EXPECT_EQ(lines(), (QStringList{QStringLiteral("100201|K1|0|-11"), QStringLiteral("100201|K2|0|-0.8"),
                                  QStringLiteral("550302||-11.8|0")}));
}

class AdjustRateMarch : public AdjustRateSet {
 protected:
  SetState State() const override { return SetState{.closedThrough = 2}; }
};

TEST_F(AdjustRateMarch, ALaterPeriodStartsFromTheLastClosingAndCountsItsOwnMonth) {
  Closing("100201", 1, 50, 0, 340, 0);  // January's closing: no longer the opening
  Closing("100201", 2, 100, 0, 680, 0);
  Store(1, 1, QDate(2009, 2, 10),
        {{.account = QStringLiteral("100201"), .debit = 69, .currencyDebit = 10},
         {.account = QStringLiteral("1001"), .credit = 69}});
  Store(2, 1, QDate(2009, 3, 10),
        {{.account = QStringLiteral("100201"), .debit = 70, .currencyDebit = 10},
         {.account = QStringLiteral("1001"), .credit = 70}});
  const auto rows = ModAdjustRate::GetAdjustRateRows(3);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(Rows(*rows), (QStringList{QStringLiteral("100201|USD|100|0|680|0"), QStringLiteral("100201|USD|10|0|70|0")}));
  // 110 USD at 6.9 is 759 against 750 booked: a gain of 9, dated the last day of March.
  EXPECT_EQ(AdjustRateRun::Generate(Settings()).outcome, AdjustRateRun::Outcome::Saved);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("3 会计期间内的调汇成功。")});
  EXPECT_EQ(Tagged(), (QStringList{QStringLiteral("3|2|2009-03-31|1|主管|2009-03-31"), QStringLiteral("  美元|100201|0|-9"),
                                   QStringLiteral("  结转汇兑损益|550302|-9|0")}));
}

// --- the input checks -----------------------------------------------------------------------

class AdjustRateChecks : public VoucherFixture {};

TEST_F(AdjustRateChecks, TheFirstFailingCheckInOrder) {
  using AdjustRateInput::Field;
  const struct {
    bool bill, report;
    const char* code;
    const char* summary;
    const char* message;
    Field focus;
  } cases[] = {
      {false, false, "550302", "x", "请选择操作项目。", Field::None},
      {true, true, "", "x", "请输入汇兑损益科目代码。", Field::AccountCode},
      {true, false, "1002", "x", "请输入汇兑损益科目代码，合法的损益科目代码为（5503，1901）或者该科目的明细科目。",
       Field::AccountCode},
      // Only the table: a code is still judged when there is one...
      {false, true, "1002", "", "请输入汇兑损益科目代码，合法的损益科目代码为（5503，1901）或者该科目的明细科目。",
       Field::AccountCode},
      // ...but an empty box has nothing to judge, and nothing else is asked for the table.
      {false, true, "", "", nullptr, Field::None},
      {false, true, "550399", "", nullptr, Field::None},
      {true, true, "550399", "x", "该汇兑损益科目代码不存在，请重新输入。", Field::AccountCode},
      {true, true, "5503", "x", "请选择明细科目。", Field::AccountCode},
      {true, true, "550302", "  ", "请输入凭证摘要。", Field::Summary},
      {true, true, " 550302 ", "结转汇兑损益", nullptr, Field::None},
  };
  for (const auto& c : cases) {
    const auto refusal = AdjustRateInput::Check(
        {c.bill, c.report, QString::fromUtf8(c.code), QString::fromUtf8(c.summary)});
    if (!c.message) {
      EXPECT_FALSE(refusal.has_value()) << c.code << " " << refusal->message.toStdString();
      continue;
    }
    ASSERT_TRUE(refusal.has_value()) << c.message;
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.message)) << c.code;
    EXPECT_EQ(refusal->focus, c.focus) << c.code;
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
