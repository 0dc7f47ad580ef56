// What a data-entry window needs from the grid beyond showing cells: walking the cells that take
// input, the caret of the open editor, focus coming and going, and text from an input method.
#include <QApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <optional>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

using Grid::CellRange;
using Grid::CellType;

namespace {

QLineEdit* FocusedEditor(const SpreadGrid& grid) {
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return editor != nullptr && grid.isAncestorOf(editor) ? editor : nullptr;
}

// Chinese cannot go through QTest::keyClicks on this Qt; a key event that carries the text can.
void TypeText(QWidget* target, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

void SendInputMethod(QWidget* target, const QString& preedit, const QString& commit) {
  QInputMethodEvent event(preedit, {});
  if (!commit.isEmpty()) event.setCommitString(commit);
  QApplication::sendEvent(target, &event);
}

// Three rows of six columns. Taking input: row 1 columns 1, 2, 5; row 3 columns 1 and 5.
// Not: column 3 locked, column 4 hidden, column 6 static text, row 2 of no height, and row 3
// column 2 lies under a span from column 1.
class GridWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GridModel& model = grid_->Model();
    model.SetColumnCount(6);
    model.SetRowCount(3);
    model.SetLocked(CellRange::Column(3), true);
    model.SetColumnHidden(4, true);
    model.SetCellType(CellRange::Column(6), CellType::StaticText);
    model.SetRowHeight(2, 0);
    model.AddSpan(3, 1, 1, 2);
    grid_->setGeometry(0, 0, 600, 200);
    outside_->setGeometry(0, 210, 300, 24);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(AppWindows::WaitActive(&window_));
    grid_->setFocus();
    QObject::connect(grid_, &SpreadGrid::movedPastEnd, [this](bool forward) { pastEnd_.push_back(forward); });
  }

  QWidget window_;
  SpreadGrid* grid_ = new SpreadGrid(&window_);
  QLineEdit* outside_ = new QLineEdit(&window_);
  std::vector<bool> pastEnd_;
};

enum class Driver { Call, KeyInGrid, KeyInEditor };

struct WalkCase {
  int row, col;
  bool forward;
  int toRow, toCol;  // where the cursor ends; the start itself when it moved past the end
  bool pastEnd;
};

TEST_F(GridWalkTest, TabWalksOnlyTheCellsThatTakeInputAndReportsTheEnds) {
  const WalkCase cases[] = {
      {1, 1, true, 1, 2, false},   // the next column
      {1, 2, true, 1, 5, false},   // past a locked and a hidden column
      {1, 5, true, 3, 1, false},   // past a static cell, on over a row of no height
      {3, 1, true, 3, 5, false},   // past the cell under the span
      {3, 5, true, 3, 5, true},    // the last cell: the cursor stays
      {1, 1, false, 1, 1, true},   // before the first
      {3, 1, false, 1, 5, false},  // back over the row of no height
      {1, 5, false, 1, 2, false},
  };
  for (const Driver driver : {Driver::Call, Driver::KeyInGrid, Driver::KeyInEditor}) {
    grid_->SetTabWalk(driver != Driver::Call);
    for (const WalkCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "driver " << int(driver) << " from " << c.row << "," << c.col
                                      << (c.forward ? " forward" : " backward"));
      grid_->Model().ClearText(CellRange::All());
      grid_->SetCurrentCell(c.row, c.col);
      grid_->setFocus();
      pastEnd_.clear();
      const Qt::Key key = c.forward ? Qt::Key_Tab : Qt::Key_Backtab;
      const Qt::KeyboardModifiers shift = c.forward ? Qt::NoModifier : Qt::ShiftModifier;
      switch (driver) {
        case Driver::Call:
          EXPECT_EQ(c.forward ? grid_->MoveNext() : grid_->MovePrevious(), !c.pastEnd);
          break;
        case Driver::KeyInGrid:
          QTest::keyClick(grid_, key, shift);
          break;
        case Driver::KeyInEditor: {
          grid_->EditCurrentCell();
          QLineEdit* editor = FocusedEditor(*grid_);
          ASSERT_NE(editor, nullptr);
          QTest::keyClicks(editor, QStringLiteral("x"));
          QTest::keyClick(editor, key, shift);
          // What was typed is in the cell once the cursor has left it.
          if (c.pastEnd) {
            EXPECT_EQ(grid_->EditorText(), QStringLiteral("x"));
          } else {
            EXPECT_EQ(grid_->Model().Text(c.row, c.col), QStringLiteral("x"));
          }
          break;
        }
      }
      EXPECT_EQ(grid_->CurrentRow(), c.toRow);
      EXPECT_EQ(grid_->CurrentColumn(), c.toCol);
      EXPECT_EQ(pastEnd_, c.pastEnd ? std::vector<bool>{c.forward} : std::vector<bool>{});
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
  }
}

