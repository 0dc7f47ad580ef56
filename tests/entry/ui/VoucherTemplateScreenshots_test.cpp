// Pictures of the voucher template list and the template picker with a few templates, saved when
// QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include "VoucherTemplateFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class VoucherTemplateScreenshots : public VoucherTemplateFixture {};

TEST_F(VoucherTemplateScreenshots, ListAndPicker) {
  Store(QStringLiteral("FK01"), QStringLiteral("支付本月房租"), {QStringLiteral("5502"), QStringLiteral("1002")});
  Store(QStringLiteral("TX01"), QStringLiteral("从银行提取备用金"), {QStringLiteral("1001"), QStringLiteral("1002")});
  Store(QStringLiteral("SK02"), QStringLiteral("收到客户货款"), {QStringLiteral("1002")});
  Store(QStringLiteral("BX03"), QStringLiteral("报销差旅费"));
  frmSummaryInfo* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1024, 720)));
  AppWindows::Screenshot(main, QStringLiteral("frmSummaryInfo"));

  WhenModal([](QWidget* modal) {
    QApplication::processEvents();
    AppWindows::Screenshot(modal, QStringLiteral("frmSummarySelect"));
    modal->close();
  });
  frmSummarySelect::ShowForm(main);
  SUCCEED();
}

}  // namespace
