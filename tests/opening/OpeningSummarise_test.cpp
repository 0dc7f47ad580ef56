// The summarise step and the end of initialisation on a set under initialisation: one
// transaction for the sheet and the roll-up, the refusals of the end and its one write.

#include <gtest/gtest.h>

#include <cmath>

#include "accountsets/AccountWrap.h"
#include "assets/GLInfo.h"
#include "data/Database.h"
#include "opening/AssetSheet.h"
#include "opening/EndInitialisation.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/ItemOpenings.h"
#include "opening/OpeningEdits.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningRollUp.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"
#include "support/PauseAtStep.h"
#include "support/OpeningSet.h"

namespace {

using namespace Opening;

RowWrite AmountRow(const QString& code, bool debitSide, double opening, double debitMove = 0, double creditMove = 0) {
  const double yearOpening = YearOpening(debitSide, opening, debitMove, creditMove);
  return {code, PlaceBySide(debitSide, yearOpening, debitMove, creditMove, opening), std::nullopt, std::nullopt};
}

class OpeningSummariseTest : public OpeningSetTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    OpeningSetTest::SetUp();
    ASSERT_TRUE(OpenOpeningSet(Period() == 0 ? "2009-01-01" : "2009-04-01"));
  }

 public:
  int Period() const { return GetParam(); }
  // A balanced opening: cash 500 and bank 300 against debts of 200 (a credit leaf of 300 and a
  // debit leaf of 100 under one credit parent) and capital 600.
  SummariseRequest Balanced() const {
    return {true,
            {AmountRow("1001", true, 500), AmountRow("100201", true, 300, Period() ? 40 : 0),
             AmountRow("212101", false, 300), AmountRow("212102", true, 100), AmountRow("3101", false, 600, 0, Period() ? 40 : 0)}};
  }
};

TEST_P(OpeningSummariseTest, SummariseWritesTheSheetAndRollsEveryParentUp) {
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('1002', %1, 55), "
                       "('9999', %2, 1)")
            .arg(Period() + 1)
            .arg(Period())});
  ASSERT_EQ(Summarise(Balanced()), SummariseResult::Done);
  struct Case {
    const char* code;
    const char* column;
    double value;
  } cases[] = {
      {"2121", "RST_CreditAmountQM", 200}, {"2121", "RST_DebitAmountQM", 0},   // a figure against the side nets
      {"212102", "RST_DebitAmountQM", 100}, {"1002", "RST_DebitAmountQM", 300}, // parents equal their leaves
      {"1002", "RST_DebitAmountBQ", 40},     {"1002", "RST_DebitAmountQC", 260},
  };
  for (const Case& c : cases) {
    const double expected = Period() == 0 && QString(c.column).contains("BQ") ? 0
                            : Period() == 0 && QString(c.code) == "1002" && QString(c.column).contains("QC") ? 300
                                                                                                             : c.value;
    EXPECT_EQ(Stored(c.code, Period(), c.column), expected) << c.code << " " << c.column;
  }
  EXPECT_EQ(Stored("1002", Period() + 1, "RST_DebitAmountQM"), 55);  // another period: untouched
  EXPECT_EQ(RowCount("RST_AccId = '9999'"), 0);                         // its account is gone
}

TEST_P(OpeningSummariseTest, AFailureInsideTheSummariseChangesNothing) {
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQM) VALUES ('3101', %1, 1)")
            .arg(Period()),
        // The parent's row is first written by the roll-up: the failure comes after the sheet's rows.
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rest WHEN NEW.RST_AccId = '2121' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
  EXPECT_EQ(Summarise(Balanced()), SummariseResult::Failed);
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(Stored("3101", Period(), "RST_CreditAmountQM"), 1);
}