TEST_F(GridWalkTest, WithoutTheWalkTabKeepsTheTablesOwnMoves) {
  grid_->SetCurrentCell(1, 2);
  QTest::keyClick(grid_, Qt::Key_Tab);
  EXPECT_EQ(grid_->CurrentColumn(), 3);  // the locked cell, as every other grid has it
  grid_->SetCurrentCell(3, 6);
  QTest::keyClick(grid_, Qt::Key_Tab);
  EXPECT_TRUE(pastEnd_.empty());
}

// A key typed on a cell that takes no input stays on that cell: the cursor never jumps to a row
// whose text begins with it, where the next keys would edit another row.
TEST_F(GridWalkTest, KeysTypedOnACellThatTakesNoInputMoveNothing) {
  GridModel& model = grid_->Model();
  model.SetText(3, 1, QStringLiteral("1001"));
  model.SetText(3, 3, QStringLiteral("1001"));
  for (const auto& [row, col] : {std::pair{1, 3}, std::pair{1, 6}}) {
    grid_->SetCurrentCell(row, col);
    QTest::keyClicks(grid_, QStringLiteral("10"));
    EXPECT_EQ(grid_->CurrentRow(), row) << col;
    EXPECT_EQ(grid_->CurrentColumn(), col);
    EXPECT_FALSE(grid_->IsEditing()) << col;
  }
  grid_->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  grid_->SetCurrentCell(1, 1);
  QTest::keyClicks(grid_, QStringLiteral("1"));
  EXPECT_EQ(grid_->CurrentRow(), 1) << "a list grid";
}

TEST_F(GridWalkTest, ARefusedLeaveKeepsTheCursorAndReportsNoEnd) {
  QObject::connect(grid_, &SpreadGrid::leaveCell, [](int, int, int, int, bool* cancel) { *cancel = true; });
  grid_->SetCurrentCell(1, 1);
  EXPECT_FALSE(grid_->MoveNext());
  EXPECT_EQ(grid_->CurrentColumn(), 1);
  EXPECT_TRUE(pastEnd_.empty());
}

// Walking down a column, Enter goes to the next row that takes input (row 3 past the row of no
// height); where none is left below, Enter and Down commit the figure at once, keep the cursor and
// report the end. A leave the window refuses is no end.
TEST_F(GridWalkTest, WalkingDownEnterAndDownAtTheColumnsEndCommitAndReportIt) {
  grid_->SetEnterWalk(SpreadGrid::EnterWalk::Down);
  std::vector<std::pair<int, int>> changed;
  QObject::connect(grid_, &SpreadGrid::cellChanged, [&changed](int row, int col) { changed.emplace_back(row, col); });
  const struct {
    const char* name;
    int row;
    Qt::Key key;
    int toRow;
    bool editing;  // an editor open where the cursor ends
    bool pastEnd;
  } cases[] = {
      {"Enter with a row below", 1, Qt::Key_Return, 3, true, false},
      {"Enter on the last row", 3, Qt::Key_Return, 3, false, true},
      {"Down on the last row", 3, Qt::Key_Down, 3, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pastEnd_.clear();
    changed.clear();
    grid_->SetCurrentCell(c.row, 5);
    QTest::keyClicks(grid_, QStringLiteral("7"));
    ASSERT_NE(FocusedEditor(*grid_), nullptr);
    QTest::keyClick(FocusedEditor(*grid_), c.key);
    EXPECT_EQ(grid_->CurrentRow(), c.toRow);
    EXPECT_EQ(grid_->IsEditing(), c.editing);
    EXPECT_EQ(grid_->Model().Text(c.row, 5), QStringLiteral("7"));
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{c.row, 5}}));
    EXPECT_EQ(pastEnd_, c.pastEnd ? std::vector<bool>{true} : std::vector<bool>{});
    if (grid_->IsEditing()) grid_->CommitEdit();
    grid_->Model().SetText(c.row, 5, QString());
  }
  grid_->SetCurrentCell(1, 5);
  pastEnd_.clear();
  QObject::connect(grid_, &SpreadGrid::leaveCell, [](int, int, int, int, bool* cancel) { *cancel = true; });
  QTest::keyClick(grid_, Qt::Key_Return);
  EXPECT_EQ(grid_->CurrentRow(), 1);
  EXPECT_TRUE(pastEnd_.empty());
}

