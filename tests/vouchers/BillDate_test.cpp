// The entry-date rule: the fiscal year, the start date once initialisation is finished, closed
// periods; each refusal with its own message, and only the first.

#include <gtest/gtest.h>

#include "vouchers/BillDate.h"
#include "vouchers/VoucherFixture.h"

namespace {

// Runs a table of dates through CheckBillDate, each against its own settings in the year file.
// Apply writes the settings, the recorded prompts are cleared, and the check must then return true
// with no prompt or false with exactly one. Apply's updates have no WHERE, so a case never
// inherits the start date or closed periods of the one before it.
class BillDateTest : public VoucherFixture {
 protected:
  static void Apply(const SetState& state) {
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = ?, AWI_ZTQYRQ = ?"),
         {state.started, state.startDate});
    // The comparison gives 1 or 0, so one statement closes and reopens periods: with closedThrough
    // 4, Range 4 gets Flag 1 and Range 5 gets 0.
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = (Range <= ?)"), {state.closedThrough});
  }
};

const QString kYear = QStringLiteral("只能输入当前会计年度的日期。");
const QString kStart = QStringLiteral("已经结束初始化，不能输入开账日期(2009-03-01)之前的数据。");
const QString kApril = QStringLiteral("期间4已经结账，不能输入此期间的数据。");

struct BillDateDateCase {
  const char* name;
  SetState state;
  QDate date;
  QString refusal;  // empty when the date passes
};

TEST_F(BillDateTest, EachRefusalShowsItsMessageAndOnlyTheFirstFailingOne) {
  const SetState startedInMarch{.started = true, .startDate = QStringLiteral("2009-03-01")};
  const SetState aprilClosed{.closedThrough = 4};
  // Dates that break two rules fix the order of the checks: 2010-04-01 with period 4 closed must
  // name the year, and 2009-02-10 with period 2 closed must name the start date.
  const std::vector<BillDateDateCase> cases = {
      {"a date of the year before", {}, QDate(2008, 12, 31), kYear},
      {"a date of the year after", {}, QDate(2010, 1, 1), kYear},
      {"the first day of the year", {}, QDate(2009, 1, 1), QString()},
      {"before the start date", startedInMarch, QDate(2009, 2, 28), kStart},
      {"the start date itself", startedInMarch, QDate(2009, 3, 1), QString()},
      {"before the start date, initialisation not finished",
       {.started = false, .startDate = QStringLiteral("2009-03-01")},
       QDate(2009, 2, 28),
       QString()},
      {"a closed period", aprilClosed, QDate(2009, 4, 15), kApril},
      {"an open period after the current one", aprilClosed, QDate(2009, 6, 10), QString()},
      {"the wrong year in a closed month", aprilClosed, QDate(2010, 4, 1), kYear},
      {"before the start date in a closed month",
       {.started = true, .startDate = QStringLiteral("2009-03-01"), .closedThrough = 2},
       QDate(2009, 2, 10),
       kStart},
  };
  for (const BillDateDateCase& c : cases) {
    Apply(c.state);
    prompter.Clear();
    EXPECT_EQ(ModBill::CheckBillDate(c.date), c.refusal.isEmpty()) << c.name;
    if (c.refusal.isEmpty()) {
      EXPECT_TRUE(prompter.Messages().empty()) << c.name;
      continue;
    }
    // Has to stop the test on a wrong count, because front() below needs an element.
    ASSERT_EQ(prompter.Messages().size(), 1u) << c.name;
    const ScriptedPrompter::Shown& shown = prompter.Messages().front();
    EXPECT_EQ(shown.text, c.refusal) << c.name;
    EXPECT_EQ(shown.caption, QStringLiteral("提示信息")) << c.name;
    EXPECT_EQ(shown.icon, Msg::Exclamation) << c.name;
    EXPECT_EQ(shown.buttons, Msg::OKOnly) << c.name;
  }
}

}  // namespace
