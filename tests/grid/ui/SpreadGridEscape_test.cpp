// Esc in a cell being edited gives back what the cell held and what the window worked out from the
// typing; a second Esc is the window's. A commit counts as a change only where the cell differs
// from what it held when the editor opened.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

using Grid::CellRange;

namespace {

// A column of figures over a total, as the opening sheets and the voucher have them: the window
// puts the typing into the cell as it goes, the total follows, and typing on the last line gives
// the sheet a new empty line.
class GridEscapeTest : public ::testing::Test {
 protected:
  static constexpr int kFigure = 2;

  void SetUp() override {
    GridModel& model = grid_->Model();
    model.SetColumnCount(2);
    model.SetRowCount(4);  // three lines and the total
    model.SetNumberCells(CellRange::Column(kFigure));
    model.SetLocked(CellRange::Row(4), true);
    model.SetText(1, 1, QStringLiteral("现金"));
    model.SetNumber(1, kFigure, 1600);
    model.SetNumber(2, kFigure, 200);
    Total();
    QObject::connect(grid_, &SpreadGrid::editChange, [this](int row, int col, const QString& text) {
      GridModel& cells = grid_->Model();
      cells.SetText(row, col, text);
      if (row == cells.RowCount() - 1) cells.InsertRows(cells.RowCount());
      Total();
    });
    QObject::connect(grid_, &SpreadGrid::cellChanged, [this](int row, int col) { changed_ << QPoint(col, row); });
    QObject::connect(&window_, &QDialog::rejected, [this] { ++rejected_; });
    grid_->setGeometry(0, 0, 400, 200);
    window_.resize(420, 220);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(AppWindows::WaitActive(&window_));
  }

  void Total() {
    GridModel& cells = grid_->Model();
    double sum = 0;
    for (int r = 1; r < cells.RowCount(); ++r) sum += cells.Value(r, kFigure);
    cells.SetNumber(cells.RowCount(), kFigure, sum);
  }

  // Typing starts the edit; a key event that carries the text types Chinese too.
  QLineEdit* TypeAt(int row, int col, const QString& text) {
    grid_->setFocus();
    grid_->SetCurrentCell(row, col);
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(grid_, &typed);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor != nullptr && grid_->isAncestorOf(editor) ? editor : nullptr;
  }

  QDialog window_;
  SpreadGrid* grid_ = new SpreadGrid(&window_);
  QList<QPoint> changed_;
  int rejected_ = 0;
};

TEST_F(GridEscapeTest, EscGivesBackTheCellAndWhatFollowedFromTheTypingAndTheNextEscIsTheWindows) {
  const struct {
    const char* name;
    int row, col;
    QString typed;
  } cases[] = {
      {"a figure over a figure", 2, kFigure, QStringLiteral("9")},
      {"a figure in an empty cell", 3, kFigure, QStringLiteral("75")},  // the last line: a line is added
      {"a text", 1, 1, QStringLiteral("银行")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GridModel& cells = grid_->Model();
    const QString before = cells.Text(c.row, c.col);
    QLineEdit* editor = TypeAt(c.row, c.col, c.typed);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(grid_->EditorText(), c.typed);
    ASSERT_NE(cells.Text(4, kFigure) + cells.Text(c.row, c.col), QStringLiteral("1,800.00") + before);

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid_->IsEditing());
    EXPECT_EQ(cells.Text(c.row, c.col), before);
    EXPECT_EQ(cells.RowCount(), 4);
    EXPECT_EQ(cells.Text(4, kFigure), QStringLiteral("1,800.00"));
    EXPECT_EQ(grid_->CurrentRow(), c.row);
    EXPECT_EQ(grid_->CurrentColumn(), c.col);
    EXPECT_TRUE(changed_.isEmpty());
    EXPECT_EQ(rejected_, 0);
    EXPECT_TRUE(window_.isVisible());

    // Moving on stores nothing either.
    QTest::keyClick(grid_, Qt::Key_Up);
    EXPECT_TRUE(changed_.isEmpty());
  }
  // With no editor open, Esc is the window's.
  grid_->setFocus();
  QTest::keyClick(grid_, Qt::Key_Escape);
  EXPECT_EQ(rejected_, 1);
}

TEST_F(GridEscapeTest, ACommitCountsOnlyWhereTheCellDiffersFromWhatItHeldWhenTheEditorOpened) {
  const struct {
    const char* name;
    QString typed;  // empty: the editor opened and left as it was
    bool changed;
  } cases[] = {
      {"a new figure, which the window put in as it was typed", QStringLiteral("9"), true},
      {"the same figure typed again", QStringLiteral("9"), false},
      {"nothing typed", QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    changed_.clear();
    grid_->setFocus();
    grid_->SetCurrentCell(2, kFigure);
    if (c.typed.isEmpty()) {
      grid_->EditCurrentCell();
    } else {
      TypeAt(2, kFigure, c.typed);
    }
    ASSERT_TRUE(grid_->IsEditing());
    grid_->CommitEdit();
    EXPECT_FALSE(grid_->IsEditing());
    EXPECT_EQ(changed_, c.changed ? QList<QPoint>{QPoint(kFigure, 2)} : QList<QPoint>{});
    EXPECT_EQ(grid_->Model().Text(2, kFigure), QStringLiteral("9.00"));
  }
}

}  // namespace
