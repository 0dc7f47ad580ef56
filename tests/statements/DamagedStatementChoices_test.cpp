// The statements' hub on a year damaged while it is open: a report it cannot judge is told as the
// damage, once, never refused as a set not started or a period not closed.

#include <gtest/gtest.h>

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

}  // namespace
