// Pictures of 智能输入, saved when QUORVANE_SCREENSHOTS names a folder: the window as it opens, and
// with a business chosen, an account picked, an amount typed and a row added. They are for looking
// at, not assertions.

#include "InputServiceFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class InputServiceScreenshots : public InputServiceFixture {};

TEST_F(InputServiceScreenshots, OpenedAndWithABusiness) {
  frmInputService* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 720)));
  AppWindows::Screenshot(main, QStringLiteral("frmInputServiceOpened"));

  ChooseBusiness(window, 1, QStringLiteral("支付办公费"));
  PickAccount(window, 1, QStringLiteral("办公费"));
  TypeAmount(window, 1, QStringLiteral("1250.5"));
  window->Grid()->setFocus();
  window->Grid()->SetCurrentCell(1, kAccount);
  Key(Qt::Key_F9);
  SetDate(window, QDate(2009, 1, 20));
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmInputServiceBusiness"));
  AppWindows::Screenshot(window, QStringLiteral("frmInputServiceWindow"));
  SUCCEED();
}

}  // namespace
