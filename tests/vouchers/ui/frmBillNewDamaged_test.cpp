// The voucher entry over a year whose vouchers' table the damage keeps from being read: the damage
// is told once, and no number stands in the boxes as the new voucher's.

#include "BillEditorFixture.h"
#include "support/DamagedFiles.h"

namespace {

class BillNewDamaged : public BillEditorFixture {};

TEST_F(BillNewDamaged, ANewVoucherOverAnUnreadableTableShowsNoNumberAndTellsTheDamageOnce) {
  const QString damaged = QStringLiteral("账套【星光】的年度文件已损坏，无法读取：") +
                          PathOf(QStringLiteral("DB/星光/星光_2009.qzr")) +
                          QStringLiteral("\n账套【星光】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/星光")) +
                          QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。");
  ZeroRootPage(QStringLiteral("TBL_BillMaster"));
  prompter.Clear();
  frmBillNew* bill = OpenFromMenu();
  QApplication::processEvents();
  const QStringList told = prompter.Texts();
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(told.first().endsWith(damaged)) << told.first().toStdString();
  if (bill) {
    EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString());
    EXPECT_NE(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("-1"));
  }
}

}  // namespace
