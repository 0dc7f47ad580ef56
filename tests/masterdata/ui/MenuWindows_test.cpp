/*
 * Opens the project and currency lists by the two routes the main window offers, its menu actions
 * and the function keys of the set's home page. Both tests judge the result alike: the window
 * registry finds a loaded window under the form name, and the tab strip, read afresh by Tabs(),
 * shows its caption.
 */
#include <QAction>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/ui/MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

// The main window over an open set, with every window of the program known by name.
class RateProjectMenus : public MainWindowFixture {
 protected:
  QStringList Tabs() const {
    QStringList tabs;
    for (int i = 0; i < main->TabStrip()->count(); ++i) tabs << main->TabStrip()->tabText(i);
    return tabs;
  }
};

TEST_F(RateProjectMenus, BasicSettingsOpenTheProjectAndCurrencyLists) {
  const struct {
    const char* action;
    const char* form;
    const char* caption;
  } cases[] = {
      {"MenuBasicProject", "frmProjectShow", "项目信息"},
      {"MenuBasicRate", "frmRateShow", "汇率信息"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    QAction* action = main->MenuAction(QString::fromLatin1(c.action));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    QWidget* list = ModWindows::FindLoaded(QString::fromLatin1(c.form));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ModWindows::FrameOf(list)->isMaximized());
    EXPECT_EQ(Tabs().last(), QString::fromUtf8(c.caption));
    action->trigger();  // brought forward, not opened twice
    // The check with last() would pass with two tabs of the same caption as well, so it takes this
    // count to show that the second trigger reused the window.
    EXPECT_EQ(Tabs().count(QString::fromUtf8(c.caption)), 1);
  }
}

TEST_F(RateProjectMenus, TheSetHomePageOpensThemWithF3AndF4) {
  QWidget* home = ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo"));
  ASSERT_NE(home, nullptr);
  QTest::keyClick(home, Qt::Key_F3);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmProjectShow")), nullptr);
  // The key is sent to the home page itself, so it arrives there although F3 has just put another
  // window in front.
  QTest::keyClick(home, Qt::Key_F4);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmRateShow")), nullptr);
  EXPECT_TRUE(Tabs().contains(QStringLiteral("项目信息")));
  EXPECT_TRUE(Tabs().contains(QStringLiteral("汇率信息")));
}

}  // namespace
