// The rename dialog opened on a set whose name is longer than the box takes by typing: the name
// shows whole, so 确定 without a change meets the rename's own rule for an unchanged name instead
// of renaming the set to a shortened name.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/ui/frmEditWrapName.h"
#include "accountsets/WrapFiles.h"
#include "support/AccountSetFolder.h"

namespace {

using EditWrapName = AccountSetFolder;

TEST_F(EditWrapName, ASetNamedLongerThanTheBoxTakesKeepsItsName) {
  const QString name = QStringLiteral("北京市海淀区华信商贸有限责任公司第一分公司");  // 21 characters; the box takes 19
  MakeSetFile(name, 2009);
  frmEditWrapName dialog(ClsWrap(name, 2009));
  dialog.show();
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("TxtWrapName"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), name);
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[") + name + QStringLiteral("]已存在，请重新输入。")});
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{name});
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