TEST_F(GridWalkTest, FocusGainedAndLostOnlyWhenTheFocusCrossesTheGridsEdge) {
  std::vector<QString> heard;
  QObject::connect(grid_, &SpreadGrid::focusGained, [&] { heard.push_back(QStringLiteral("gained")); });
  QObject::connect(grid_, &SpreadGrid::focusLost, [&] { heard.push_back(QStringLiteral("lost")); });
  outside_->setFocus();
  QCoreApplication::processEvents();
  heard.clear();

  grid_->setFocus();
  grid_->SetCurrentCell(1, 1);
  grid_->EditCurrentCell();  // into the editor: still inside
  QCoreApplication::processEvents();
  ASSERT_NE(FocusedEditor(*grid_), nullptr);
  QTest::keyClick(FocusedEditor(*grid_), Qt::Key_Return);  // and back to the grid
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, std::vector<QString>{QStringLiteral("gained")});

  outside_->setFocus();
  QCoreApplication::processEvents();
  grid_->EditCurrentCell();  // straight into an editor from outside
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("gained"), QStringLiteral("lost"), QStringLiteral("gained")}));
}

TEST_F(GridWalkTest, TheWindowReadsTheCaretBeforeTheKeyMovesIt) {
  grid_->SetCurrentCell(1, 1);
  EXPECT_EQ(grid_->EditorCaret(), -1);
  EXPECT_FALSE(grid_->IsEditing());
  std::vector<int> caretAtLeft;
  QObject::connect(grid_, &SpreadGrid::keyDown, [&](GridKeyEvent* key) {
    if (key->key == Qt::Key_Left) caretAtLeft.push_back(grid_->EditorCaret());
  });
  grid_->EditCurrentCell();
  QLineEdit* editor = FocusedEditor(*grid_);
  ASSERT_NE(editor, nullptr);
  TypeText(editor, QStringLiteral("现金"));
  QTest::keyClicks(editor, QStringLiteral("ab"));
  EXPECT_TRUE(grid_->IsEditing());
  EXPECT_EQ(grid_->EditorText(), QStringLiteral("现金ab"));
  // In characters: the end of four characters, two of them Chinese, is 4.
  EXPECT_EQ(grid_->EditorCaret(), 4);
  QTest::keyClick(editor, Qt::Key_Left);
  QTest::keyClick(editor, Qt::Key_Left);
  EXPECT_EQ(caretAtLeft, (std::vector<int>{4, 3}));
  EXPECT_EQ(grid_->EditorCaret(), 2);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the table closes its editor after the key
  EXPECT_EQ(grid_->EditorCaret(), -1);
  EXPECT_EQ(grid_->EditorText(), QString());
}

TEST_F(GridWalkTest, ACellsLengthLimitStopsTypingButNeverCutsItsStoredText) {
  grid_->Model().SetMaxLength(CellRange::Column(1), 5);
  grid_->Model().SetText(1, 1, QStringLiteral("甲乙丙丁戊己庚辛"));
  // The editor of a cell of column 1, its caret at the end; Enter leaves it.
  const auto open = [this](int row) {
    grid_->SetCurrentCell(row, 1);
    grid_->EditCurrentCell();
    QLineEdit* editor = FocusedEditor(*grid_);
    if (editor != nullptr) editor->end(false);
    return editor;
  };
  const auto leave = [](QLineEdit* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  };

  // Opened on a longer stored text the editor shows it whole, and leaving it keeps it whole.
  QLineEdit* editor = open(1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("甲乙丙丁戊己庚辛"));
  TypeText(editor, QStringLiteral("壬"));  // no longer than it was
  leave(editor);
  EXPECT_EQ(grid_->Model().Text(1, 1), QStringLiteral("甲乙丙丁戊己庚辛"));

  // It can be shortened.
  editor = open(1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Backspace);
  leave(editor);
  EXPECT_EQ(grid_->Model().Text(1, 1), QStringLiteral("甲乙丙丁戊己庚"));

  // Typed into an empty cell, the text stops at the limit.
  editor = open(3);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("abcdefgh"));
  leave(editor);
  EXPECT_EQ(grid_->Model().Text(3, 1), QStringLiteral("abcde"));
}

TEST_F(GridWalkTest, TheWindowCanKeepTabAndEscFromAnEditor) {
  QObject::connect(grid_, &SpreadGrid::keyDown, [](GridKeyEvent* key) {
    key->swallow = key->key == Qt::Key_Tab || key->key == Qt::Key_Escape;
  });
  grid_->SetTabWalk(true);
  grid_->SetCurrentCell(1, 1);
  grid_->EditCurrentCell();
  QLineEdit* editor = FocusedEditor(*grid_);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("ab"));
  QTest::keyClick(editor, Qt::Key_Tab);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(grid_->CurrentColumn(), 1);
  EXPECT_EQ(grid_->EditorText(), QStringLiteral("ab"));
}

