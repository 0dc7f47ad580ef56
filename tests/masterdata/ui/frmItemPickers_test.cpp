/*
 * Drives the selection dialogs for departments, clerks and parties, checking how their lists
 * narrow and what they return. A test queues its steps with WhenModal() and then calls the static
 * ShowForm(), which blocks until the steps close the dialog and gives back an optional, without a
 * value after a cancel. The steps copy the rows they see into locals of the test, which are
 * compared once ShowForm() has returned.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "ItemWindowsHelpers.h"
#include "data/Database.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "../ItemFixture.h"

namespace {

using namespace ItemWindowsTest;

class ItemPickers : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    // The ids overlap on purpose: a 0 occurs in all four, but 02 in only one.
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '财务部'), ('02', '销售部'), "
                        "('10', '销售二部'), ('20', '仓库')"));
    // C2 has a blank inside its name, which separates it from C1 when a blank is typed.
    Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name, CLK_Desc) VALUES ('C1', '张三', ''), ('C2', '张 四', ''), "
                        "('D1', '李四', '')"));
    // K2 holds an underscore, a wildcard in SQL LIKE. Q1 has 客户 in its name although its type is
    // 3, so a type filter that looked for that word anywhere would wrongly list it.
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '客户:甲'), "
                        "('K2', '1', '客户:乙_'), ('S1', '2', '供应商:乙'), ('Q1', '3', '其他:客户乙')"));
  }
  static QTableView* Grid(QWidget* picker, const char* name) {
    return picker->findChild<QTableView*>(QString::fromLatin1(name));
  }
  static QLineEdit* Box(QWidget* picker, const char* name) {
    return picker->findChild<QLineEdit*>(QString::fromLatin1(name));
  }
};

TEST_F(ItemPickers, DepartmentPickerNarrowsAtEveryKeystrokeAndReturnsTheChoice) {
  QStringList afterFirst;
  QStringList afterSecond;
  QStringList byName;
  // The steps write to the test's locals by reference; these outlive them, as the steps run inside
  // the ShowForm() call below.
  WhenModal([&](QWidget* picker) {
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("部门选择"));
    QTableView* grid = Grid(picker, "dgDepartment");
    QLineEdit* id = Box(picker, "txtDpt_Id");
    QTest::keyClick(id, Qt::Key_0);
    // Read right after the key, with no search button pressed, so the list must have been narrowed
    // by the keystroke itself.
    afterFirst = Column(grid);
    QTest::keyClick(id, Qt::Key_2);
    afterSecond = Column(grid);
    // The id filter has to go first: with 02 still in its box, department 10 could not appear
    // among the names with 销售.
    id->clear();
    Type(Box(picker, "txtDpt_Name"), QStringLiteral("销售"));
    byName = Column(grid);
    // Row 1 of the narrowed list, 02 and 10, is department 10; in the full list the same row would
    // be 02.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
  });
  const std::optional<clsDepartment> chosen = frmDepartmentSelect::ShowForm();
  // The typed 0 matches anywhere in the id, not only at its start: 10 and 20 stay in the list.
  EXPECT_EQ(afterFirst, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("20")}));
  EXPECT_EQ(afterSecond, (QStringList{QStringLiteral("02")}));
  EXPECT_EQ(byName, (QStringList{QStringLiteral("02"), QStringLiteral("10")}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->DepartmentID(), QStringLiteral("10"));
  EXPECT_EQ(chosen->DepartmentName(), QStringLiteral("销售二部"));

  WhenModal([](QWidget* picker) { picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(frmDepartmentSelect::ShowForm().has_value());
  // Escape pressed inside a text box must close the picker just as the button does.
  WhenModal([](QWidget* picker) { QTest::keyClick(Box(picker, "txtDpt_Name"), Qt::Key_Escape); });
  EXPECT_FALSE(frmDepartmentSelect::ShowForm().has_value());
}

TEST_F(ItemPickers, ClerkPickerKeepsTheBlanksTypedAndReturnsTheChoice) {
  QStringList withBlank;
  WhenModal([&](QWidget* picker) {
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("职员选择"));
    // The blank at the end matters: trimmed to 张, the filter would list C1 as well.
    Type(Box(picker, "txtClkName"), QStringLiteral("张 "));
    withBlank = Column(Grid(picker, "dgClerk"));
    // No row is selected by the test, so the button has to take the one row left in the list.
    picker->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
  });
  const std::optional<ClsClerk> chosen = frmClerkSelect::ShowForm();
  EXPECT_EQ(withBlank, QStringList{QStringLiteral("C2")});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->ClerkName(), QStringLiteral("张 四"));

  WhenModal([](QWidget* picker) { picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(frmClerkSelect::ShowForm().has_value());
}

TEST_F(ItemPickers, PartyPickerNarrowsByTypeAndNameAndReturnsTheChoice) {
  QStringList byName;
  QStringList customersOnly;
  QStringList literalUnderscore;
  QStringList all;
  WhenModal([&](QWidget* picker) {
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("往来选择"));
    QTableView* grid = Grid(picker, "dgCustomer");
    Type(Box(picker, "txtCTM_Name"), QStringLiteral("乙"));
    byName = Column(grid);
    // The type is added to the name filter still in force: of the three parties with 乙, only K2 is
    // a customer.
    picker->findChild<QRadioButton*>(QStringLiteral("optCTM_Type1"))->click();
    customersOnly = Column(grid);
    // Taken literally, the underscore fits only K2, whose stored name contains that character.
    Type(Box(picker, "txtCTM_Name"), QStringLiteral("_"));
    literalUnderscore = Column(grid);
    picker->findChild<QRadioButton*>(QStringLiteral("optCTM_Type0"))->click();
    // Both filters have to be lifted, type and name, before the full list comes back.
    Box(picker, "txtCTM_Name")->clear();
    all = Column(grid, 2);
    QTest::keyClick(Box(picker, "txtCTM_Id"), Qt::Key_Return);  // Enter takes the first row
  });
  const std::optional<clsCustomer> chosen = frmCustomerSelect::ShowForm();
  // The rows come in the order of their ids, so the supplier S1 stands after Q1.
  EXPECT_EQ(byName, (QStringList{QStringLiteral("K2"), QStringLiteral("Q1"), QStringLiteral("S1")}));
  EXPECT_EQ(customersOnly, QStringList{QStringLiteral("K2")});
  EXPECT_EQ(literalUnderscore, QStringList{QStringLiteral("K2")});
  EXPECT_EQ(all, (QStringList{QStringLiteral("客户:甲"), QStringLiteral("客户:乙_"), QStringLiteral("其他:客户乙"),
                              QStringLiteral("供应商:乙")}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->CustomerID(), QStringLiteral("K1"));
  EXPECT_EQ(chosen->CustomerName(), QStringLiteral("客户:甲"));
  EXPECT_EQ(chosen->CustomerType(), QStringLiteral("1"));

  WhenModal([](QWidget* picker) { picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(frmCustomerSelect::ShowForm().has_value());
}

// 新增(F2) adds through the party dialog; the list then shows every party, whatever the filters
// still hold, and nothing is chosen by itself.
TEST_F(ItemPickers, AddingFromThePickerListsEveryRecordAgain) {
  QStringList afterAdd;
  QString dialogCaption;
  WhenModal([&](QWidget* picker) {
    // This filter fits K1 only. The new party 新户 does not match it, so the five ids expected
    // afterwards show that the list was filled without it.
    Type(Box(picker, "txtCTM_Name"), QStringLiteral("甲"));
    // Queued while the picker's own step is running; it takes effect when F2 opens the party
    // dialog on top of the picker.
    WhenModal([&](QWidget* dialog) {
      dialogCaption = dialog->windowTitle();
      QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtCTM_Id")), QStringLiteral("N1"));
      Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtCTM_Name")), QStringLiteral("新户"));
      dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    });
    // Returns only when the party dialog has closed, so the list read next already contains the
    // new record.
    QTest::keyClick(Box(picker, "txtCTM_Name"), Qt::Key_F2);
    afterAdd = Column(Grid(picker, "dgCustomer"));
    picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  });
  EXPECT_FALSE(frmCustomerSelect::ShowForm().has_value());
  EXPECT_EQ(dialogCaption, QStringLiteral("新增往来"));
  EXPECT_EQ(afterAdd, (QStringList{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("N1"), QStringLiteral("Q1"),
                                   QStringLiteral("S1")}));
}

}  // namespace
