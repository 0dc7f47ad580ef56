// The disposal of an asset: the date rule and the method check with their messages, and the
// disposal voucher's save storing the disposal on the card in the voucher's own transaction.

#include <gtest/gtest.h>

#include <QDate>

#include "assets/AssetList.h"
#include "assets/Disposal.h"
#include "assets/GLInfo.h"
#include "data/Database.h"
#include "support/AppTestFolder.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"
#include "support/ScriptedPrompter.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorWriters.h"

namespace {

// Tests asset disposal at two levels. The plain tests pass set facts, dates and method names
// straight to ModDisposal, then compare its results with the messages a ScriptedPrompter
// collected. The DisposalStoreTest tests start from a set holding one card, F1, run the statements
// from EditorWriters::InsertStatements as one batch, and read the card back as a single string
// through Disposal(). The voucher always has id 31, so the test that saves repeatedly deletes the
// voucher and resets the card between saves.
const QString kWithin = QStringLiteral("减少日期必须在当前会计期间之内。");
const QString kBefore = QStringLiteral("减少日期必须在当前会计期间之前。");
const QString kNoMethod = QStringLiteral("请选择固定资产减少方式。");

// The cases below show which facts decide: a started set is judged by year and period, one still
// being initialised by its start date. The start date is ASCII, so fromLatin1 is enough.
ModDisposal::SetFacts Facts(bool started, const char* start, int year, int period) {
  return {started, QString::fromLatin1(start), year, period};
}

TEST(DisposalDateRule, AcceptsTheCurrentPeriodOfAStartedSetAndEarlierMonthsDuringInitialisation) {
  struct Case {
    const char* what;
    ModDisposal::SetFacts facts;
    QDate picked;
    QString refusal;  // empty: accepted
  };
  const auto started = Facts(true, "2009-01-01", 2009, 3);
  const auto yearClosed = Facts(true, "2009-01-01", 2009, 12);
  const auto laterYear = Facts(true, "2009-01-01", 2010, 3);
  // The period (1) and the start month (April) differ on purpose. 2009-03-31 is accepted although
  // it lies outside January, so a check that used the period here would fail the case.
  const auto initialising = Facts(false, "2009-04-01", 2009, 1);
  const Case cases[] = {
      {"first day of the period", started, {2009, 3, 1}, {}},
      {"last day of the period", started, {2009, 3, 31}, {}},
      {"month before", started, {2009, 2, 28}, kWithin},
      {"month after", started, {2009, 4, 1}, kWithin},
      {"same month a year before", started, {2008, 3, 15}, kWithin},
      {"all periods closed: period 12", yearClosed, {2009, 12, 31}, {}},
      {"a later year of the set counts its own year", laterYear, {2010, 3, 10}, {}},
      {"a later year refuses the start date's year", laterYear, {2009, 3, 10}, kWithin},
      {"initialisation: the month before the start", initialising, {2009, 3, 31}, {}},
      {"initialisation: a year before", initialising, {2008, 6, 1}, {}},
      {"initialisation: the start date itself", initialising, {2009, 4, 1}, kBefore},
      {"initialisation: after the start", initialising, {2009, 5, 1}, kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new prompter for each case keeps the count below to that case's messages. It is not passed
    // to the check, so it has to exist before the call.
    ScriptedPrompter prompter;
    EXPECT_EQ(ModDisposal::CheckGDZCCutDate(c.picked, c.facts), c.refusal.isEmpty());
    if (c.refusal.isEmpty()) {
      EXPECT_TRUE(prompter.Messages().empty());
    } else {
      // Fatal, because the lines below index the first message and an empty list has none.
      ASSERT_EQ(prompter.Messages().size(), 1u);
      EXPECT_EQ(prompter.Messages()[0].text, c.refusal);
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
      EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    }
  }
}

// The third case breaks both rules, with an April date and an empty method, and expects only the
// date's refusal. A method of two blanks counts as none chosen.
TEST(DisposalChecks, TheDateComesFirstThenAMethodMustBeChosen) {
  const auto facts = Facts(true, "2009-01-01", 2009, 3);
  struct Case {
    QDate picked;
    const char* method;
    ModDisposal::Refusal refusal;
    QString message;
  };
  const Case cases[] = {
      {{2009, 3, 5}, "出售", ModDisposal::Refusal::None, {}},
      {{2009, 3, 5}, "  ", ModDisposal::Refusal::Method, kNoMethod},
      {{2009, 4, 5}, "", ModDisposal::Refusal::Date, kWithin},
  };
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    EXPECT_EQ(ModDisposal::CheckData(c.picked, QString::fromUtf8(c.method), facts), c.refusal) << c.method;
    // Comparing the whole list also catches a second message, or a message on an accepted case.
    EXPECT_EQ(prompter.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }
}

TEST(DisposalChecks, MethodIdByExactName) {
  ModCommonKind::KindList methods(2);
  methods[0].ID = 17;
  methods[0].KeyName = QStringLiteral("出售");
  methods[1].ID = 18;
  methods[1].KeyName = QStringLiteral("报废");
  EXPECT_EQ(ModDisposal::MethodId(QStringLiteral("报废"), methods), 18);
  // A name that is not in the list gives 0, so 0 means "no such method" and cannot serve as a real
  // method's id.
  EXPECT_EQ(ModDisposal::MethodId(QStringLiteral("毁损"), methods), 0);
}

class DisposalStoreTest : public AppTestFolder {
 protected:
  // The base SetUp must run before the set is opened. The card is saved without any disposal,
  // which is the state the tests read as "0|-|0|0".
  void SetUp() override {
    AppTestFolder::SetUp();
    SetState state;
    state.closedThrough = 2;
    OpenSet(QStringLiteral("资产"), 2009, state);
    LogOn(QStringLiteral("主管"));
    ClsGLInfo card;
    card.GDZCId = QStringLiteral("F1");
    card.GDZCName = QStringLiteral("车床");
    card.GDZCInDate = QStringLiteral("2008-05-01");
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = QStringLiteral("1502");
    card.RZYZ = 5000;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its card.
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  }

  // The disposal voucher as the editor stores it: 1502 and 1606 against 1501.
  static bool SaveDisposalVoucher(const ModDisposal::CardDisposal& disposal) {
    ClsBillMaster bill;
    bill.MasterId = 31;
    bill.BillType = 4;
    bill.no = 1;
    bill.EnterDate = QDate(2009, 3, 31);
    bill.Enter = QStringLiteral("主管");
    // The lines balance: debits of 1200 and 3800 equal the credit of 5000, which is also the
    // card's RZYZ.
    for (const auto& [account, debit, credit] : {std::tuple{"1502", 1200.0, 0.0}, std::tuple{"1606", 3800.0, 0.0},
                                                 std::tuple{"1501", 0.0, 5000.0}}) {
      auto line = std::make_shared<ClsBillDetail>();
      line->SetMasterId(bill.MasterId);
      line->SetExplanation(QStringLiteral("清理固定资产： 车床"));
      line->SetAccountCode(QString::fromLatin1(account));
      line->SetDebitAmount(debit);
      line->SetCreditAmount(credit);
      bill.AddBillDetail(line);
    }
    // The card's update travels in the same batch as the voucher's inserts. The tests on failed
    // and killed saves depend on this.
    return Database::ExecuteBatch(
        EditorWriters::InsertStatements(bill, QStringLiteral("GDZCCut"), QStringLiteral("F1"), disposal));
  }

  // The card's disposal columns: "IsClean|date|method|voucher".
  static QString Disposal() {
    // Only the date needs ifnull: on a card never disposed it is NULL and shows as "-", which
    // keeps it apart from an empty text.
    const auto rows = Database::GetRecordset(QStringLiteral(
        "SELECT GLI_IsClean, ifnull(GLI_GDZCCutDate, '-'), GLI_GDZCCutType, GLI_GDZCCutBillId FROM TBL_GLInfo"));
    // No expected value equals "<unread>", so a failed query or a wrong number of cards shows up
    // as a failed comparison.
    if (!rows || rows->RecordCount() != 1) return QStringLiteral("<unread>");
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << rows->Value(0, c).ToString();
    return cells.join(QLatin1Char('|'));
  }
};

TEST_F(DisposalStoreTest, TheDisposalVoucherMarksTheCardDisposedInTheSameSave) {
  ASSERT_TRUE(SaveDisposalVoucher({QStringLiteral("2009-03-15"), 19}));
  EXPECT_EQ(Disposal(), QStringLiteral("1|2009-03-15|19|31"));
  const auto cards = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(cards && cards->size() == 1);
  const auto rows = ModAssetList::BuildRows(*cards, 2009, 3);
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_EQ((*rows)[0].clean, QStringLiteral("已清理"));
}

TEST_F(DisposalStoreTest, ADisposalWithoutADateTakesTheVouchersDate) {
  // The null date falls back to the voucher's EnterDate, 2009-03-31.
  ASSERT_TRUE(SaveDisposalVoucher({QString(), 18}));
  EXPECT_EQ(Disposal(), QStringLiteral("1|2009-03-31|18|31"));
}

// The date the disposal's write judges (ModDisposal::CutDate, the date the later runs are told
// from) is the date it stores, however the disposal gives it: the two can never part. A date that is
// none is refused by the judgement, so it is never stored.
TEST_F(DisposalStoreTest, TheDateStoredIsTheDateTheWriteJudged) {
  const QDate voucherDate(2009, 3, 31);
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {
      {"2009-03-15", "2009-03-15"},
      {" 2009-03-15 ", "2009-03-15"},  // blanks round the date
      {"", "2009-03-31"},             // none given: the voucher's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // An empty literal gives an empty QString that is not null, so this covers a different input
    // from the null date in the test above.
    const ModDisposal::CardDisposal disposal{QString::fromLatin1(c.given), 19};
    const QDate judged = ModDisposal::CutDate(disposal, voucherDate);
    EXPECT_EQ(judged.toString(Qt::ISODate), QString::fromLatin1(c.stored));
    ASSERT_TRUE(SaveDisposalVoucher(disposal));
    EXPECT_EQ(Disposal(), QStringLiteral("1|%1|19|31").arg(judged.toString(Qt::ISODate)));
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster")), 0);
    // The date is reset to an empty text, not NULL, so Disposal() would show no "-" here. That
    // does no harm, as the next pass overwrites it.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_GLInfo SET GLI_IsClean = 0, GLI_GDZCCutDate = '', "
                                                  "GLI_GDZCCutType = 0, GLI_GDZCCutBillId = 0")),
              0);
  }
  // The month has one digit, so this is not an ISO date. Unlike an empty date it does not fall
  // back to the voucher's date: CutDate returns an invalid date, which the next check turns into a
  // refusal.
  const ModDisposal::CardDisposal unreadable{QStringLiteral("2009-3-15"), 19};
  EXPECT_FALSE(ModDisposal::CutDate(unreadable, voucherDate).isValid());
  EXPECT_EQ(ModDisposal::ChargedLaterRefusal(QStringLiteral("F1"), ModDisposal::CutDate(unreadable, voucherDate)),
            std::optional<QString>(QStringLiteral("减少日期不是有效的日期，不能减少。")));
}

