// Pictures of 智能凭证输入, saved when QUORVANE_SCREENSHOTS names a folder: the window as it opens,
// with a business picked, an account chosen, amounts and a note typed, and with the calendar and
// the names of a keyword open. They are for looking at, not assertions.

#include "BillInputFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class BillInputScreenshots : public BillInputFixture {};

TEST_F(BillInputScreenshots, OpenedAndWithABusiness) {
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 760)));
  AppWindows::Screenshot(main, QStringLiteral("frmBillInputOpened"));

  ClickNode(window, QStringLiteral("销售商品收款"));
  ChooseAccount(window, 3, QStringLiteral("销项税额"));
  TypeAmount(window, 2, QStringLiteral("12800"));
  TypeAmount(window, 3, QStringLiteral("2176"));
  auto* note = Child<SpreadGrid>(window, "spreadNote");
  note->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  Type(QStringLiteral("发票号 00123"));
  Key(Qt::Key_Return);
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmBillInputBusiness"));
  AppWindows::Screenshot(window, QStringLiteral("frmBillInputWindow"));

  Q_EMIT Child<SpreadGrid>(window, "fpSpreadDate")->buttonClicked(1, 3);
  auto* keyword = Child<QLineEdit>(window, "txtOpName");
  keyword->setText(QStringLiteral("收"));
  QApplication::processEvents();
  AppWindows::Screenshot(window, QStringLiteral("frmBillInputKeywordAndCalendar"));
  SUCCEED();
}

}  // namespace
