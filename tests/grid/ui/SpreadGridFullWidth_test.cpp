// A number cell typed into with a Chinese input method in Chinese punctuation: its comma and point
// come as "，" and "。", and are the keys they stand for. The cell's figure never comes out
// another without a word: "1，5" is refused as "1,5" is, and "1。5" is 1.5, not 15.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/ScriptedPrompter.h"

namespace {

// Text as an input method commits it, or as a key that carries it.
void CommitFullWidth(QWidget* target, const QString& text, bool asKey) {
  if (asKey) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    return;
  }
  QInputMethodEvent event(QString(), {});
  event.setCommitString(text);
  QApplication::sendEvent(target, &event);
}

class FullWidthFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    GridModel& model = grid_->Model();
    model.SetColumnCount(2);
    model.SetRowCount(2);
    model.SetNumberCells(Grid::CellRange::Column(2));
    grid_->setGeometry(0, 0, 400, 120);
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(AppWindows::WaitActive(&window_));
    grid_->SetTabWalk(true);
    grid_->setFocus();
  }

  QWidget window_;
  SpreadGrid* grid_ = new SpreadGrid(&window_);
  ScriptedPrompter prompter_;
};

TEST_F(FullWidthFigure, AFullWidthCommaOrPointIsTheKeyItStandsFor) {
  const QString commaSaid = QStringLiteral("“1,5”中的逗号只能用作千位分隔符（如1,234.50），没有采用。");
  const struct {
    const char* name;
    QString typed;       // between the digits 1 and 5
    double kept;         // the cell's figure once left
    QStringList said;
  } cases[] = {
      {"full-width comma", QStringLiteral("，"), 0, {commaSaid}},
      {"ideographic full stop", QStringLiteral("。"), 1.5, {}},
      {"full-width full stop", QStringLiteral("．"), 1.5, {}},
      {"full-width digit", QStringLiteral("２"), 125, {}},
  };
  for (const auto& c : cases) {
    for (const bool asKey : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (asKey ? " as a key" : " from the input method"));
      grid_->Model().SetText(1, 2, QString());
      grid_->SetCurrentCell(1, 2);
      grid_->setFocus();
      QApplication::processEvents();
      prompter_.Clear();
      QTest::keyClick(QApplication::focusWidget(), '1');
      CommitFullWidth(QApplication::focusWidget(), c.typed, asKey);
      QTest::keyClick(QApplication::focusWidget(), '5');
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (!c.said.isEmpty()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      EXPECT_EQ(grid_->Model().Value(1, 2), c.kept);
      EXPECT_EQ(prompter_.Texts(), c.said) << prompter_.Texts().join(QStringLiteral(" / ")).toStdString();
    }
  }
}

}  // namespace