TEST_F(DisposalStoreTest, AFailedCardUpdateStoresNeitherTheVoucherNorTheDisposal) {
  // The trigger is created after SetUp has saved the card, so it hits only the disposal's update.
  // In SQLite, ABORT undoes just the failing statement, so removing the voucher rows already
  // inserted depends on the batch rolling back.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON TBL_GLInfo BEGIN SELECT RAISE(ABORT, 'refused'); END")),
            0);
  EXPECT_FALSE(SaveDisposalVoucher({QStringLiteral("2009-03-15"), 19}));
  EXPECT_EQ(Disposal(), QStringLiteral("0|-|0|0"));
  const auto vouchers = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster"));
  ASSERT_TRUE(vouchers);
  EXPECT_EQ(vouchers->ToInt(), 0);
}

// The card and its disposal voucher: disposed with its voucher and lines, or neither, wherever
// the save is cut off.
TEST_F(DisposalStoreTest, ADisposalKilledAtAnyStepLeavesTheCardAndItsVoucherTogether) {
  // Joins the card's columns with the voucher and line counts, so one comparison covers both
  // sides: "0|-|0|0 0/0" before the save.
  const auto state = []() -> QString {
    const auto lines = Database::GetValue(QStringLiteral(
        "SELECT (SELECT count(*) FROM TBL_BillMaster) || '/' || (SELECT count(*) FROM TBL_BillDetail)"));
    return Disposal() + QLatin1Char(' ') + (lines ? lines->ToString() : QStringLiteral("<unread>"));
  };
  const QString before = state();
  ASSERT_EQ(before, QStringLiteral("0|-|0|0 0/0"));
  // The callbacks below open the set themselves, so the connection from SetUp is closed first.
  Database::CloseConnection();
  // A failed ASSERT leaves only this lambda; the caller carries on.
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("资产"), 2009)); };
  const QStringList steps = KillAtEveryStep([] {},
                                            [&] {
                                              open();
                                              // The result is ignored, because what counts is the
                                              // state found on reopening.
                                              SaveDisposalVoucher({QStringLiteral("2009-03-15"), 19});
                                            },
                                            [&](const QString& step) {
                                              open();
                                              EXPECT_EQ(state(), before) << step.toStdString();
                                              Database::CloseConnection();
                                            });
  // Pins the list of points where the save can be cut off. A step added to or removed from the
  // write fails here and has to be considered.
  EXPECT_EQ(steps, QStringList{QStringLiteral("batch.written")});
  open();
  // Shows that the save does go through when it is not cut off, with one voucher and three lines;
  // otherwise a save that never wrote anything would pass the checks above.
  EXPECT_EQ(state(), QStringLiteral("1|2009-03-15|19|31 1/3"));
}

}  // namespace
