// The auxiliary-item dialog: typed and picked items, the checks of OK, and the grid row it fills.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "ItemWindowsHelpers.h"
#include "accounts/ClsAccount.h"
#include "masterdata/ui/frmAssistantInput.h"
#include "report/GridModel.h"
#include "../ItemFixture.h"

namespace {

using namespace ItemWindowsTest;

// Supplies the items, a grid with a row to be filled, and Run(), which drives the dialog. The
// summary and the grid are members, so a test can inspect them after the dialog has closed.
class AssistantInput : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '财务部'), ('02', '销售部')"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '客户:甲')"));
    grid.SetColumnCount(17);
    grid.SetRowCount(3);
    // The four item cells start with a known text, so a test can tell a cell that was cleared from
    // one that was left alone.
    for (int col = 14; col <= 17; ++col) grid.SetText(2, col, QStringLiteral("old"));
  }
  // Runs the dialog for an account of the auxiliary flags, with `steps` acting on it.
  bool Run(const char* flags, const std::function<void(QWidget*)>& steps) {
    ClsAccount account;
    account.SetFZHS(QString::fromLatin1(flags));
    // Queued first, because ShowForm() blocks until the steps have closed the dialog.
    WhenModal(steps);
    return frmAssistantInput::ShowForm(account, &summary, grid, 2);
  }
  template <typename T>
  static T* Child(QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }
  GridModel grid;
  // A starting value that is not empty makes it visible when the dialog clears the summary.
  QString summary = QStringLiteral("untouched");
};

TEST_F(AssistantInput, ADepartmentAccountAsksForItAndWritesItsIdAlone) {
  std::vector<bool> enabled;
  const bool confirmed = Run("0100", [&](QWidget* dialog) {
    // The first two frames stand in the order of the flags, so for "0100" the list reads false,
    // true, and the two kinds not asked for follow as false.
    for (const char* frame : {"FraCutomer", "fraDepartment", "FraClerk", "fraProject"}) {
      enabled.push_back(Child<QGroupBox>(dialog, frame)->isEnabled());
    }
    Child<QPushButton>(dialog, "cmdOK")->click();  // nothing chosen yet: refused
    Child<QLineEdit>(dialog, "txtDepartmentID")->setText(QStringLiteral("01"));
    // Acts on the same dialog, which the refusal has left open. The single message checked below
    // shows that this second click passed.
    Child<QPushButton>(dialog, "cmdOK")->click();
  });
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择部门。")});
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(summary, QStringLiteral(" ---财务部"));
  // Confirming rewrites all four cells: the department id goes to column 16, and the other three
  // lose their "old".
  EXPECT_EQ((QStringList{grid.RawText(2, 14), grid.RawText(2, 15), grid.RawText(2, 16), grid.RawText(2, 17)}),
            (QStringList{QString(), QString(), QStringLiteral("01"), QString()}));
}

TEST_F(AssistantInput, AnIdWithATrailingBlankIsNoItem) {
  bool stayed = false;
  Run("0100", [&](QWidget* dialog) {
    // The id is looked up with its blank, so "01 " does not find department 01.
    Child<QLineEdit>(dialog, "txtDepartmentID")->setText(QStringLiteral("01 "));
    Child<QPushButton>(dialog, "cmdOK")->click();
    stayed = dialog->isVisible();
    // The refused dialog is still open and Run() would not return without this.
    static_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("部门不存在！")});
}

TEST_F(AssistantInput, APickedItemFillsTheIdAndShowsItsName) {
  QString name;
  const bool confirmed = Run("1100", [&](QWidget* dialog) {
    // The step for the picker is queued from inside the outer step, before the button opens the
    // second modal window.
    WhenModal([](QWidget* picker) {
      auto* list = picker->findChild<QTableView*>(QStringLiteral("dgDepartment"));
      // Row 1 is the second department, 02, so the test cannot pass merely because the first row
      // was taken.
      list->setCurrentIndex(list->model()->index(1, 0));
      QTest::keyClick(list, Qt::Key_Return);
    });
    Child<QPushButton>(dialog, "btnDepartmentSelect")->click();
    // click() returns only after the picker has closed, so the label already shows the chosen
    // name.
    name = Child<QLabel>(dialog, "lblDepartmentName")->text();
    Child<QLineEdit>(dialog, "txtCutomerID")->setText(QStringLiteral("K1"));
    Child<QPushButton>(dialog, "cmdOK")->click();
  });
  EXPECT_EQ(name, QStringLiteral("销售部"));
  ASSERT_TRUE(confirmed);
  // The party comes first in the summary although the department was chosen first: the order is
  // that of the flags.
  EXPECT_EQ(summary, QStringLiteral(" ---客户:甲 ---销售部"));
  EXPECT_EQ(grid.RawText(2, 15), QStringLiteral("K1"));
  EXPECT_EQ(grid.RawText(2, 16), QStringLiteral("02"));
}

TEST_F(AssistantInput, CancelLeavesTheGridAndGivesNoSummary) {
  const bool confirmed = Run("0100", [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "txtDepartmentID")->setText(QStringLiteral("01"));
    Child<QPushButton>(dialog, "cmdCancel")->click();
  });
  EXPECT_FALSE(confirmed);
  // Cancelling empties the summary but leaves the grid row as it was, so a caller must go by the
  // returned value.
  EXPECT_EQ(summary, QString());
  EXPECT_EQ(grid.RawText(2, 16), QStringLiteral("old"));
}

}  // namespace
