// A leave the window refuses keeps the cursor on its cell, and with it everything the user sees and
// types: the highlight, the editor the next keys open, the boxes and buttons of other cells.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

using Grid::CellRange;
using Grid::CellType;

namespace {

// Three rows of text, number, check box and button. The window refuses
// to leave any cell that holds "9999", as an editor refuses to leave an unknown account code.
class RefusedLeaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GridModel& model = grid_->Model();
    model.SetColumnCount(4);
    model.SetRowCount(3);
    model.SetNumberCells(CellRange::Column(2));
    model.SetCellType(CellRange::Column(3), CellType::Check);
    model.SetCellType(CellRange::Column(4), CellType::Button);
    grid_->setGeometry(0, 0, 500, 200);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(AppWindows::WaitActive(&window_));
    QObject::connect(grid_, &SpreadGrid::leaveCell, [this](int row, int col, int, int, bool* cancel) {
      if (grid_->Model().RawText(row, col) == QLatin1String("9999")) *cancel = true;
    });
    QObject::connect(grid_, &SpreadGrid::buttonClicked, [this](int row, int col) { buttons_.push_back({row, col}); });
    grid_->SetTabWalk(true);
    grid_->setFocus();
  }

  // Keys go where a typing user's keys go: to the widget that has the focus.
  static void Type(const char* text) {
    for (const char* ch = text; *ch != '\0'; ++ch) QTest::keyClick(QApplication::focusWidget(), *ch);
  }
  static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  QPoint Centre(int row, int col) const { return grid_->visualRect(grid_->model()->index(row - 1, col - 1)).center(); }

  // The cell the cursor is on, the highlighted cells, and the cell whose open editor has the focus
  // with the text in it; every cell as "row,col".
  std::string Seen() const {
    QStringList highlighted;
    for (const QModelIndex& cell : grid_->selectionModel()->selectedIndexes()) {
      highlighted << QStringLiteral("%1,%2").arg(cell.row() + 1).arg(cell.column() + 1);
    }
    highlighted.sort();
    QString editor = QStringLiteral("none");
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()); line && grid_->isAncestorOf(line)) {
      const QModelIndex under = grid_->indexAt(line->geometry().center());
      editor = QStringLiteral("%1,%2 %3").arg(under.row() + 1).arg(under.column() + 1).arg(line->text());
    }
    return QStringLiteral("cursor %1,%2 highlight %3 editor %4")
        .arg(grid_->CurrentRow())
        .arg(grid_->CurrentColumn())
        .arg(highlighted.join(u' '), editor)
        .toStdString();
  }

  QWidget window_;
  SpreadGrid* grid_ = new SpreadGrid(&window_);
  std::vector<std::pair<int, int>> buttons_;
};

TEST_F(RefusedLeaveTest, TheHighlightAndTheNextKeysStayOnTheCellTheCursorKept) {
  const struct {
    const char* name;
    int row, col;  // where "9999" is typed
    std::function<void()> move;
    bool editorStays;  // the cell's editor keeps the focus; otherwise the move closed it
    bool frozenRow = false;
  } cases[] = {
      {"a click on the next cell of the row", 2, 1,
       [this] { QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(2, 2)); },
       false},
      {"a click on the row below", 2, 1,
       [this] { QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(3, 1)); },
       false},
      {"Down in the editor", 2, 1, [] { Key(Qt::Key_Down); }, false},
      {"Down after the editor was closed", 2, 2,
       [this] {
         grid_->setFocus();
         Key(Qt::Key_Down);
       },
       false},
      {"Tab in the editor", 2, 1, [] { Key(Qt::Key_Tab); }, true},
      {"a drag over two rows", 2, 1,
       [this] {
         QWidget* viewport = grid_->viewport();
         QTest::mousePress(viewport, Qt::LeftButton, {}, Centre(2, 2));
         QMouseEvent drag(QEvent::MouseMove, Centre(3, 2), viewport->mapToGlobal(Centre(3, 2)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(viewport, &drag);
         QTest::mouseRelease(viewport, Qt::LeftButton, {}, Centre(3, 2));
       },
       false},
      {"a double click on the next cell", 2, 1,
       [this] {
         QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(2, 2));
         QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, Centre(2, 2));
       },
       false},
      {"a double click alone", 2, 1,
       [this] { QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, Centre(3, 2)); }, false},
      {"a click on a frozen row", 2, 1,
       [this] {
         QTableView* frozen = grid_->findChild<QTableView*>();
         ASSERT_NE(frozen, nullptr);
         QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, Centre(1, 2));
       },
       false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid_->Model().ClearText(CellRange::All());
    grid_->Model().SetFrozenRows(c.frozenRow ? 1 : 0);
    grid_->setFocus();
    grid_->SetCurrentCell(c.row, c.col);
    Type("9999");
    c.move();
    const std::string kept = std::to_string(c.row) + "," + std::to_string(c.col);
    const std::string cursor = "cursor " + kept + " highlight " + kept + " editor ";
    EXPECT_EQ(Seen(), cursor + (c.editorStays ? kept + " 9999" : "none"));
    // The next keys go into the kept cell, and into no other.
    Type("500");
    EXPECT_EQ(Seen(), cursor + kept + (c.editorStays ? " 9999500" : " 500"));
    for (int row = 1; row <= 3; ++row) {
      for (int col = 1; col <= 2; ++col) {
        if (row == c.row && col == c.col) continue;
        EXPECT_EQ(grid_->Model().RawText(row, col).toStdString(), "") << row << "," << col;
      }
    }
    Key(Qt::Key_Escape);
  }
}

// A click whose press the window refused neither ticks a box nor presses a button.
TEST_F(RefusedLeaveTest, AClickTheCursorCouldNotFollowLeavesBoxesAndButtonsAlone) {
  grid_->SetCurrentCell(1, 1);
  Type("9999");
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(1, 3));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(1, 4));
  EXPECT_FALSE(grid_->Model().IsChecked(1, 3));
  EXPECT_TRUE(buttons_.empty());
  EXPECT_EQ(Seen(), "cursor 1,1 highlight 1,1 editor none");
  // Once the cell is put right, the same clicks act.
  grid_->Model().SetText(1, 1, QStringLiteral("1"));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(1, 3));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(1, 4));
  EXPECT_TRUE(grid_->Model().IsChecked(1, 3));
  EXPECT_EQ(buttons_, (std::vector<std::pair<int, int>>{{1, 4}}));
}

// A list grid highlights whole rows: a refused move keeps the cursor's row highlighted.
TEST_F(RefusedLeaveTest, AListKeepsTheCursorsRowHighlighted) {
  grid_->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  grid_->Model().SetText(1, 1, QStringLiteral("9999"));
  grid_->SetCurrentCell(1, 1);
  QTest::keyClick(grid_, Qt::Key_Down);
  EXPECT_EQ(Seen(), "cursor 1,1 highlight 1,1 1,2 1,3 1,4 editor none");
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, Centre(3, 2));
  EXPECT_EQ(Seen(), "cursor 1,1 highlight 1,1 1,2 1,3 1,4 editor none");
}

}  // namespace
