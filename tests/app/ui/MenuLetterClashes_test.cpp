// The Alt letters of the buttons that share the main window with its menu bar (the pages of the left
// bar and the child windows the menus open), read from the real widgets, as each of the four users:
// none takes a letter of the menu bar, where Qt would find two shortcuts and press neither, or
// press the page's button instead of opening the menu.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

#include "MainWindowFixture.h"
#include "app/MenuRules.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

// Items that leave the main window (the logon, the chooser, an upgrade, programs of the system) or
// only arrange the windows.
const std::set<QString> kLettersNotAChild = {
    QStringLiteral("MenuWrapLogin"),      QStringLiteral("MenuWrapSelect"), QStringLiteral("MenuSystemUpgrade"),
    QStringLiteral("MenuHelpOnline"),     QStringLiteral("MenuToolCalc"),   QStringLiteral("MenuToolNote"),
    QStringLiteral("MenuTileHorizontal"), QStringLiteral("MenuCascade"),    QStringLiteral("MenuArrangeIcons"),
    QStringLiteral("MenuAuTo"),
};

class MenuLetterClashes : public MainWindowFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  MenuLetterClashes() { user = QString::fromUtf8(GetParam()); }

  // The menu bar's letters, each with its menu's caption.
  std::map<QKeySequence, QString> BarLetters() const {
    std::map<QKeySequence, QString> letters;
    for (QAction* top : main->menuBar()->actions()) {
      const QKeySequence letter = QKeySequence::mnemonic(top->text());
      if (!letter.isEmpty() && top->isVisible()) letters[letter] = top->text();
    }
    return letters;
  }

  // Every button of the window that shares the main window's keys and holds a letter of the bar.
  void ReadButtons(QWidget* window, const QString& road) {
    const std::map<QKeySequence, QString> bar = BarLetters();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
      if (button->window() != main || !button->isVisibleTo(window)) continue;
      const auto hit = bar.find(QKeySequence::mnemonic(button->text()));
      if (hit == bar.end()) continue;
      clashes << QStringLiteral("%1 %2 \"%3\" takes the letter of %4")
                     .arg(road, window->objectName(), button->text(), hit->second);
    }
    read << window->objectName();
  }

  QStringList clashes;
  QStringList read;
};

TEST_P(MenuLetterClashes, NoPageOrChildWindowButtonTakesALetterOfTheMenuBar) {
  ASSERT_FALSE(BarLetters().empty());
  // The child windows of the menus, each closed before the next one opens.
  for (QAction* item : main->findChildren<QAction*>()) {
    const QString name = item->objectName();
    if (!name.startsWith(QStringLiteral("Menu")) || item->menu() || kLettersNotAChild.contains(name)) continue;
    if (!item->isEnabled() || !item->isVisible()) continue;
    std::set<QMdiSubWindow*> before;
    for (QMdiSubWindow* frame : main->MdiArea()->subWindowList()) before.insert(frame);
    // A dialog the item shows (a query's conditions) is confirmed as it proposes, so that the
    // window it leads to opens; one that stays up is closed.
    QTimer dismiss;
    dismiss.setInterval(30);
    QPointer<QWidget> seen;
    int ticks = 0;
    QObject::connect(&dismiss, &QTimer::timeout, [&seen, &ticks] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (modal != seen) {
        seen = modal;
        ticks = 0;
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
          if (button->isVisible() && button->isEnabled() && button->text().startsWith(QStringLiteral("确定"))) {
            button->click();
            return;
          }
        }
        QWidget* keys = QApplication::focusWidget();
        QTest::keyClick(keys && modal->isAncestorOf(keys) ? keys : modal, Qt::Key_Return);
        return;
      }
      if (++ticks > 3) modal->close();
    });
    dismiss.start();
    item->trigger();
    QApplication::processEvents();
    dismiss.stop();
    for (QMdiSubWindow* frame : main->MdiArea()->subWindowList()) {
      if (before.contains(frame) || !frame->widget()) continue;
      const QPointer<QWidget> form = frame->widget();
      ReadButtons(form, name);
      if (form && ModWindows::IsRegistered(form)) ModWindows::Unload(form);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The pages of the left bar, once the menus' windows are closed (the backup asks to close them).
  for (int button = 0; button < 5; ++button) {
    auto* picture = main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button));
    if (!picture || !picture->isVisible() || !picture->isEnabled()) continue;
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    QApplication::processEvents();
    if (QWidget* page = ModWindows::FindLoaded(ModMenuRules::PageForm(button))) {
      ReadButtons(page, QStringLiteral("page"));
    }
  }
  EXPECT_GT(read.size(), 5) << GetParam();
  std::cerr << GetParam() << " read: " << read.join(QLatin1Char(' ')).toStdString() << "\n";
  EXPECT_TRUE(clashes.isEmpty()) << GetParam() << ":\n" << clashes.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FourUsers, MenuLetterClashes, ::testing::Values("管理员", "输入员", "审核员", "主管"));

}  // namespace
