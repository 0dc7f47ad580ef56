// The two windows together, as the accountant uses them: simple entry stays open while a template
// is added in 简易模板, and the new template is there to pick in simple entry without reopening it.

#include <QComboBox>
#include <QTableView>

#include "SimpleEntryWindowFixture.h"
#include "app/ui/AppWindows.h"
#include "entry/ui/frmSummary.h"
#include "entry/ui/frmSummaryUpdate.h"

namespace {

class TemplatesAndSimpleEntry : public SimpleEntryWindowFixture {};

TEST_F(TemplatesAndSimpleEntry, ATemplateAddedInTheListCanBePickedInTheOpenSimpleEntry) {
  frmBillSimple* simple = OpenSimple();
  ASSERT_NE(simple, nullptr);
  ClickNode(simple, Text("提现"));
  ASSERT_EQ(Node(simple, Text("收房租")), nullptr);

  QAction* templates = main->MenuAction(QStringLiteral("MenuBasicExpOffen"));
  ASSERT_TRUE(templates && templates->isEnabled());
  templates->trigger();
  QApplication::processEvents();
  auto* list = qobject_cast<frmSummary*>(ModWindows::FindLoaded(QStringLiteral("frmSummary")));
  ASSERT_NE(list, nullptr);
  WhenModal([&](QWidget* modal) {
    auto* editor = qobject_cast<frmSummaryUpdate*>(modal);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(AppWindows::WaitActive(editor));
    Child<QLineEdit>(editor, "txtSmr_Content")->setText(Text("收房租"));
    Child<QLineEdit>(editor, "txt_DebitAccountCode")->setText(QStringLiteral("1002"));
    Child<QLineEdit>(editor, "txt_CreditAccountCode")->setText(QStringLiteral("1001"));
    auto* type = Child<QComboBox>(editor, "cmbBillType");
    type->setCurrentIndex(type->findText(Text("收")));
    Child<QAbstractButton>(editor, "cmdSave")->click();
  });
  auto* add = Child<QAbstractButton>(list, "cmdAddNew");
  ASSERT_TRUE(add && add->isEnabled());
  add->click();
  QApplication::processEvents();
  ASSERT_FALSE(prompter.Messages().empty());
  EXPECT_EQ(prompter.Messages().back().text, Text("保存成功"));

  // Back in simple entry: the heading and fields stay as they were until the new node is chosen.
  ModWindows::ShowChildFront(QStringLiteral("frmBillSimple"));
  QApplication::processEvents();
  EXPECT_EQ(Child<QLabel>(simple, "LabelService")->text(), Text("提现"));
  QTreeWidgetItem* added = Node(simple, Text("收房租"));
  ASSERT_NE(added, nullptr) << "the open simple entry reloaded its tree";
  ASSERT_NE(added->parent(), nullptr);
  EXPECT_EQ(added->parent()->text(0), Text("收"));
  ClickNode(simple, Text("收房租"));
  EXPECT_EQ(Child<QLabel>(simple, "LabelService")->text(), Text("收房租"));
  EXPECT_EQ(Picked(simple, "cmbDebitAccount"), QStringLiteral("1002"));
  EXPECT_EQ(Picked(simple, "cmbCreditAccount"), QStringLiteral("1001"));
}

}  // namespace