// The sheet's rows and their roll-up are written together: stopped anywhere, the openings are as
// they were, or every leaf and parent of the sheet is stored.
TEST_P(OpeningSummariseTest, AStopAnywhereLeavesTheOldOpeningsOrTheWholeRollUp) {
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQM) VALUES ('3101', %1, 1)")
            .arg(Period())});
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009)); };
  const QStringList steps = KillAtEveryStep([] {},
                                            [&] {
                                              open();
                                              Summarise(Balanced());
                                            },
                                            [&](const QString& step) {
                                              open();
                                              EXPECT_EQ(RowCount(), 1) << step.toStdString();
                                              EXPECT_EQ(Stored("3101", Period(), "RST_CreditAmountQM"), 1)
                                                  << step.toStdString();
                                              Database::CloseConnection();
                                            });
  EXPECT_EQ(steps, (QStringList{QStringLiteral("opening sheet written"), QStringLiteral("opening rows rolled up")}));
  open();
  EXPECT_EQ(Stored("3101", Period(), "RST_CreditAmountQM"), 600);
  EXPECT_EQ(Stored("2121", Period(), "RST_CreditAmountQM"), 200);
}

class EndInitialisationTest : public OpeningSummariseTest {
 protected:
  static bool Started() { return ModAccountWrap::AccountWrap().IsStartStatusTrue(); }
  static int ClosedPeriods() {
    const auto value = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Flag <> 0"));
    return value ? value->ToInt() : -1;
  }
  void ExpectNothingChanged() {
    EXPECT_FALSE(Started());
    EXPECT_EQ(ClosedPeriods(), 0);
  }
};

TEST_P(EndInitialisationTest, EachRefusalSaysWhyAndChangesNothing) {
  const QString unbalancedItems =
      QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!\n科目1131下设的核算项目数据不平衡!");
  const QString noRows = QStringLiteral("请先到初始数据录入画面保存初始数据。");
  // Without capital: debit 500 + 300 = 800 against credit 300 − 100 = 200.
  const QString unbalanced =
      QStringLiteral("初始余额试算表不平衡，不能结束初始化。\n期初余额：借方合计 800.00，贷方合计 200.00，差额 600.00。");
  struct Case {
    const char* name;
    std::function<void(OpeningSummariseTest&)> arrange;
    std::vector<int> answers;
    QString last;
    EndOutcome outcome;
  } cases[] = {
      {"items disagree", [](auto& t) { ASSERT_EQ(Summarise(t.Balanced()), SummariseResult::Done);
         Exec({QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, "
                              "CSR_DebitAmountQM) VALUES ('1131', 1, 'C1', %1, 5)").arg(t.Period())}); },
       {}, unbalancedItems, EndOutcome::Refused},
      {"no rows", [](auto&) {}, {Msg::Yes}, noRows, EndOutcome::Refused},
      {"unbalanced", [](auto& t) {
         SummariseRequest r = t.Balanced();
         r.sheetRows.pop_back();
         ASSERT_EQ(Summarise(r), SummariseResult::Done); },
       {Msg::Yes}, unbalanced, EndOutcome::Refused},
      {"answered no", [](auto& t) { ASSERT_EQ(Summarise(t.Balanced()), SummariseResult::Done); }, {Msg::No},
       ConfirmEndText(), EndOutcome::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec({QStringLiteral("DELETE FROM TBL_Rest"), QStringLiteral("DELETE FROM TBL_FZHSRest")});
    c.arrange(*this);
    prompter.Clear();
    for (int answer : c.answers) prompter.Answer(answer);
    EXPECT_EQ(EndInitialisation({}), c.outcome);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), c.last);
    ExpectNothingChanged();
  }
}

