/*
 * Drives a shown SpreadGrid with calls, keys and mouse clicks, then checks the cells, the cursor
 * and the signals it sends. Fixture tests work on one small grid that is its own window and record
 * signals in local vectors, while the focus and layout tests build their own grids. Calls on the
 * grid and GridModel count rows and columns from 1, but Qt indexes and view calls count from 0, so
 * the two forms differ by one throughout. Editors are found through the focus widget, so the
 * window must be on screen and the grid focused before typing starts.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/ReportGridSample.h"

using Grid::CellRange;
using Grid::CellType;

namespace {

// A small voucher-like grid: text, number, check box, button and a locked cell, shown on screen.
class SpreadGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GridModel& model = grid_.Model();
    model.SetColumnCount(5);
    model.SetRowCount(4);
    model.SetNumberCells(CellRange::Column(2));
    model.SetCellType(CellRange::Column(3), CellType::Check);
    model.SetCellType(CellRange::Column(4), CellType::Button);
    model.SetText(1, 4, QStringLiteral("…"));
    model.SetText(1, 5, QStringLiteral("锁定"));
    model.SetLocked(CellRange::Column(5), true);
    grid_.resize(600, 300);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
    grid_.setFocus();
  }

  // Finds the editor by where the focus went, so the result is null when no line edit took it;
  // callers assert on it before typing.
  QLineEdit* OpenEditor() {
    grid_.EditCurrentCell();
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
  }

  SpreadGrid grid_;
};

TEST_F(SpreadGridTest, AnEditIsCommittedWhenTheCursorLeavesAndTheWindowHearsBoth) {
  grid_.SetCurrentCell(1, 2);
  std::vector<std::pair<int, int>> changed;
  std::vector<std::array<int, 4>> left;
  QObject::connect(&grid_, &SpreadGrid::cellChanged, [&](int row, int col) { changed.emplace_back(row, col); });
  QObject::connect(&grid_, &SpreadGrid::leaveCell, [&](int row, int col, int newRow, int newCol, bool*) {
    left.push_back({row, col, newRow, newCol});
    // The edit is already in the cells when the cursor leaves.
    EXPECT_DOUBLE_EQ(grid_.Model().Value(1, 2), 1234.5);
  });
  QLineEdit* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("1234.5"));
  // Moving the cursor from code closes the open editor by the same path: first the commit with
  // cellChanged, then leaveCell.
  grid_.SetCurrentCell(2, 2);
  // The text is the formatted figure, with separator and two decimals, while Value stays 1234.5.
  EXPECT_EQ(grid_.Model().Text(1, 2), QStringLiteral("1,234.50"));
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 2}}));
  // Stops here on a missing or repeated report, since the next line reads element 0.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], (std::array<int, 4>{1, 2, 2, 2}));
}

TEST_F(SpreadGridTest, CancellingLeaveCellKeepsTheCursor) {
  QObject::connect(&grid_, &SpreadGrid::leaveCell, [](int, int, int, int, bool* cancel) { *cancel = true; });
  grid_.SetCurrentCell(1, 1);
  grid_.SetCurrentCell(3, 1);
  EXPECT_EQ(grid_.CurrentRow(), 1);
  // The first refused move came from code; this one goes through the grid's key handling, which
  // must honour the cancel as well.
  QTest::keyClick(&grid_, Qt::Key_Down);
  EXPECT_EQ(grid_.CurrentRow(), 1);
}

TEST_F(SpreadGridTest, SwallowedKeysNeverReachTheCell) {
  // The handler gets the event by pointer, and setting swallow on it is what drops the key.
  QObject::connect(&grid_, &SpreadGrid::keyPress, [](GridKeyEvent* key) {
    if (key->text == QStringLiteral("'")) key->swallow = true;
  });
  grid_.SetCurrentCell(2, 1);
  QTest::keyClick(&grid_, Qt::Key_A, Qt::NoModifier);  // the first key opens the editor
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // These keys go to the editor, not the grid, so keyPress must be raised for both. Of the three,
  // the two quotes are dropped and "b" joins the "a" that opened the editor, giving "ab".
  QTest::keyClicks(editor, QStringLiteral("'b'"));
  EXPECT_EQ(editor->text(), QStringLiteral("ab"));
}

TEST_F(SpreadGridTest, KeyDownSeesFunctionKeys) {
  std::vector<int> keys;
  QObject::connect(&grid_, &SpreadGrid::keyDown, [&](GridKeyEvent* key) { keys.push_back(key->key); });
  grid_.SetCurrentCell(1, 1);
  QTest::keyClick(&grid_, Qt::Key_F7);
  // Comparing the whole vector also catches a key reported twice.
  EXPECT_EQ(keys, std::vector<int>{Qt::Key_F7});
}

TEST_F(SpreadGridTest, CheckBoxesButtonsAndLockedCells) {
  std::vector<std::pair<int, int>> changed;
  std::vector<std::pair<int, int>> pressed;
  QObject::connect(&grid_, &SpreadGrid::cellChanged, [&](int row, int col) { changed.emplace_back(row, col); });
  QObject::connect(&grid_, &SpreadGrid::buttonClicked, [&](int row, int col) { pressed.emplace_back(row, col); });
  grid_.SetCurrentCell(1, 3);
  // Space acts on the cursor's cell with no editor open, and the tick is reported through
  // cellChanged like a typed edit.
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_TRUE(grid_.Model().IsChecked(1, 3));
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 3}}));

  // View index (0, 3) is the button at row 1, column 4, as the signal reports it.
  const QRect button = grid_.visualRect(grid_.Model().index(0, 3));
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, button.center());
  EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{1, 4}}));

  grid_.SetCurrentCell(1, 5);
  grid_.EditCurrentCell();
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  // On an unlocked text cell a key sent to the grid would open the editor, so typing is tried as
  // well as EditCurrentCell.
  QTest::keyClicks(&grid_, QStringLiteral("x"));
  EXPECT_EQ(grid_.Model().Text(1, 5), QStringLiteral("锁定"));
}

TEST_F(SpreadGridTest, RowModeSelectsWholeRowsAndEditsNothing) {
  grid_.SetOperationMode(SpreadGrid::OperationMode::RowMode);
  int doubleClicked = 0;
  QObject::connect(&grid_, &SpreadGrid::cellDoubleClicked, [&](int row, int) { doubleClicked = row; });
  const QRect cell = grid_.visualRect(grid_.Model().index(2, 0));
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, cell.center());
  const auto block = grid_.SelectedBlock();
  ASSERT_TRUE(block.has_value());
  // One click in column 1 selects all five columns of row 3.
  EXPECT_EQ(*block, CellRange::Block(3, 1, 3, 5));
  QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(doubleClicked, 3);
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(SpreadGridTest, ABlockIsCopiedAsText) {
  grid_.Model().SetText(1, 1, QStringLiteral("现金"));
  grid_.Model().SetNumber(1, 2, 5);
  grid_.Model().SetText(2, 1, QStringLiteral("银行"));
  grid_.SelectBlock(CellRange::Block(1, 1, 2, 2));
  // Cells are parted by a tab and every row ends in a newline, the last one too. The empty cell
  // (2, 2) leaves nothing after its tab, and the number is copied as shown, 5.00 rather than 5.
  EXPECT_EQ(grid_.CopySelection(), QStringLiteral("现金\t5.00\n银行\t\n"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("现金\t5.00\n银行\t\n"));
}

TEST_F(SpreadGridTest, RightClicksAreReportedWithTheirCell) {
  std::vector<std::pair<int, int>> clicked;
  QObject::connect(&grid_, &SpreadGrid::cellRightClicked,
                   [&](int row, int col, QPoint) { clicked.emplace_back(row, col); });
  const QRect cell = grid_.visualRect(grid_.Model().index(1, 0));
  QTest::mouseClick(grid_.viewport(), Qt::RightButton, {}, cell.center());
  EXPECT_EQ(clicked, (std::vector<std::pair<int, int>>{{2, 1}}));
}

// Needs a second widget in the same window to take the focus, which the fixture's lone grid does
// not have.
TEST(SpreadGridFocusTest, LeavingTheGridIsReportedButMovingIntoAnEditorIsNot) {
  QWidget window;
  auto* grid = new SpreadGrid(&window);
  auto* outside = new QLineEdit(&window);
  grid->Model().SetColumnCount(2);
  grid->Model().SetRowCount(2);
  grid->setGeometry(0, 0, 300, 200);
  outside->setGeometry(0, 210, 300, 24);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(AppWindows::WaitActive(&window));
  int lost = 0;
  QObject::connect(grid, &SpreadGrid::focusLost, [&] { ++lost; });
  grid->setFocus();
  grid->SetCurrentCell(1, 1);
  grid->EditCurrentCell();
  // Lets any report still queued arrive before the count is read.
  QCoreApplication::processEvents();
  ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), outside);
  EXPECT_EQ(lost, 0);
  outside->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(lost, 1);
}

TEST_F(SpreadGridTest, FrozenRowsStayInSightWhileTheRestScrolls) {
  GridModel& model = grid_.Model();
  model.SetRowCount(200);
  model.SetText(1, 1, QStringLiteral("冻结"));
  model.SetFrozenRows(1);
  QTableView* frozen = nullptr;
  for (QTableView* view : grid_.findChildren<QTableView*>()) {
    if (view != &grid_) frozen = view;
  }
  ASSERT_NE(frozen, nullptr);
  EXPECT_TRUE(frozen->isVisible());
  // The overlay is a second table view that hides the rows that are not frozen: view row 0 shows,
  // row 1 does not.
  EXPECT_FALSE(frozen->isRowHidden(0));
  EXPECT_TRUE(frozen->isRowHidden(1));
  // View row 150 is far enough down that row 1 would scroll out of the main view.
  grid_.scrollTo(model.index(150, 0));
  EXPECT_EQ(frozen->rowAt(1), 0);  // the frozen view still shows row 1 at its top
  EXPECT_EQ(frozen->y(), grid_.viewport()->y());
  model.SetFrozenRows(0);
  EXPECT_FALSE(frozen->isVisible());
}

TEST(SpreadGridLayoutTest, TheViewFollowsTheModelsSpansSizesAndHeaders) {
  SpreadGrid grid;
  ReportGridSample::Fill(grid.Model());
  GridModel& model = grid.Model();
  model.SetColumnHidden(2, true);
  model.SetRowHeight(3, 30);
  model.AddSpan(5, 3, 1, 2);
  EXPECT_TRUE(grid.isColumnHidden(1));
  // Sizes go through the grid's own pixel conversion, so the checks do not depend on the font or
  // screen scale.
  EXPECT_EQ(grid.columnWidth(0), grid.ColumnPixels(10));
  EXPECT_EQ(grid.rowHeight(2), grid.RowPixels(30));
  // The span starts at row 5, column 3 and covers one row by two columns, hence view cell (4, 2).
  EXPECT_EQ(grid.columnSpan(4, 2), 2);
  EXPECT_EQ(grid.horizontalHeader()->sizeHint().height(), 2 * grid.RowPixels(model.HeaderRowHeight()));

  // A bulk fill with drawing suspended shows up at once when drawing resumes.
  model.SetRedraw(false);
  model.SetRowCount(300);
  model.SetRowHeight(250, 40);
  model.AddSpan(260, 1, 2, 2);
  // Proves the view really held back while suspended; without it, the check after resuming would
  // pass even if redraw did nothing.
  EXPECT_NE(grid.rowHeight(249), grid.RowPixels(40));
  model.SetRedraw(true);
  EXPECT_EQ(grid.rowHeight(249), grid.RowPixels(40));
  EXPECT_EQ(grid.rowSpan(259, 0), 2);
}

// Two cells side by side (or one above the other) that both ask for the line between them, as the
// books' column borders do, show one line there, not two.
TEST(SpreadGridLayoutTest, ALineTwoNeighboursShareIsDrawnOnce) {
  const struct {
    const char* what;
    int edges;
    bool across;  // counted along a row (vertical lines) or down a column (horizontal lines)
  } cases[] = {
      {"left and right on two columns", Grid::Edge::Left | Grid::Edge::Right, true},
      {"top and bottom on two rows", Grid::Edge::Top | Grid::Edge::Bottom, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpreadGrid grid;
    GridModel& model = grid.Model();
    model.SetColumnCount(3);
    model.SetRowCount(3);
    model.SetBorder(CellRange::Block(1, 1, 2, 2), c.edges, Grid::BorderLine{Grid::LineStyle::Solid, 0});
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Grabbing the viewport alone leaves the headers out, so the view's column and row positions
    // serve as pixel positions.
    const QImage image = grid.viewport()->grab().toImage();
    // Runs of dark pixels along the scan; the light grid line splits a doubled line in two runs.
    const int x0 = grid.columnViewportPosition(0) + grid.columnWidth(0) / 2;
    // Scanning through the middle of the first row or column keeps clear of lines running along
    // the scan.
    const int y0 = grid.rowViewportPosition(0) + grid.rowHeight(0) / 2;
    // Stops where the third column or row begins, so the outer edge of the second is still
    // counted.
    const int end = c.across ? grid.columnViewportPosition(2) : grid.rowViewportPosition(2);
    int lines = 0;
    bool dark = false;
    for (int i = 0; i < end; ++i) {
      const bool now = qGray(c.across ? image.pixel(i, y0) : image.pixel(x0, i)) < 128;
      // Adds one only where light turns dark, so a thick line counts once. A doubled border
      // between the cells would make four runs, not three.
      lines += now && !dark;
      dark = now;
    }
    EXPECT_EQ(lines, 3) << "the outer two and one between the cells";
  }
}

TEST(SpreadGridLayoutTest, ScreenshotOfABookGrid) {
  SpreadGrid grid;
  grid.resize(900, 420);
  ReportGridSample::Fill(grid.Model());
  for (int r = 2; r <= ReportGridSample::kRows; r += 2) {
    grid.Model().SetBackColor(CellRange::Row(r), Grid::MakeRgb(192, 255, 192));
  }
  grid.SetOperationMode(SpreadGrid::OperationMode::RowMode);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetCurrentCell(3, 1);
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  // Saving an image does not create missing folders, so the folder has to exist first.
  QDir().mkpath(folder);
  // Only the saving is checked; the look of the picture is not compared with anything.
  EXPECT_TRUE(grid.grab().save(folder + QStringLiteral("/SpreadGrid.png")));
}

}  // namespace
