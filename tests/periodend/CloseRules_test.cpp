// What the month close decides before it closes: the date rule, the order of its checks with
// their texts, the window's buttons by the set's state, and the reopen's question.

#include <gtest/gtest.h>

#include "periodend/CloseRules.h"
#include "platform/Prompter.h"

namespace {

using ModCloseRules::DateRule;
using CloseRulesKind = ModCloseRules::Step::Kind;

// The year has to weigh before the month: 5 January 2010 passes for period 12 of 2009 although
// month 1 is below 12, and 31 December 2008 is refused for period 3 of 2009 although 12 is above
// 3. Within the period's own month only the last day passes; any earlier day asks.
TEST(CloseDateRule, PassesOnTheLastDayAndLaterMonthsAsksEarlierInTheMonthRefusesBefore) {
  const struct {
    int year, period;
    QDate today;
    DateRule rule;
  } cases[] = {
      {2009, 12, {2010, 1, 5}, DateRule::Passes},    // a later year
      {2009, 3, {2009, 3, 31}, DateRule::Passes},    // the period's last day
      {2009, 3, {2009, 4, 1}, DateRule::Passes},     // a later month
      {2009, 3, {2009, 12, 31}, DateRule::Passes},
      {2009, 3, {2009, 3, 15}, DateRule::Asks},      // earlier in the period's month
      {2009, 3, {2009, 3, 1}, DateRule::Asks},
      {2009, 3, {2009, 2, 20}, DateRule::Refused},   // an earlier month
      {2009, 3, {2008, 12, 31}, DateRule::Refused},  // an earlier year
      {2008, 2, {2008, 2, 29}, DateRule::Passes},    // a leap February's last day
      {2008, 2, {2008, 2, 28}, DateRule::Asks},
      {2009, 2, {2009, 2, 28}, DateRule::Passes},
      {2009, 12, {2009, 12, 31}, DateRule::Passes},
      {2009, 12, {2009, 12, 30}, DateRule::Asks},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModCloseRules::JudgeDate(c.year, c.period, c.today), c.rule)
        << c.year << "/" << c.period << " on " << c.today.toString(Qt::ISODate).toStdString();
  }
}

// February is taken in both a leap and a common year, because a fixed length would move the last
// day on which the close passes without the second question.
TEST(CloseDateRule, DaysOfAPeriod) {
  EXPECT_EQ(ModCloseRules::DaysOfPeriod(2008, 2), 29);
  EXPECT_EQ(ModCloseRules::DaysOfPeriod(2009, 2), 28);
  EXPECT_EQ(ModCloseRules::DaysOfPeriod(2009, 12), 31);
  EXPECT_EQ(ModCloseRules::DaysOfPeriod(2009, 4), 30);
}

// The two leading spaces belong to the text. A depreciation warning is put directly in front of
// it, so they are what separates the two sentences in one message.
const QString kConfirm = QStringLiteral("  是否进行2009年3期结账？");
const QString kNotLastDay =
    QStringLiteral("本日不是当前会计期间的最后一天，结账后将无法输入当前会计期间内的凭证。确定要执行结账吗？");
const QString kCloseRulesBefore = QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行结账。");
const QString kStatistics = QStringLiteral("无法更新数据库，请检查数据库完整性。");
const QString kYearClosed = QStringLiteral("本会计年度已经完成结账，无须再次结账。");

// A set standing in period 3 of 2009. The fields not set here keep their defaults, and the cases
// that expect a close rely on those defaults raising no objection.
ModCloseRules::CloseFacts CloseRulesFacts(QDate today) {
  ModCloseRules::CloseFacts facts;
  facts.year = 2009;
  facts.period = 3;
  facts.today = today;
  return facts;
}

// The steps the close takes, one after another, answering its questions from `answers`.
QStringList Walk(const ModCloseRules::CloseFacts& facts, std::vector<bool> answers) {
  QStringList walked;
  // NextStep gets all the answers so far on each call, so the position in the sequence lives here.
  // With answers yes, yes on 15 March: nothing given asks for confirmation, one yes asks about the
  // last day, two yeses close.
  std::vector<bool> given;
  // The longest expected walk takes three calls. The limit turns a rule that keeps asking into a
  // failed comparison instead of a hanging test.
  for (int guard = 0; guard < 10; ++guard) {
    const ModCloseRules::Step step = ModCloseRules::NextStep(facts, given);
    switch (step.kind) {
      case CloseRulesKind::Ask:
        EXPECT_EQ(step.style, Msg::YesNo + Msg::Question) << step.text.toStdString();
        walked << QStringLiteral("ask ") + step.text;
        // Running out of answers ends the walk with a marker that no case expects, so an extra
        // question shows up as a difference in the steps. Answers left over are not reported.
        if (given.size() >= answers.size()) return walked << QStringLiteral("(no answer left)");
        // The number of answers already given is also the index of the next one to use.
        given.push_back(answers[given.size()]);
        break;
      case CloseRulesKind::Refuse:
        // The icon is written into the step so that the comparison covers it along with the text;
        // the rest of the style is not compared.
        walked << QStringLiteral("refuse ") + step.text + QStringLiteral(" icon ") +
                      QString::number(Msg::IconOf(step.style));
        return walked;
      case CloseRulesKind::Stop:
        return walked << QStringLiteral("stop");
      case CloseRulesKind::Close:
        return walked << QStringLiteral("close");
    }
  }
  return walked << QStringLiteral("(endless)");
}

// These two helpers must spell a step exactly as Walk does, since the lists are compared as plain
// strings.
QString Ask(const QString& text) { return QStringLiteral("ask ") + text; }
QString Refuse(const QString& text, int icon) {
  return QStringLiteral("refuse ") + text + QStringLiteral(" icon ") + QString::number(icon);
}

