/*
 * Drives the voucher window's suggestion popup over a bare two-column grid. Text typed into a cell
 * editor raises the grid's editChange, whose handler finds the cell's rectangle and asks the popup
 * for accounts or explanations matching the text. The tests then read back the popup's kind,
 * count, selected key and position, and expect the keyboard focus to stay in the cell editor.
 * Explanations are handed in by the tests, while the account codes come from the demo set that
 * SetUp opens.
 */
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/LeafAccountCache.h"
#include "app/ui/AppWindows.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/TempProgramFolder.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

// Delivers the whole text in one key press with key code 0, so the editor sees only the text and
// the popup is asked once per call, not once per character. No key release follows.
void EditorPopupTypeText(QWidget* target, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

// A grid of explanations (column 1) and account codes (column 2) whose typing fills the popup,
// as the voucher window wires them, on the standard chart of the demo set.
class EditorPopupTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
    ModAccountCache::TimAccount_Timer();
    grid_->Model().SetColumnCount(2);
    grid_->Model().SetRowCount(20);
    grid_->setGeometry(0, 0, 500, 400);
    window_.resize(600, 500);
    // The grid reports rows and columns from 1 while the model index counts from 0, hence the
    // minus one: cell (2, 1) is index (1, 0).
    QObject::connect(grid_, &SpreadGrid::editChange, [this](int row, int col, const QString& text) {
      const QRect cell = grid_->visualRect(grid_->Model().index(row - 1, col - 1));
      if (col == 2) {
        popup_->ShowAccounts(text, cell, grid_);
      } else {
        popup_->ShowExplanations(text, cell, grid_);
      }
    });
    window_.show();
    QApplication::setActiveWindow(&window_);
    // EditCell finds the editor through the application's focus widget, which is null until the
    // window is active, so no test may start before this.
    ASSERT_TRUE(AppWindows::WaitActive(&window_));
  }

  // Opens the cell's editor and returns it, or null when the focus did not land in a line edit
  // inside the grid. Callers must check the result before typing.
  QLineEdit* EditCell(int row, int col) {
    grid_->setFocus();
    grid_->SetCurrentCell(row, col);
    grid_->EditCurrentCell();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor != nullptr && grid_->isAncestorOf(editor) ? editor : nullptr;
  }

  // Must stay declared before the grid and the popup: their initialisers take its address as
  // parent, and as parent it deletes both.
  QWidget window_;
  SpreadGrid* grid_ = new SpreadGrid(&window_);
  EditorPopup* popup_ = new EditorPopup(&window_);
};

