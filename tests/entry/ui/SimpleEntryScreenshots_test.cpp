// Pictures of 简易输入, saved when QUORVANE_SCREENSHOTS names a folder: the window as it opens, and
// with a template chosen, an amount typed and two vouchers saved. They are for looking at, not
// assertions.

#include "app/ui/AppWindows.h"
#include "SimpleEntryWindowFixture.h"

namespace {

class SimpleEntryScreenshots : public SimpleEntryWindowFixture {};

TEST_F(SimpleEntryScreenshots, OpenedAndWithATemplate) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1024, 700)));
  AppWindows::Screenshot(main, QStringLiteral("frmBillSimpleOpened"));

  for (const char* amount : {"1500", "86.4"}) {
    ClickNode(window, QStringLiteral("提现"));
    TypeInto(Child<QLineEdit>(window, "txtAmount"), QString::fromLatin1(amount));
    Key(Qt::Key_F3);
  }
  ClickNode(window, QStringLiteral("付办公费"));
  Pick(window, "cmbDebitAccount", QStringLiteral("550204"));
  TypeInto(Child<QLineEdit>(window, "txtAmount"), QStringLiteral("2345.6"));
  Child<QLineEdit>(window, "txtAttachment")->setText(QStringLiteral("2"));
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmBillSimpleTemplate"));
  AppWindows::Screenshot(window, QStringLiteral("frmBillSimpleWindow"));
  SUCCEED();
}

}  // namespace