// Typing through an input method into a cell that is not being edited.
struct ImeCase {
  const char* name;
  int row, col;
  bool swallow229;     // the window keeps the key (as the voucher window does for its dialog)
  bool composeFirst;   // a composition precedes the commit
  QString cellAfter;   // the editor's text, or the cell's when no editor opened
  bool editorOpens;
};

TEST_F(GridWalkTest, InputMethodTextStartsAnEditAndIsReportedAsTheProcessKey) {
  const ImeCase cases[] = {
      {"commit at once", 1, 1, false, false, QStringLiteral("现金"), true},
      {"composition, then commit", 1, 2, false, true, QStringLiteral("现金"), true},
      {"kept by the window", 1, 1, true, true, QStringLiteral("旧"), false},
      {"locked cell", 1, 3, false, false, QStringLiteral("旧"), false},
  };
  for (const ImeCase& c : cases) {
    SCOPED_TRACE(c.name);
    grid_->Model().SetText(c.row, c.col, QStringLiteral("旧"));
    grid_->SetCurrentCell(c.row, c.col);
    grid_->setFocus();
    std::vector<int> downs;
    QStringList pressed;
    const auto down = QObject::connect(grid_, &SpreadGrid::keyDown, [&](GridKeyEvent* key) {
      downs.push_back(key->key);
      key->swallow = c.swallow229;
    });
    const auto press = QObject::connect(grid_, &SpreadGrid::keyPress, [&](GridKeyEvent* key) {
      pressed << key->text;
    });
    if (c.composeFirst) {
      SendInputMethod(grid_, QStringLiteral("xian"), QString());
      if (c.editorOpens) {
        // The grid keeps the focus while the input method composes; the cell is being edited.
        EXPECT_EQ(QApplication::focusWidget(), grid_);
        EXPECT_TRUE(grid_->IsEditing());
      }
    }
    SendInputMethod(QApplication::focusWidget(), QString(), QStringLiteral("现金"));
    const std::vector<int> expectedDowns(c.composeFirst ? 2 : 1, SpreadGrid::kInputMethodKey);
    EXPECT_EQ(downs, expectedDowns);
    EXPECT_EQ(pressed, c.swallow229 ? QStringList() : QStringList{QStringLiteral("现金")});
    EXPECT_EQ(grid_->IsEditing(), c.editorOpens);
    if (c.editorOpens) {
      EXPECT_NE(FocusedEditor(*grid_), nullptr);
      EXPECT_EQ(grid_->EditorText(), c.cellAfter);
      QTest::keyClick(FocusedEditor(*grid_), Qt::Key_Return);
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(grid_->Model().Text(c.row, c.col), c.cellAfter);
    QObject::disconnect(down);
    QObject::disconnect(press);
  }
}

TEST_F(GridWalkTest, InputMethodTextInAnOpenEditorCanBeKeptFromIt) {
  QObject::connect(grid_, &SpreadGrid::keyPress, [](GridKeyEvent* key) {
    key->swallow = key->key == SpreadGrid::kInputMethodKey && key->text.contains(QStringLiteral("％"));
  });
  grid_->SetCurrentCell(1, 1);
  grid_->EditCurrentCell();
  QLineEdit* editor = FocusedEditor(*grid_);
  ASSERT_NE(editor, nullptr);
  SendInputMethod(editor, QString(), QStringLiteral("现金"));
  SendInputMethod(editor, QStringLiteral("baifenhao"), QString());
  SendInputMethod(editor, QString(), QStringLiteral("％"));
  EXPECT_EQ(editor->text(), QStringLiteral("现金"));
}

// The window answers the tip request of a cell; without an answer the cell's own tip shows.
TEST_F(GridWalkTest, TheWindowAnswersWhichTipACellShows) {
  grid_->Model().SetToolTip(1, 2, QStringLiteral("own"));
  std::optional<QString> answer;
  QObject::connect(grid_, &SpreadGrid::cellTipRequested, [&](int row, int col, QString* tip) {
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    if (answer) *tip = *answer;
  });
  const QRect cell = grid_->visualRect(grid_->Model().index(0, 1));
  const auto rest = [&] {
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid_->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid_->viewport(), &help);
  };
  answer = QString();
  rest();
  EXPECT_FALSE(QToolTip::isVisible());
  answer.reset();
  rest();
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("own"));
  answer = QStringLiteral("the window's");
  rest();
  EXPECT_EQ(QToolTip::text(), QStringLiteral("the window's"));
  QToolTip::hideText();
}

}  // namespace
