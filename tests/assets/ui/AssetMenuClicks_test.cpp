// 固定资产清单 and 固定资产折旧明细表 clicked with the mouse in the 固定资产 menu, while a statement or
// the voucher query list is the active window: each opens its window in front, and brings it to
// the front again when it is already open behind.

#include <QMenu>
#include <QMenuBar>

#include "books/ui/BookWindowFixture.h"
#include "statements/ui/frmFinanceReport.h"

namespace {

class AssetMenuClicks : public BookWindowFixture {
 protected:
  // The menu's title clicked on the menu bar, then the item in the menu that drops down, as the
  // mouse does it.
  void ClickMenuItem(const char* title, const char* item) {
    QMenuBar* bar = main->menuBar();
    QAction* top = main->MenuAction(Text(title));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << title << " did not drop down";
    QAction* action = main->MenuAction(Text(item));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << item;
    const QPoint at = menu->actionGeometry(action).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
  }

  // 资产负债表 for the last period, from the menu and its chooser. Its warning that the sheet does not
  // balance (January's expenses are not carried forward) is not what this test is about.
  QWidget* OpenStatement() {
    OnMenuDialog<frmFinanceReport>("MenuAsset", [](frmFinanceReport* chooser) { chooser->Confirm(); });
    prompter.Clear();
    return ModWindows::FindLoaded(QStringLiteral("frmAsset"));
  }

  static QWidget* OpenVoucherList() {
    return ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  }

  static QMdiSubWindow* Active() { return ModWindows::MdiArea()->activeSubWindow(); }
};

TEST_F(AssetMenuClicks, TheAssetWindowsOpenInFrontOfTheStatementAndTheVoucherList) {
  // The depreciation report is there once a month is closed.
  CloseJanuary();
  const struct {
    const char* what;
    std::function<QWidget*()> open;
  } actives[] = {
      {"statement", [this] { return OpenStatement(); }},
      {"voucher query list", [] { return OpenVoucherList(); }},
  };
  const struct {
    const char* item;
    const char* window;
  } items[] = {{"MenuGDZCList", "frmGDZCList"}, {"MenuGDZCZJDetail", "frmGDZCZJDetail"}};

  for (const auto& active : actives) {
    for (const auto& item : items) {
      SCOPED_TRACE(std::string(active.what) + " / " + item.item);
      // First while the window is not open, then while it is open behind the active one.
      for (const bool openBehind : {false, true}) {
        SCOPED_TRACE(openBehind ? "open behind" : "not open");
        QWidget* front = active.open();
        ASSERT_NE(front, nullptr);
        QApplication::processEvents();
        ASSERT_EQ(Active(), ModWindows::FrameOf(front));
        EXPECT_EQ(ModWindows::FindLoaded(Text(item.window)) != nullptr, openBehind);

        ClickMenuItem("MainMenuGDZC", item.item);

        QWidget* opened = ModWindows::FindLoaded(Text(item.window));
        ASSERT_NE(opened, nullptr) << "nothing opened";
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(Active(), ModWindows::FrameOf(opened)) << "not in front";
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
        ModWindows::Unload(front);
        QApplication::processEvents();
      }
      ModWindows::Unload(ModWindows::FindLoaded(Text(item.window)));
      QApplication::processEvents();
    }
  }
}

}  // namespace