// A machine of 1,000.00 carded on 1501 and capital raised to 1,600.00 to match it, but the first
// sheet never summarised since the card was saved: the stored 1501 holds nothing, so debit 800.00
// stands against credit 200.00 + 1,600.00 = 1,800.00. The refusal says so and that 汇总 brings 1501
// and 1502 up to date; once the sheet stores the card sums the set starts.
TEST_P(EndInitialisationTest, ACardSavedAfterTheLastSummariseIsNamedInTheRefusal) {
  SummariseRequest rows = Balanced();
  rows.sheetRows.back() = AmountRow("3101", false, 1600, 0, Period() ? 40 : 0);
  ASSERT_EQ(Summarise(rows), SummariseResult::Done);
  ClsGLInfo card;
  card.GDZCId = QStringLiteral("M1");
  card.GDZCName = QStringLiteral("车床");
  card.GDZCType = 1;
  card.GDZCAccCode = QStringLiteral("1501");
  card.LJZJAccCode = QStringLiteral("1502");
  card.GDZCAmountNC = card.GDZCAmountQC = 1000;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  ASSERT_EQ(AssetRowsBehindCards(), std::optional<bool>(true));
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(EndInitialisation({}), EndOutcome::Refused);
  EXPECT_EQ(prompter.Texts().last(),
            QStringLiteral("初始余额试算表不平衡，不能结束初始化。\n"
                           "期初余额：借方合计 800.00，贷方合计 1,800.00，差额 1,000.00。\n"
                           "固定资产卡片在最近一次汇总之后修改过，请在初始数据录入中汇总，以更新1501、1502科目的初始余额。"));
  ExpectNothingChanged();

  // 汇总 stores the card sums the first sheet shows in its 1501 row.
  rows.sheetRows.push_back(AmountRow("1501", true, 1000));
  ASSERT_EQ(Summarise(rows), SummariseResult::Done);
  EXPECT_EQ(AssetRowsBehindCards(), std::optional<bool>(false));
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(EndInitialisation({}), EndOutcome::Started);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("已结束初始化。"));
}

TEST_P(EndInitialisationTest, ItRollsUpFirstThenStartsTheSetAndClosesThePeriodsBeforeIt) {
  // Leaves saved, parents never rolled up: the end rolls them up before it judges them.
  for (const RowWrite& row : Balanced().sheetRows) ASSERT_TRUE(SaveRow(row, Period()));
  Exec({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQM) VALUES ('2121', %1, 999)")
            .arg(Period())});
  bool closed = false;
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(EndInitialisation({{}, {}, {}, [&] { closed = true; }}), EndOutcome::Started);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("已结束初始化。"));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(Started());
  EXPECT_EQ(ClosedPeriods(), Period());
  EXPECT_EQ(Stored("2121", Period(), "RST_CreditAmountQM"), 200);
}

// The roll-up and the start are one piece of work: stopped anywhere, the set is still under
// preparation with its leaves alone (no parent row yet), or started on the complete roll-up.
TEST_P(EndInitialisationTest, AStopAnywhereLeavesTheOpeningsAsTheyWereOrTheSetStarted) {
  for (const RowWrite& row : Balanced().sheetRows) ASSERT_TRUE(SaveRow(row, Period()));
  const int leaves = RowCount();
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009)); };
  const QStringList steps = KillAtEveryStep([] {},
                                            [&] {
                                              open();
                                              prompter.Answer(Msg::Yes);
                                              EndInitialisation({});
                                            },
                                            [&](const QString& step) {
                                              open();
                                              EXPECT_EQ(RowCount(), leaves) << step.toStdString();
                                              EXPECT_EQ(Stored("2121", Period(), "RST_CreditAmountQM"), 0)
                                                  << step.toStdString();
                                              ExpectNothingChanged();
                                              Database::CloseConnection();
                                            });
  EXPECT_TRUE(steps.contains(QStringLiteral("set started"))) << steps.join(' ').toStdString();
  open();
  EXPECT_TRUE(Started());
  EXPECT_EQ(ClosedPeriods(), Period());
  EXPECT_EQ(Stored("2121", Period(), "RST_CreditAmountQM"), 200);
  EXPECT_GT(RowCount(), leaves);
}

