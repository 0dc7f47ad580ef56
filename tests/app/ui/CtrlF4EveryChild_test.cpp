// Ctrl+F4 closes whatever child window a main-menu item put in front, as each of the four users:
// the key typed where the keys are, as a user types it.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

#include "MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

// Items that leave the main window (the logon, the chooser, an upgrade, programs of the system) or
// only arrange the windows.
const std::set<QString> kCtrlF4NotAChild = {
    QStringLiteral("MenuWrapLogin"),  QStringLiteral("MenuWrapSelect"),     QStringLiteral("MenuSystemUpgrade"),
    QStringLiteral("MenuHelpOnline"), QStringLiteral("MenuToolCalc"),       QStringLiteral("MenuToolNote"),
    QStringLiteral("MenuTileHorizontal"), QStringLiteral("MenuCascade"), QStringLiteral("MenuArrangeIcons"),
    QStringLiteral("MenuAuTo"),
};

class CtrlF4EveryChild : public MainWindowFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  CtrlF4EveryChild() { user = QString::fromUtf8(GetParam()); }
};

TEST_P(CtrlF4EveryChild, ClosesTheChildWindowEachMenuItemOpens) {
  QStringList opened;
  for (QAction* item : main->findChildren<QAction*>()) {
    const QString name = item->objectName();
    if (!name.startsWith(QStringLiteral("Menu")) || item->menu() || kCtrlF4NotAChild.contains(name)) continue;
    if (!item->isEnabled() || !item->isVisible()) continue;
    std::set<QMdiSubWindow*> before;
    for (QMdiSubWindow* frame : main->MdiArea()->subWindowList()) before.insert(frame);
    // A dialog the item shows (a query's conditions) is answered with Enter, as a user takes what it
    // proposes, so that the window it leads to opens; one that Enter leaves up is closed.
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
    QMdiSubWindow* front = main->MdiArea()->activeSubWindow();
    if (!front || before.contains(front) || !front->widget()) continue;
    const QPointer<QWidget> form = front->widget();
    opened << name;
    static_cast<void>(AppWindows::Activate(main));
    main->MdiArea()->setActiveSubWindow(front);
    QApplication::processEvents();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr) << name.toStdString();
    QTest::keyClick(keys, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !ModWindows::IsRegistered(form))
        << GetParam() << ": Ctrl+F4 left the window of " << name.toStdString() << " ("
        << (form ? form->objectName().toStdString() : std::string()) << ") open; keys in "
        << keys->metaObject()->className() << " " << keys->objectName().toStdString();
    // Whatever stayed is closed for the next item.
    if (form && ModWindows::IsRegistered(form)) ModWindows::Unload(form);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(opened.isEmpty()) << GetParam();
  std::cerr << GetParam() << " opened: " << opened.join(QLatin1Char(' ')).toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(FourUsers, CtrlF4EveryChild, ::testing::Values("管理员", "输入员", "审核员", "主管"));

}  // namespace
