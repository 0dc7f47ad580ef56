// Pictures of the initialisation page and of the opening-balance window with a few figures,
// saved when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include "OpeningWindowFixture.h"

namespace {

class OpeningScreenshots : public OpeningWindowFixture {};

TEST_F(OpeningScreenshots, PageAndSheets) {
  Start(QStringLiteral("2009-04-01"));
  main->resize(1280, 800);
  QApplication::processEvents();
  Shot(main, QStringLiteral("opening-page"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const struct {
    const char* code;
    int col;
    const char* figure;
  } figures[] = {{"1001", 7, "1500"}, {"100201", 7, "86000"}, {"100201", 4, "12000"}, {"3101", 7, "87500"}, {"3101", 5, "12000"}};
  for (const auto& f : figures) {
    Cursor(grid, RowOf(grid->Model(), QString::fromLatin1(f.code)), f.col);
    Type(QString::fromLatin1(f.figure));
  }
  Cursor(grid, RowOf(grid->Model(), QStringLiteral("1009")), 7);
  grid->scrollToTop();
  QApplication::processEvents();
  Shot(main, QStringLiteral("opening-amount-sheet"));
  Choose(window, QStringLiteral("美元"));
  Shot(main, QStringLiteral("opening-foreign-sheet"));
  Choose(window, QStringLiteral("-试算平衡表-"));
  Shot(main, QStringLiteral("opening-trial-balance"));
  SUCCEED();
}

}  // namespace
