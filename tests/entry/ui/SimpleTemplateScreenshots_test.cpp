// Pictures of the simple template windows, saved when QUORVANE_SCREENSHOTS names a folder: the
// list with a few templates, and the editor modifying one. They are for looking at, not
// assertions.

#include "SimpleTemplateFixture.h"

namespace {

class SimpleTemplateScreenshots : public SimpleTemplateFixture {};

TEST_F(SimpleTemplateScreenshots, ListAndEditor) {
  Store(Text("提取备用金"), 2, QStringLiteral("1001"), QStringLiteral("1002"));
  Store(Text("支付'三月'房租"), 2, QStringLiteral("550204"), QStringLiteral("1002"));
  Store(Text("收到货款"), 1, QStringLiteral("1002"), QStringLiteral("1131"));
  Store(Text("结转管理费用"), 3, QStringLiteral("3131"), QStringLiteral("550204"));
  frmSummary* list = OpenList();
  ASSERT_NE(list, nullptr);
  QApplication::processEvents();
  AppWindows::Screenshot(list, QStringLiteral("frmSummary"));
  AppWindows::Screenshot(main, QStringLiteral("frmSummaryInMain"));

  auto editor = Editor(QStringLiteral("EDIT"), Text("支付'三月'房租"));
  QApplication::processEvents();
  AppWindows::Screenshot(editor.get(), QStringLiteral("frmSummaryUpdate"));
  editor.reset();
  auto empty = Editor();
  QApplication::processEvents();
  AppWindows::Screenshot(empty.get(), QStringLiteral("frmSummaryUpdateNew"));
  SUCCEED();
}

}  // namespace
