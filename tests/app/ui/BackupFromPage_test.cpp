// 备份与恢复 picked on the 系统管理 page while other windows are open: the question closes those
// other windows, and the page the work was picked from stays in front, as the left bar marks it.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/MenuRules.h"
#include "data/Messages.h"
#include "widgets/ui/ClickLabel.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

// Walks the path by way of the main window: a second window is loaded, a click on the left bar
// opens the page, and the page's label then emits its signal. The answer to the question and the
// timer that closes the dialog must both be ready before that signal, because the dialog is
// handled while the signal is still being delivered.
class BackupFromPage : public MainWindowFixture {};

TEST_F(BackupFromPage, TheOtherWindowsCloseAndThePageStays) {
  ASSERT_NE(ModWindows::ShowChildFront(QStringLiteral("frmCustomerInfo")), nullptr);
  QWidget* page = nullptr;
  // The button is found by the form it leads to, not by a fixed index; if none of 0 to 4 leads
  // there, page stays null and the assertion after the loop ends the test.
  for (int button = 0; button < 5 && !page; ++button) {
    if (ModMenuRules::PageForm(button) != QLatin1String("frmSystem")) continue;
    auto* picture = main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button));
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    QApplication::processEvents();
    page = ModWindows::FindLoaded(QStringLiteral("frmSystem"));
  }
  ASSERT_NE(page, nullptr);
  auto* backup = page->findChild<ClickLabel*>(QStringLiteral("lblBackRestore"));
  ASSERT_NE(backup, nullptr);

  prompter.Clear();
  prompter.Answer(Msg::OK);  // "备份与恢复操作需要关闭其它数据窗口，是否继续？"
  QString shown;
  QTimer closer;
  closer.setInterval(20);
  // Runs inside the modal dialog's own event loop; without it the emit below would wait for a
  // user. With several dialogs, shown keeps the last one's name.
  QObject::connect(&closer, &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = modal->objectName();
      modal->close();
    }
  });
  closer.start();
  Q_EMIT backup->clicked();
  closer.stop();
  QApplication::processEvents();
  // processEvents leaves deferred deletions pending, so they are sent here before the windows are
  // looked up.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份与恢复操作需要关闭其它数据窗口，是否继续？")});
  EXPECT_EQ(shown, QStringLiteral("frmBackup"));
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")), nullptr);
  // Compares the pointer, so that a page closed and loaded anew does not count as having stayed.
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmSystem")), page);
  QMdiSubWindow* front = main->MdiArea()->activeSubWindow();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->widget(), page);
}

}  // namespace
