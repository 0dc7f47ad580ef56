/*
 * Decides each move of a month close from facts and answers handed in, and words the messages for
 * closes, reopens and their log lines. NextStep remembers nothing: RunClose calls it again after
 * each question with one more answer, and it walks its checks from the top until one yields a
 * step. The refusals for what the write itself discovers are built separately, since they are
 * known only after NextStep has returned Close.
 */
#include "periodend/CloseRules.h"

#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "admin/YearsApart.h"
#include "data/ProgramFolder.h"
#include "periodend/PeriodMoved.h"
#include "platform/Prompter.h"

namespace ModCloseRules {
namespace {

const int kQuestion = Msg::YesNo + Msg::Question;

Step CloseRulesAsk(const QString& text) { return {Step::Kind::Ask, text, kQuestion}; }
Step Refuse(const QString& text, int icon) { return {Step::Kind::Refuse, text, Msg::OKOnly + icon}; }

}  // namespace

int DaysOfPeriod(int year, int period) { return QDate(year, period, 1).daysInMonth(); }

// The year is compared before the month: for period 12 of 2024, 5 January 2025 passes although
// month 1 is below 12.
DateRule JudgeDate(int year, int period, const QDate& today) {
  if (today.year() > year) return DateRule::Passes;
  if (today.year() < year) return DateRule::Refused;
  if (today.month() > period) return DateRule::Passes;
  if (today.month() < period) return DateRule::Refused;
  return today.day() == DaysOfPeriod(year, period) ? DateRule::Passes : DateRule::Asks;
}

Step NextStep(const CloseFacts& facts, const std::vector<bool>& answers) {
  if (!facts.statisticsWritten) {
    return Refuse(QStringLiteral("无法更新数据库，请检查数据库完整性。"), Msg::Information);
  }
  // This must come before the date check and the question, as period 13 is no calendar month.
  if (facts.period > 12) {
    return Refuse(QStringLiteral("本会计年度已经完成结账，无须再次结账。"), Msg::Information);
  }
  if (!facts.depreciationRefusal.isEmpty()) return DepreciationRefusal(facts.depreciationRefusal);
  // The two blanks stand there with no warning before them too.
  if (answers.empty()) {
    return CloseRulesAsk(facts.depreciationWarning + QStringLiteral("  是否进行") +
                         ModAccountWrap::PeriodName(facts.year, facts.period) + QStringLiteral("结账？"));
  }
  if (!answers[0]) return {Step::Kind::Stop, {}, 0};
  // Reached only after a Yes to the first question, so even a date that is refused is told after
  // that question.
  switch (JudgeDate(facts.year, facts.period, facts.today)) {
    case DateRule::Refused:
      return Refuse(QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行结账。"), Msg::Exclamation);
    case DateRule::Asks:
      // With answers {true} the second question is asked; {true, true} goes on to Close and {true,
      // false} stops.
      if (answers.size() < 2) {
        return CloseRulesAsk(
            QStringLiteral("本日不是当前会计期间的最后一天，结账后将无法输入当前会计期间内的凭证。确定要执行结账吗？"));
      }
      if (!answers[1]) return {Step::Kind::Stop, {}, 0};
      break;
    case DateRule::Passes:
      break;
  }
  return {Step::Kind::Close, {}, 0};
}

Step CarryForwardRefusal() {
  return Refuse(QStringLiteral("本期损益类科目还未全部结转，请先将所有损益类科目结转，再进行本期结账。"), Msg::Information);
}

// Serves both NextStep, before any question, and RunClose, when the write returns NotDepreciated.
Step DepreciationRefusal(const QString& text) { return Refuse(text, Msg::Exclamation); }

QString ClosedMeanwhile(int year, int period) {
  return PeriodMoved::What(year, period, period + 1) + QStringLiteral("，无须再次结账。");
}

QString NotCurrentRefusal(int year, int period, int now) {
  return PeriodMoved::Refusal(year, period, now,
                              QStringLiteral("进行") + ModAccountWrap::PeriodName(year, period) + QStringLiteral("结账"));
}

QString ReopenedMeanwhile(int year, int period) {
  return PeriodMoved::What(year, period + 1, period) + QStringLiteral("，无须再次反结账。");
}

// RunReopen passes the period before the one its window loaded, so period + 1 is that loaded
// period.
QString LaterClosedRefusal(int year, int period, int now) {
  return PeriodMoved::Refusal(year, period + 1, now,
                              QStringLiteral("将期间恢复到") + ModAccountWrap::PeriodName(year, period));
}

QString NextYearOpeningsLine(const QString& set, int year) {
  if (set.isEmpty() || !QFileInfo::exists(ProgramFolder::WrapFilePath(set, year + 1))) return QString();
  return QStringLiteral("%1年度账套已经存在，它的期初余额是生成新年度账套时从当时的%2年度结转的，不随%2年度的更正而改变。"
                        "如要按更正后的%2年度重新结转，")
             .arg(year + 1)
             .arg(year) +
         ModYearsApart::CarryAgainRemedy(year, true);
}

// With start month 3, current period 3 allows only closing, 4 allows closing and reopening, and 13
// allows reopening and the new year.
Buttons ButtonsFor(int currentPeriod, int startMonth) {
  return {currentPeriod <= 12, startMonth < currentPeriod, currentPeriod == 13};
}

// `period` is the current one, not the one reopened: 13 offers to go back to 12.
QString ReopenQuestion(int year, int period) {
  const QString back = ModAccountWrap::PeriodName(year, period - 1);
  if (period > 12) return QStringLiteral("本会计年度已经完成结账，是否要通过反结账将期间恢复到") + back + QStringLiteral("？");
  return QStringLiteral("当前期间是") + ModAccountWrap::PeriodName(year, period) +
         QStringLiteral("，是否要通过反结账将期间恢复到") + back + QStringLiteral("？");
}

// The text goes into the journal before the commit, and a later start logs it from there; ReadAt
// rejects a journal where it is empty.
QString CloseLogOperation(const QString& setName, int year, int period) {
  return QStringLiteral("账套[") + setName + QStringLiteral("] ") + QString::number(year) + QStringLiteral("年第") +
         QString::number(period) + QStringLiteral("期结账");
}

QString ReopenLogOperation(const QString& setName, int year, int period) {
  return QStringLiteral("账套[") + setName + QStringLiteral("] ") + QString::number(year) + QStringLiteral("年第") +
         QString::number(period) + QStringLiteral("期反结账");
}

QString ManagementUnreachable() {
  return QStringLiteral("无法连接管理端！\r\n请打开菜单 [系统管理]－>[系统设置] 检查设置及是否能连接成功！");
}

}  // namespace ModCloseRules