TEST_P(EndInitialisationTest, AFailedFinalWriteLeavesTheSetUnstarted) {
  ASSERT_EQ(Summarise(Balanced()), SummariseResult::Done);
  Exec({QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_Range BEGIN SELECT RAISE(ABORT, 'x'); END"),
        QStringLiteral("UPDATE TBL_Range SET Flag = 0 WHERE 0")});
  prompter.Answer(Msg::Yes);
  const EndOutcome outcome = EndInitialisation({});
  if (Period() == 0) {
    EXPECT_EQ(outcome, EndOutcome::Started);  // nothing to close: the trigger never fires
    return;
  }
  EXPECT_EQ(outcome, EndOutcome::Failed);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("程序发生内部错误！"));
  ExpectNothingChanged();
}

TEST_P(EndInitialisationTest, TheItemCheckComparesEachDimensionWithTheAccount) {
  ASSERT_EQ(Summarise({false, {AmountRow("1131", true, 1000, Period() ? 20 : 0)}}), SummariseResult::Done);
  const auto items = [&](double qm, double bq) {
    Exec({QStringLiteral("DELETE FROM TBL_FZHSRest"),
          QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM, "
                         "CSR_DebitAmountBQ, CSR_DebitAmountQC) VALUES ('1131', 1, 'C1', %1, %2, %3, %4), "
                         "('1131', 1, 'C2', %1, 0.1, 0, 0.1), ('1131', 1, 'C9', %5, 777, 0, 0)")
              .arg(Period())
              .arg(qm - 0.1)
              .arg(bq)
              .arg(qm - 0.1 - bq)
              .arg(Period() + 1)});
  };
  const double bq = Period() ? 20 : 0;
  items(1000, bq);
  QString account;
  EXPECT_TRUE(checkBalance(&account));
  items(999.99, bq);
  EXPECT_FALSE(checkBalance(&account));
  EXPECT_EQ(account, QStringLiteral("1131"));
  EXPECT_EQ(CheckAccountItems("1131", Period()).state, CheckState::Unbalanced);
  Exec({QStringLiteral("DROP TABLE TBL_FZHSRest")});
  EXPECT_FALSE(checkBalance(&account));  // a check that cannot run blocks
  EXPECT_TRUE(account.isEmpty());
}

