#include <gtest/gtest.h>

#include "app/MainWindowSize.h"

namespace {

// The whole window, frame included, holds the smallest size on a large screen and fits the free area
// of a small one, where the title bar would otherwise push the status bar below the screen's edge.
TEST(MainWindowSize, TheFrameComesOffTheWholeWindowsMinimumAndTheScreenBoundsIt) {
  const QSize outer(902, 667);
  const QMargins openbox(1, 19, 1, 1);
  struct Case {
    const char* what;
    QMargins frame;
    QSize available;
    QSize inner;
  };
  const Case cases[] = {
      {"large screen, frame known", openbox, QSize(1440, 900), QSize(900, 647)},
      {"large screen, frame not yet known", QMargins(), QSize(1440, 900), QSize(902, 667)},
      {"screen exactly as tall", openbox, QSize(1000, 667), QSize(900, 647)},
      {"screen smaller than the minimum", openbox, QSize(800, 600), QSize(798, 580)},
      {"small screen, frame not yet known", QMargins(), QSize(800, 600), QSize(800, 600)},
      {"screen not known", openbox, QSize(), QSize(900, 647)},
      {"frame larger than the screen", QMargins(0, 500, 0, 200), QSize(800, 600), QSize(800, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ModMainWindowSize::InnerMinimum(outer, c.frame, c.available), c.inner);
  }
}

}  // namespace
