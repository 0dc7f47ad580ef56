// Every dialog with a close key closes on Esc as it does on that key, the Esc typed where the keys
// are, and opens nothing on its way out.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

class DialogCloseKeys : public MainWindowFixture {
 protected:
  // Triggers the menu item and types Esc into the dialog it shows. The dialog's caption when Esc
  // closed it; empty when no dialog came up, "(open)" when Esc left it open.
  QString EscOnDialogOf(const char* item) {
    auto* action = main->findChild<QAction*>(QString::fromLatin1(item));
    if (!action) return QStringLiteral("(no item)");
    QString caption;
    QPointer<QWidget> seen;
    QTimer answer;
    answer.setInterval(30);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (modal == seen) {
        caption = QStringLiteral("(open)");
        modal->close();
        return;
      }
      seen = modal;
      const QString title = modal->windowTitle();
      AppWindows::WaitActive(modal);
      QWidget* keys = QApplication::focusWidget();
      QTest::keyClick(keys && modal->isAncestorOf(keys) ? keys : modal, Qt::Key_Escape);
      QApplication::processEvents();
      if (!seen || !seen->isVisible()) caption = title;
    });
    answer.start();
    action->trigger();
    QApplication::processEvents();
    answer.stop();
    return caption;
  }
};

TEST_F(DialogCloseKeys, EscClosesEachDialogAsItsCloseKeyDoes) {
  struct Case {
    const char* item;
    const char* caption;
  };
  const Case cases[] = {
      {"MenuBlance", "试算平衡表"},          {"MenuAccountRest", "科目余额表"},
      {"MenuGenLed", "总分类账"},            {"MenuDetail", "日记账/明细账"},
      {"MenuCurrency", "复币式账"},          {"MenuQuantity", "数量金额明细账"},
      {"MenuAsset", "资产负债表"},           {"MenuProfit", "利润表"},
      {"MenuAssitCheck", "辅助核算余额表查询条件"}, {"WangLaiD", "往来业务对帐单"},
      {"MenuBillCheck", "凭证审核"},         {"MenuBillModify", "凭证冲销"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const int children = main->MdiArea()->subWindowList().size();
    const QString closed = EscOnDialogOf(c.item);
    EXPECT_TRUE(closed.contains(QString::fromUtf8(c.caption))) << "Esc left: " << closed.toStdString();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), children) << "Esc opened a window";
  }
}

// The memo list is a window of its own beside the main window, closed by F12 alone before.
TEST_F(DialogCloseKeys, EscClosesTheMemoList) {
  main->findChild<QAction*>(QStringLiteral("MenuMemory"))->trigger();
  QApplication::processEvents();
  const QPointer<QWidget> memos = ModWindows::FindLoaded(QStringLiteral("frmMemory"));
  ASSERT_NE(memos, nullptr);
  ASSERT_TRUE(AppWindows::Activate(memos));
  QWidget* keys = QApplication::focusWidget();
  QTest::keyClick(keys && memos->isAncestorOf(keys) ? keys : memos.data(), Qt::Key_Escape);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(memos.isNull() || !ModWindows::IsRegistered(memos));
}

}  // namespace