// The foreign-currency sheet summarises without deleting the rows of accounts gone from the chart:
// the zero row a deleted sub-account left must not make its former parent, a leaf again, a parent.
TEST_P(OpeningSummariseTest, TheRowOfADeletedSubAccountLeavesItsFormerParentALeaf) {
  for (const bool deleteOrphans : {false, true}) {
    SCOPED_TRACE(deleteOrphans ? "orphans deleted" : "orphans kept");
    Exec({QStringLiteral("DELETE FROM TBL_Rest"),
          QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code = '10020201'"),
          QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('10020201', %1)").arg(Period())});
    const RowWrite dollars{QStringLiteral("100202"), PlaceBySide(true, 34000, 0, 0, 34000),
                           PlaceBySide(true, 5000, 0, 0, 5000), std::nullopt};
    ASSERT_EQ(Summarise({deleteOrphans, {dollars}}), SummariseResult::Done);
    for (const char* code : {"100202", "1002"}) {
      EXPECT_EQ(Stored(code, Period(), "RST_DebitAmountQM"), 34000) << code;
      EXPECT_EQ(Stored(code, Period(), "RST_DebitAmountQC"), 34000) << code;
    }
    EXPECT_EQ(Stored("100202", Period(), "RST_CurrencyDebitQM"), 5000);
  }
}

TEST_P(EndInitialisationTest, AccountsWhoseItemsCannotBeTypedAreJudgedByTheirDimensionsAlone) {
  // 1501 (cards) and 5101 (profit and loss) keep no items the user can type; 1131 does, and so does
  // 100203 (日元), on its currency's sheet.
  Exec({QStringLiteral(
      "UPDATE TBL_Account SET ACC_FZHS = '1100' WHERE ACC_Code IN ('100203', '1131', '1501', '5101')")});
  struct Item {
    int dimension;
    const char* id;
    double opening;
  };
  struct Case {
    const char* name;
    const char* account;
    double rowOpening;
    std::vector<Item> items;
    QString unbalanced;  // empty: the check passes
  } cases[] = {
      {"foreign, no items", "100203", 700, {}, "100203"},
      {"foreign, items agree with the account", "100203", 700, {{1, "C1", 700}, {2, "D1", 700}}, ""},
      {"foreign, items agree but not with the account", "100203", 700, {{1, "C1", 100}, {2, "D1", 100}}, "100203"},
      {"foreign, items disagree", "100203", 700, {{1, "C1", 100}, {2, "D1", 90}}, "100203"},
      {"cards, no items", "1501", 5000, {}, ""},
      {"profit and loss, no items", "5101", -80, {}, ""},
      {"typed items disagree with the account", "1131", 1000, {{1, "C1", 999.99}, {2, "D1", 999.99}}, "1131"},
      {"typed items agree with the account", "1131", 1000, {{1, "C1", 1000}, {2, "D1", 1000}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec({QStringLiteral("DELETE FROM TBL_Rest"), QStringLiteral("DELETE FROM TBL_FZHSRest")});
    // A negative figure is a credit balance.
    const double opening = c.rowOpening;
    const RowWrite row{QString::fromLatin1(c.account),
                       PlaceBySide(opening >= 0, std::abs(opening), 0, 0, std::abs(opening)), std::nullopt,
                       std::nullopt};
    ASSERT_TRUE(SaveRow(row, Period()));
    for (const Item& item : c.items) {
      Exec({QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, "
                           "CSR_DebitAmountQC, CSR_DebitAmountQM) VALUES ('%1', %2, '%3', %4, %5, %5)")
                .arg(QString::fromLatin1(c.account))
                .arg(item.dimension)
                .arg(QString::fromLatin1(item.id))
                .arg(Period())
                .arg(item.opening)});
    }
    QString account;
    EXPECT_EQ(checkBalance(&account), c.unbalanced.isEmpty());
    EXPECT_EQ(account, c.unbalanced);
    EXPECT_EQ(CheckAccountItems(QString::fromLatin1(c.account), Period()).state,
              c.unbalanced.isEmpty() ? CheckState::Balanced : CheckState::Unbalanced);
  }
}

// A dollar receivable kept by parties: each party's dollars, entered beside its base opening, must
// add up to the account's dollars, or the year starts with parties the exchange adjustment would
// revalue from dollars the account does not hold. The refusal names the account.
TEST_P(EndInitialisationTest, TheItemsForeignOpeningsAddUpToTheAccounts) {
  Exec({QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'USD', ACC_WBHS = 2, ACC_FZHS = '1000' WHERE ACC_Code = '1131'")});
  // 1,000 dollars booked at 7,100.00 on the dollar sheet, against capital.
  ASSERT_EQ(Summarise({false,
                       {{QStringLiteral("1131"), PlaceBySide(true, 7100, 0, 0, 7100), PlaceBySide(true, 1000, 0, 0, 1000),
                         std::nullopt},
                        AmountRow("3101", false, 7100)}}),
            SummariseResult::Done);
  const QString dollarsOut =
      QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!\n科目1131下设的核算项目外币余额不平衡!");
  struct Case {
    const char* name;
    double c2Dollars;  // C1 holds 500.00 dollars at 3,550.00; C2 3,550.00 at these
    QString last;
    EndOutcome outcome;
  } cases[] = {
      {"a cent short", 499.99, dollarsOut, EndOutcome::Refused},
      {"none entered", 0, dollarsOut, EndOutcome::Refused},
      {"they add up", 500, ConfirmEndText(), EndOutcome::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ItemLine> lines{{1, QStringLiteral("*"), QString(), true, {}},
                                      {1, QStringLiteral("C1"), QString(), false, {3550, 0, 0, 3550, 500}},
                                      {1, QStringLiteral("C2"), QString(), false, {3550, 0, 0, 3550, c.c2Dollars}}};
    ASSERT_TRUE(SaveItemLines(QStringLiteral("1131"), true, Period(), lines));
    prompter.Clear();
    prompter.Answer(Msg::No);
    EXPECT_EQ(EndInitialisation({}), c.outcome);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), c.last);
    ExpectNothingChanged();
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, OpeningSummariseTest, ::testing::Values(3, 0),
                         [](const auto& info) { return info.param == 0 ? "January" : "April"; });
// Two copies of the program on a set under preparation: one ends the initialisation while the
// other saves an opening figure, the one caught at the moment it has checked and not yet written.
// The openings of a started set are the ones its start judged.
class OpeningTwoCopiesTest : public EndInitialisationTest {
 protected:
  static constexpr int kHoldMs = 1500;
  // The balanced openings saved, the end's question answered, the connection closed for the fork.
  void Prepare() {
    for (const RowWrite& row : Balanced().sheetRows) ASSERT_TRUE(SaveRow(row, Period()));
    prompter.Answer(Msg::Yes);
    Database::CloseConnection();
  }
  RowWrite MoreCash() const { return AmountRow("1001", true, 999); }
};

TEST_P(OpeningTwoCopiesTest, AFigureSavedWhileTheSetIsStartedIsRefused) {
  Prepare();
  PausedChild ender("set started", kHoldMs, [] { return EndInitialisation({}) == EndOutcome::Started ? 0 : 1; });
  ASSERT_TRUE(ender.Reached());
  const bool saved = SaveRow(MoreCash(), Period());
  EXPECT_EQ(ender.Finish(), 0);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(Started());
  EXPECT_EQ(Stored("1001", Period(), "RST_DebitAmountQM"), 500);
  EXPECT_EQ(SaveFailedText(QStringLiteral("保存出错！"), QStringLiteral("test")), QStringLiteral("保存出错！\r\n已结束初始化。"));
}

TEST_P(OpeningTwoCopiesTest, AStartThatComesWhileAFigureIsSavedJudgesTheSavedFigure) {
  Prepare();
  PausedChild saver("opening write checked", kHoldMs, [this] { return SaveRow(MoreCash(), Period()) ? 0 : 1; });
  ASSERT_TRUE(saver.Reached());
  const EndOutcome ended = EndInitialisation({});
  EXPECT_EQ(saver.Finish(), 0);

  EXPECT_EQ(ended, EndOutcome::Refused);  // 999 of cash against 800 of debts and capital
  EXPECT_FALSE(Started());
  EXPECT_EQ(Stored("1001", Period(), "RST_DebitAmountQM"), 999);
}

TEST_P(OpeningTwoCopiesTest, AnEndAfterAnotherCopysEndSaysTheSetIsStarted) {
  Prepare();
  PausedChild ender("set started", kHoldMs, [] { return EndInitialisation({}) == EndOutcome::Started ? 0 : 1; });
  ASSERT_TRUE(ender.Reached());
  EXPECT_EQ(ender.Finish(), 0);
  prompter.Clear();
  EXPECT_EQ(EndInitialisation({}), EndOutcome::Started);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已结束初始化。")});
  EXPECT_EQ(ClosedPeriods(), Period());
}

INSTANTIATE_TEST_SUITE_P(Starts, OpeningTwoCopiesTest, ::testing::Values(3, 0),
                         [](const auto& info) { return info.param == 0 ? "January" : "April"; });

INSTANTIATE_TEST_SUITE_P(Starts, EndInitialisationTest, ::testing::Values(3, 0),
                         [](const auto& info) { return info.param == 0 ? "January" : "April"; });

}  // namespace
