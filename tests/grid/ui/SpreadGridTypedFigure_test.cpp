// Every key typed into a number cell is kept or refused with a word: none is dropped in silence to
// leave another figure, and after a refusal the next keys go on in the same cell. The grid alone
// holds the rule, for every window built on it.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/ScriptedPrompter.h"

namespace {

class TypedFigureCell : public ::testing::Test {
 protected:
  void SetUp() override {
    GridModel& model = grid_->Model();
    model.SetColumnCount(2);
    model.SetRowCount(3);
    model.SetNumberCells(Grid::CellRange::Column(2));
    grid_->setGeometry(0, 0, 400, 140);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(AppWindows::WaitActive(&window_));
    grid_->SetTabWalk(true);
    grid_->setFocus();
  }

  // Text as a user types it: each character a key press that carries it, full-width ones too.
  static void Type(const QString& text) {
    for (const QChar c : text) {
      QWidget* target = QApplication::focusWidget();
      QKeyEvent press(QEvent::KeyPress, c.unicode() < 0x80 ? QKeySequence(QString(c))[0].key() : Qt::Key_unknown,
                      Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &release);
    }
  }

  QWidget window_;
  SpreadGrid* grid_ = new SpreadGrid(&window_);
  ScriptedPrompter prompter_;
};

TEST_F(TypedFigureCell, EachKeyIsKeptOrRefusedWithAWordAndTheNextFigureGoesIn) {
  const QString spaceSaid = QStringLiteral("“12 ”不是数字，键入的空格没有采用。");
  const struct {
    const char* typed;
    const char* more;  // typed after Tab, in the same cell when a refusal kept it there
    double kept;
    const char* firstSaid;  // "" when nothing is said
  } cases[] = {
      {"1o00", "", 100, "“1o”不是数字，键入的“o”没有采用。"},
      {"12 34", "", 1234, "“12 ”不是数字，键入的空格没有采用。"},
      {"1 000", "", 1000, "“1 ”不是数字，键入的空格没有采用。"},
      {"１２３", "", 123, ""},
      {"7,2", "7500.5", 7500.5, "“7,2”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"1,,2", "7500.5", 7500.5, "“1,,”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"12345678901234", "", 12345678901, "输入的数字超出范围，最大为99,999,999,999.99。"},
      {"12,34", "5", 5, "“12,34”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    grid_->Model().SetText(1, 2, QString());
    grid_->SetCurrentCell(1, 2);
    grid_->setFocus();
    QApplication::processEvents();
    prompter_.Clear();
    Type(QString::fromUtf8(c.typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (*c.more != '\0') {
      Type(QString::fromUtf8(c.more));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(grid_->Model().Value(1, 2), c.kept);
    EXPECT_EQ(prompter_.Texts().value(0), QString::fromUtf8(c.firstSaid));
    EXPECT_EQ(grid_->CurrentRow() * 10 + grid_->CurrentColumn(), 21) << "the figure taken, the cursor moves on";
  }
}

// However the editor closes, a comma that is no thousands separator is refused, never read away.
TEST_F(TypedFigureCell, ACommaOutOfPlaceIsSaidHoweverTheEditorCloses) {
  const struct {
    const char* name;
    Qt::Key key;
  } closings[] = {{"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Down", Qt::Key_Down}};
  for (const auto& closing : closings) {
    SCOPED_TRACE(closing.name);
    grid_->Model().SetText(1, 2, QStringLiteral("8"));
    grid_->SetCurrentCell(1, 2);
    grid_->setFocus();
    QApplication::processEvents();
    prompter_.Clear();
    Type(QStringLiteral("1,5"));
    QTest::keyClick(QApplication::focusWidget(), closing.key);
    QApplication::processEvents();
    EXPECT_EQ(grid_->Model().Value(1, 2), 8) << prompter_.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(prompter_.Texts(), QStringList{QStringLiteral("“1,5”中的逗号只能用作千位分隔符（如1,234.50），没有采用。")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
}

}  // namespace
