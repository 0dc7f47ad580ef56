// The journal list and smart entry together, as the accountant uses them: 查看流水账 lists the
// month's records, a double click opens one in 智能输入, and its changed amount is saved into the
// record and its voucher.

#include <QTest>

#include "InputServiceFixture.h"
#include "app/ui/MainCommands.h"
#include "entry/ui/frmServiceList.h"
#include "grid/ui/SpreadGrid.h"

namespace {

class JournalToEntry : public StoredRecordWindow {};

TEST_F(JournalToEntry, AListedRecordOpensInSmartEntryAndItsChangedAmountIsSaved) {
  ModMainCommands::Run(QStringLiteral("MenuBillFlow"));
  QApplication::processEvents();
  auto* list = qobject_cast<frmServiceList*>(ModWindows::FindLoaded(QStringLiteral("frmServiceList")));
  ASSERT_NE(list, nullptr);
  SpreadGrid* grid = list->Grid();
  ASSERT_GE(grid->model()->rowCount(), 2) << "January's record with its two lines";
  const QRect cell = grid->visualRect(grid->model()->index(0, 2));
  ASSERT_TRUE(cell.isValid());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();

  auto* window = qobject_cast<frmInputService*>(ModWindows::FindLoaded(QStringLiteral("frmInputService")));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Mode(), QStringLiteral("Update"));
  EXPECT_EQ(window->MasterId(), 1);
  window->Grid()->setFocus();
  TypeAmount(window, 2, QStringLiteral("650"));
  prompter.Clear();
  Key(Qt::Key_F3);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务（流水账号：1）修改保存成功。")});
  EXPECT_EQ(Books(), (QStringList{QStringLiteral("4 1|2009-01-12|业务自动生成|1"), QStringLiteral("收回货款|1002|650.00|0.00"),
                                  QStringLiteral("收回货款|1131|0.00|650.00")}));
}

}  // namespace
