// Dialogs from the menu open in the middle of the screen at the size their layout gives them, not at
// the place a window's first small size would centre (low and to the right of the middle).

#include <QScreen>

#include "vouchers/ui/BillEditorFixture.h"

namespace {

class DialogPlacement : public BillEditorFixture {};

TEST_F(DialogPlacement, MenuDialogsOpenCentredOnTheScreen) {
  const struct {
    const char* menu;
    const char* title;
  } dialogs[] = {
      {"WangLaiC", "核销往来业务"},
      {"WangLaiD", "往来业务对帐单"},
      {"MenuAutoBill", "自动转账"},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.menu);
    QString title;
    QRect placed;
    QRect screen;
    WhenModal([&](QWidget* dialog) {
      title = dialog->windowTitle();
      placed = dialog->frameGeometry();
      screen = dialog->screen()->availableGeometry();
      dialog->close();
    });
    QAction* action = main->MenuAction(QString::fromLatin1(d.menu));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(title, QString::fromUtf8(d.title));
    ASSERT_TRUE(placed.isValid());
    EXPECT_GT(placed.width(), 200) << "laid out before it is placed";
    EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 1) << placed.x() << "," << placed.y();
    EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 1) << placed.x() << "," << placed.y();
  }
}

}  // namespace
