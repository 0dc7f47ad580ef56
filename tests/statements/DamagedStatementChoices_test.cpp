// The statements' hub on a year damaged while it is open: a report it cannot judge is told as the
// damage, once, never refused as a set not started or a period not closed.

#include <gtest/gtest.h>

#include "statements/Analyses.h"
#include "statements/StatementPeriods.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedStatementChoices : public DamagedBooks {};

TEST_F(DamagedStatementChoices, AReportTheHubCannotJudgeIsNeitherOpenedNorRefused) {
  const auto hub = [](Statements::HubReport report) {
    return [report] {
      const Statements::HubAnswer answer = Statements::CheckHubReport(report);
      return answer.Open ? QStringLiteral("打开") : answer.Refusal;
    };
  };
  const WalkRoad roads[] = {
      {"TBL_AccountWrapInfo", "the balance sheet", hub(Statements::HubReport::BalanceSheet)},
      {"TBL_AccountWrapInfo", "the receivables' analysis", hub(Statements::HubReport::Receivable)},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// The highest stored period, read through the index of the balances: a list or a
// closed period the damage keeps from being read is told, never offered empty or taken as none.
TEST_F(DamagedStatementChoices, TheHighestStoredPeriodTheDamageKeepsFromBeingReadIsTold) {
  CloseThrough(2);
  const auto joined = [](const std::vector<int>& periods) {
    QStringList shown;
    for (const int period : periods) shown << QString::number(period);
    return shown.join(QLatin1Char(','));
  };
  const auto analysisPeriods = [joined] { return joined(Analyses::ClosedPeriods()); };
  const auto statementPeriods = [joined] { return joined(Statements::FillPeriodList().Periods); };
  const auto hub = [] {
    const Statements::HubAnswer answer = Statements::CheckHubReport(Statements::HubReport::Receivable);
    return answer.Open ? QStringLiteral("打开") : answer.Refusal;
  };
  const WalkRoad roads[] = {
      {"UX_Rest_AccRange", "the analyses' periods", analysisPeriods},
      {"UX_Rest_AccRange", "the statements' periods", statementPeriods},
      {"UX_Rest_AccRange", "the hub's closed period", hub},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
