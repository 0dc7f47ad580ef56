// Pictures of the depreciation run and the depreciation detail report, saved when
// QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include "DepreciationWindowFixture.h"

#include "periodend/MonthClose.h"

namespace {

class DepreciationScreenshots : public DepreciationWindowFixture {};

TEST_F(DepreciationScreenshots, RunAndReport) {
  OnRun([](frmGDZCJTZJ* run) {
    QApplication::processEvents();
    AppWindows::Screenshot(run, QStringLiteral("frmGDZCJTZJ"));
  });

  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 1)"));
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 640)));
  frmGDZCZJDetail* report = OpenReport();
  ASSERT_NE(report, nullptr);
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmGDZCZJDetail"));
  SUCCEED();
}

// February's run after January closed without its run: each row and voucher line says what it
// catches up.
TEST_F(DepreciationScreenshots, RunCatchingUpAMonth) {
  Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0)"));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  OnRun([](frmGDZCJTZJ* run) {
    QApplication::processEvents();
    AppWindows::Screenshot(run, QStringLiteral("frmGDZCJTZJ-catchup"));
  });
  SUCCEED();
}

}  // namespace