TEST(CloseChecks, RunInOrderWithTheirTextsAndStopAtTheFirstThatFails) {
  const QString close = QStringLiteral("close");
  const QString stop = QStringLiteral("stop");
  auto withWarning = CloseRulesFacts({2009, 3, 31});
  withWarning.depreciationWarning = QStringLiteral("本月未计提折旧");
  // A month whose depreciation voucher no longer matches the cards is refused before any question.
  auto staleRun = CloseRulesFacts({2009, 3, 31});
  // The case using this text supplies a yes that is never consumed: its only expected step is the
  // refusal, which shows that no question came first.
  const QString stale = QStringLiteral("本月计提折旧凭证与固定资产卡片不符，不能结账。请重新生成2009年3期的计提折旧凭证。");
  staleRun.depreciationRefusal = stale;
  auto noStatistics = CloseRulesFacts({2009, 3, 31});
  noStatistics.statisticsWritten = false;
  auto yearClosed = CloseRulesFacts({2010, 1, 5});
  // Period 13 stands for a year whose twelve periods are all closed.
  yearClosed.period = 13;
  // Two reasons to refuse at once, so that the text returned tells which check runs first.
  auto yearClosedNoStatistics = yearClosed;
  yearClosedNoStatistics.statisticsWritten = false;

  const struct {
    const char* name;
    ModCloseRules::CloseFacts facts;
    std::vector<bool> answers;
    QStringList steps;
  } cases[] = {
      {"last day, confirmed", CloseRulesFacts({2009, 3, 31}), {true}, {Ask(kConfirm), close}},
      {"later month", CloseRulesFacts({2009, 5, 2}), {true}, {Ask(kConfirm), close}},
      {"confirmation declined", CloseRulesFacts({2009, 3, 31}), {false}, {Ask(kConfirm), stop}},
      {"not the last day, yes",
       CloseRulesFacts({2009, 3, 15}),
       {true, true},
       {Ask(kConfirm), Ask(kNotLastDay), close}},
      {"not the last day, no",
       CloseRulesFacts({2009, 3, 15}),
       {true, false},
       {Ask(kConfirm), Ask(kNotLastDay), stop}},
      {"before the period's month",
       CloseRulesFacts({2009, 2, 20}),
       {true},
       {Ask(kConfirm), Refuse(kCloseRulesBefore, Msg::Exclamation)}},
      {"a year before",
       CloseRulesFacts({2008, 12, 31}),
       {true},
       {Ask(kConfirm), Refuse(kCloseRulesBefore, Msg::Exclamation)}},
      {"depreciation warning",
       withWarning,
       {true},
       {Ask(QStringLiteral("本月未计提折旧") + kConfirm), close}},
      {"depreciation refused", staleRun, {true}, {Refuse(stale, Msg::Exclamation)}},
      {"statistics not written", noStatistics, {}, {Refuse(kStatistics, Msg::Information)}},
      {"year closed", yearClosed, {}, {Refuse(kYearClosed, Msg::Information)}},
      {"statistics first, before the closed year",
       yearClosedNoStatistics,
       {},
       {Refuse(kStatistics, Msg::Information)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Walk(c.facts, c.answers), c.steps) << c.name;
  }
}

// The period is the one the set now stands in. Reopening needs a closed period behind it, so
// period 3 offers it to a set started in January but not to one started in March. At 13 closing
// gives way to creating the new set, even if the set started in December and closed a single
// month.
TEST(CloseButtons, FollowTheSetsState) {
  const struct {
    int period, startMonth;
    bool closing, unClosing, createNew;
  } cases[] = {
      {1, 1, true, false, false},    // nothing closed yet
      {3, 3, true, false, false},    // a set started in March, in its first period
      {4, 3, true, true, false},     // March closed
      {12, 1, true, true, false},
      {13, 1, false, true, true},    // the year closed
      {13, 12, false, true, true},
  };
  for (const auto& c : cases) {
    const ModCloseRules::Buttons buttons = ModCloseRules::ButtonsFor(c.period, c.startMonth);
    EXPECT_EQ(buttons.closing, c.closing) << c.period << "/" << c.startMonth;
    EXPECT_EQ(buttons.unClosing, c.unClosing) << c.period << "/" << c.startMonth;
    EXPECT_EQ(buttons.createNew, c.createNew) << c.period << "/" << c.startMonth;
  }
}

TEST(CloseTexts, ReopenQuestionAndLogLines) {
  // The question takes the current period and names the one before it: 5 leads back to 4.
  EXPECT_EQ(ModCloseRules::ReopenQuestion(2009, 5),
            QStringLiteral("当前期间是2009年5期，是否要通过反结账将期间恢复到2009年4期？"));
  // Period 13 is no real month, so the wording speaks of the closed year instead and leads back to
  // 12.
  EXPECT_EQ(ModCloseRules::ReopenQuestion(2009, 13),
            QStringLiteral("本会计年度已经完成结账，是否要通过反结账将期间恢复到2009年12期？"));
  EXPECT_EQ(ModCloseRules::CloseLogOperation(QStringLiteral("华达商贸"), 2009, 5),
            QStringLiteral("账套[华达商贸] 2009年第5期结账"));
  // Unlike the question, the log line takes the period being reopened itself, so 4 stays 4. The
  // outcome is not part of this text; in the log it follows after a comma.
  EXPECT_EQ(ModCloseRules::ReopenLogOperation(QStringLiteral("华达商贸"), 2009, 4),
            QStringLiteral("账套[华达商贸] 2009年第4期反结账"));
}

}  // namespace