TEST_F(EditorPopupTest, TypingStaysInTheCellWhileTheAccountListFollowsIt) {
  QLineEdit* editor = EditCell(1, 2);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("100"));
  ASSERT_TRUE(popup_->IsShown());
  EXPECT_EQ(popup_->Shown(), EditorPopup::Kind::Accounts);
  EXPECT_EQ(QApplication::focusWidget(), editor);
  EXPECT_EQ(popup_->SelectedKey(), QStringLiteral("1001"));
  const auto* list = popup_->findChild<QListWidget*>(QStringLiteral("tvAccount"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("1001 - 现金 "));

  // Up and Down come from the window; the selection stops at the ends.
  popup_->MoveSelection(1);
  EXPECT_EQ(popup_->SelectedKey(), QStringLiteral("1002"));
  popup_->MoveSelection(-5);
  EXPECT_EQ(popup_->SelectedKey(), QStringLiteral("1001"));

  // The editor still holds "100", so this one key makes "1002" and leaves that account at the head
  // of the list. The double click on item 0 below therefore picks 1002, not 1001.
  QTest::keyClicks(editor, QStringLiteral("2"));
  EXPECT_EQ(editor->text(), QStringLiteral("1002"));
  EXPECT_EQ(QApplication::focusWidget(), editor);
  EXPECT_EQ(popup_->SelectedKey(), QStringLiteral("1002"));

  // A double click takes the entry without taking the focus from the cell.
  std::vector<QString> picked;
  QObject::connect(popup_, &EditorPopup::picked, [&](const QString& key) { picked.push_back(key); });
  const QRect first = list->visualItemRect(list->item(0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
  // Comparing the whole vector also proves that the double click emitted the signal just once.
  EXPECT_EQ(picked, std::vector<QString>{QStringLiteral("1002")});
  EXPECT_EQ(QApplication::focusWidget(), editor);

  popup_->HideAndClear();
  EXPECT_FALSE(popup_->IsShown());
  EXPECT_EQ(popup_->SelectedKey(), std::nullopt);
  EXPECT_FALSE(popup_->PickSelected());
}

TEST_F(EditorPopupTest, ExplanationsComeFromTheLoadedListTrimmedAndCapped) {
  QStringList loaded{QStringLiteral("提现"), QStringLiteral("支付货款"), QStringLiteral("提取备用金")};
  for (int i = 0; i < 500; ++i) loaded << QStringLiteral("摘要%1").arg(i);
  popup_->SetExplanations(loaded);
  QLineEdit* editor = EditCell(2, 1);
  ASSERT_NE(editor, nullptr);
  // The leading space must be ignored. Of the loaded texts, 提现 and 提取备用金 begin with 提 and 支付货款
  // does not, which gives the count of 2.
  EditorPopupTypeText(editor, QStringLiteral(" 提"));
  EXPECT_EQ(popup_->Shown(), EditorPopup::Kind::Explanations);
  EXPECT_EQ(popup_->Count(), 2);
  EXPECT_EQ(popup_->SelectedKey(), QStringLiteral("提现"));
  EXPECT_EQ(QApplication::focusWidget(), editor);

  editor->clear();
  // All 500 numbered texts match, so the count stops at the cap, and the loaded order is kept with
  // 摘要0 first.
  EditorPopupTypeText(editor, QStringLiteral("摘要"));
  EXPECT_EQ(popup_->Count(), EditorPopup::kMaxShown);
  EXPECT_EQ(popup_->SelectedKey(), QStringLiteral("摘要0"));

  // A reload replaces them with the explanations the set's voucher lines use.
  popup_->ReloadExplanations();
  EXPECT_FALSE(popup_->Explanations().contains(QStringLiteral("摘要0")));
}

TEST_F(EditorPopupTest, AListThatMatchesNothingIsNotShownOverTheLinesBelow) {
  popup_->SetExplanations({QStringLiteral("提现"), QStringLiteral("支付货款")});
  const struct {
    int col;
    QString typed;  // typed key by key; the list follows each key
    bool shown;
  } cases[] = {
      {1, QStringLiteral("办公"), false},
      {1, QStringLiteral("提"), true},
      {2, QStringLiteral("9x"), false},
      {2, QStringLiteral("10"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QLineEdit* editor = EditCell(1, c.col);
    ASSERT_NE(editor, nullptr);
    for (const QChar ch : c.typed) EditorPopupTypeText(editor, QString(ch));
    EXPECT_EQ(popup_->IsShown(), c.shown);
    EXPECT_EQ(popup_->Count() > 0, c.shown);
    // Each case reuses row 1, so the edit is cancelled and the popup emptied; otherwise the typed
    // text or the list of one case could carry over into the next.
    QTest::keyClick(editor, Qt::Key_Escape);
    popup_->HideAndClear();
  }
}

TEST_F(EditorPopupTest, OpensUnderACellHighInTheGridAndAboveOneLowInIt) {
  struct Case {
    int row;
    bool below;
  };
  for (const Case c : {Case{1, true}, Case{3, true}, Case{17, false}}) {
    SCOPED_TRACE(c.row);
    QLineEdit* editor = EditCell(c.row, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("1"));
    const QRect cell = grid_->visualRect(grid_->Model().index(c.row - 1, 1));
    // The cell's rectangle is in viewport coordinates and the popup's geometry in those of its
    // parent window, so the corner goes through global coordinates before the two are compared.
    const QPoint cellTop = window_.mapFromGlobal(grid_->viewport()->mapToGlobal(cell.topLeft()));
    const QRect popup = popup_->geometry();
    if (c.below) {
      EXPECT_GE(popup.top(), cellTop.y() + cell.height());
    } else {
      // QRect::bottom() is top + height - 1, so a popup that just touches the cell ends one pixel
      // above cellTop.y() and still passes.
      EXPECT_LE(popup.bottom(), cellTop.y());
    }
    EXPECT_GT(popup.left(), cellTop.x());
    if (c.row == 3) {
      const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
      QDir().mkpath(folder);
      EXPECT_TRUE(window_.grab().save(folder + QStringLiteral("/EditorPopup.png")));
    }
    QTest::keyClick(editor, Qt::Key_Escape);
  }
}

}  // namespace
