// Pictures of the business definition list with a few definitions and of the editor on a stored
// definition, saved when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not
// assertions.

#include "ServiceWindowFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class ServiceScreenshots : public ServiceWindowFixture {};

TEST_F(ServiceScreenshots, ListAndEditor) {
  StoreTwo();
  Store("0003", "从银行提取备用金", 3, {Row("1001", 1, 1, "提取"), Row("1002", 2, 2)});
  Store("0004", "支付办公用品费用", 2, {Row("550204", 1, 1, "购买", "用品"), Row("1001", 2, 2, "", "现金支付")});
  Store("0005", "收到客户预付的订金", 1, {Row("1002", 1, 2), Row("2131", 2, 1, "收到", "订金")});
  OnList([&](frmServiceInfo* list) {
    SelectRow(list, 4);
    AppWindows::Screenshot(list, QStringLiteral("frmServiceInfo"));
    InEditor([](frmServiceEdit* editor) {
      editor->Grid()->SetCurrentCell(1, ServiceChecks::Col::kAccCode);
      QApplication::processEvents();
      AppWindows::Screenshot(editor, QStringLiteral("frmServiceEdit"));
    });
    Click(list, "cmdUpdate");
    InEditor([](frmServiceEdit* editor) {
      QApplication::processEvents();
      AppWindows::Screenshot(editor, QStringLiteral("frmServiceEditNew"));
    });
    Click(list, "cmdAddNew");
  });
  SUCCEED();
}

}  // namespace
