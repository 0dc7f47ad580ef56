// Pictures of the department, clerk and party windows, saved when QUORVANE_SCREENSHOTS names a
// folder. They are for looking at, not assertions.

#include <QApplication>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "accounts/ClsAccount.h"
#include "app/ui/AppWindows.h"
#include "masterdata/ui/frmAssistantInput.h"
#include "masterdata/ui/frmClerkEdit.h"
#include "masterdata/ui/frmCustomerEdit.h"
#include "masterdata/ui/frmCustomerInfo.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentEdit.h"
#include "masterdata/ui/frmDepartmentInfo.h"
#include "../ItemFixture.h"

namespace {

// The size a page gets when maximized in the main window on a common screen.
constexpr QSize kPageSize(1100, 640);

class ItemScreenshots : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    // A party's name is stored with the word for its type and a colon in front, in step with
    // CTM_Type: 客户: for 1, 供应商: for 2, 其他: for 3.
    Exec(QStringLiteral(
        "INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES "
        "('K001', '1', '客户:北京华信商贸有限公司'), ('K002', '1', '客户:上海东方电子科技股份有限公司'), "
        "('S001', '2', '供应商:天津滨海钢材贸易公司'), ('S002', '2', '供应商:广州南粤纸业'), "
        "('Q001', '3', '其他:王小明（员工借款）')"));
    // One note is NULL, so the list is pictured with a missing note beside filled ones.
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name, Dpt_Mome) VALUES "
                        "('01', '财务部', '二楼东侧'), ('02', '销售部', NULL), ('03', '仓储物流部', '城西仓库')"));
  }
  // Uses show(), which returns at once, so a dialog can be pictured with nobody there to close it.
  // The windows are locals of the tests and are destroyed when the test ends.
  static void Shoot(QWidget* window, const QString& name, const QSize& size = {}) {
    window->show();
    if (size.isValid()) window->resize(size);
    QApplication::processEvents();
    AppWindows::Screenshot(window, name);
  }
};

TEST_F(ItemScreenshots, PartyList) {
  frmCustomerInfo window;
  Shoot(&window, QStringLiteral("frmCustomerInfo"), kPageSize);
}

TEST_F(ItemScreenshots, DepartmentList) {
  frmDepartmentInfo window;
  Shoot(&window, QStringLiteral("frmDepartmentInfo"), kPageSize);
}

TEST_F(ItemScreenshots, Dialogs) {
  frmCustomerEdit party;
  party.SetMode(QStringLiteral("EDIT"));
  // S001 is the supplier among the rows of SetUp(), so the dialog is pictured with a stored record
  // in it.
  party.SetSendId(QStringLiteral("S001"));
  party.Load();
  party.setWindowTitle(QStringLiteral("修改往来信息"));
  Shoot(&party, QStringLiteral("frmCustomerEdit"));
  frmDepartmentEdit department;
  // A new record has no id to send, so only the mode is set before Load().
  department.SetMode(QStringLiteral("NEW"));
  department.Load();
  Shoot(&department, QStringLiteral("frmDepartmentEdit"));
  frmClerkEdit clerk;
  clerk.SetMode(QStringLiteral("NEW"));
  clerk.Load();
  Shoot(&clerk, QStringLiteral("frmClerkEdit"));
  frmCustomerSelect picker;
  Shoot(&picker, QStringLiteral("frmCustomerSelect"));
}

TEST_F(ItemScreenshots, AuxiliaryItemDialog) {
  ClsAccount account;
  // One flag per kind of item: the first asks for a party and the second for a department, so 1100
  // asks for both.
  account.SetFZHS(QStringLiteral("1100"));
  frmAssistantInput dialog;
  dialog.Prepare(account);
  dialog.findChild<QLineEdit*>(QStringLiteral("txtCutomerID"))->setText(QStringLiteral("K001"));
  // The name is written into its label by hand next to the id, so the picture does not depend on
  // the dialog looking K001 up.
  dialog.findChild<QLabel*>(QStringLiteral("lblCutomerName"))->setText(QStringLiteral("客户:北京华信商贸有限公司"));
  Shoot(&dialog, QStringLiteral("frmAssistantInput"));
}

}  // namespace
