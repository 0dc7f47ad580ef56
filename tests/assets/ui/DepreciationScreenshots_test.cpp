// Pictures of the depreciation run and the depreciation detail report, saved when
// QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include "DepreciationWindowFixture.h"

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

}  // namespace
