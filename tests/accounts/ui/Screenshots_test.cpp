// Pictures of the chart-of-accounts windows over a set with the standard chart, saved when
// QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "accounts/LeafAccountCache.h"
#include "accounts/ui/frmAccountInput.h"
#include "accounts/ui/frmAccountSearch.h"
#include "accounts/ui/frmAccountSelect.h"
#include "accounts/ui/frmAccountantEdit.h"
#include "accounts/ui/frmAccountantInfo.h"
#include "accounts/ui/frmSummaryInput.h"
#include "app/ui/AppWindows.h"
#include "../ChartFixture.h"

namespace {

// The size a page gets when maximized in the main window on a common screen.
constexpr QSize kPageSize(1100, 640);

// Adds sub-accounts and a few vouchers to the standard chart so that the windows have levels, long
// names and explanations to show. Each test builds its windows on the stack, brings them into the
// wanted state and passes them to Shoot.
class ChartScreenshots : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    AddAccount(QStringLiteral("100201"), QStringLiteral("中国工商银行北京建国路支行"));
    AddAccount(QStringLiteral("100202"), QStringLiteral("招商银行"));
    AddAccount(QStringLiteral("113101"), QStringLiteral("北京华信商贸有限公司"));
    AddLine(QStringLiteral("1001"), 500, QStringLiteral("提取现金"));
    AddLine(QStringLiteral("100201"), 12000, QStringLiteral("收到货款"));
    AddLine(QStringLiteral("100201"), 800, QStringLiteral("收到货款"));
    AddLine(QStringLiteral("113101"), 3200, QStringLiteral("销售商品一批，货款未收"));
    // AddAccount writes to the table only, so the cache has to be rebuilt after the last account
    // is added.
    ModAccountCache::TimAccount_Timer();
  }
  // Without a size the window keeps its own, because a default QSize is not valid. Events are
  // processed after the resize so that layout and painting are done before the picture is taken.
  // The window stays open and belongs to the caller, which may change it and shoot it again.
  static void Shoot(QWidget* window, const QString& name, const QSize& size = {}) {
    window->show();
    if (size.isValid()) window->resize(size);
    QApplication::processEvents();
    AppWindows::Screenshot(window, name);
  }
};

TEST_F(ChartScreenshots, ChartWindow) {
  frmAccountantInfo chart;
  Shoot(&chart, QStringLiteral("frmAccountantInfo"), kPageSize);
  chart.SelectTab(3);  // 负债, with 应交税金 and its levels
  auto* tree = chart.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  // The item's text starts with the code and goes on with the name, hence the match on its start.
  // On an empty list value(0) gives a null pointer, and the picture is then taken without
  // expanding anything.
  if (QTreeWidgetItem* tax = tree->findItems(QStringLiteral("2171"), Qt::MatchStartsWith).value(0)) {
    tree->expandItem(tax);
    // Opens the children too, so that accounts on the third level can be seen.
    for (int i = 0; i < tax->childCount(); ++i) tree->expandItem(tax->child(i));
  }
  Shoot(&chart, QStringLiteral("frmAccountantInfo-liabilities"), kPageSize);
  // click() runs the connected slots before it returns, so the view has changed by the next
  // picture.
  chart.findChild<QPushButton*>(QStringLiteral("cmdViewChange"))->click();
  Shoot(&chart, QStringLiteral("frmAccountantInfo-grid"), kPageSize);
}

TEST_F(ChartScreenshots, AccountEditor) {
  frmAccountantEdit editor;
  editor.SetMode(QStringLiteral("NEW"));
  editor.SetGetCode(QStringLiteral("1002"));
  Shoot(&editor, QStringLiteral("frmAccountantEdit"));
  // A second editor, so that nothing entered for the new account carries over into this picture.
  frmAccountantEdit existing;
  existing.SetMode(QStringLiteral("EDIT"));
  existing.SetGetCode(QStringLiteral("100201"));
  Shoot(&existing, QStringLiteral("frmAccountantEdit-edit"));
}

TEST_F(ChartScreenshots, AccountPicker) {
  frmAccountSelect picker;
  picker.SelectTab(3);
  Shoot(&picker, QStringLiteral("frmAccountSelect"));
}

TEST_F(ChartScreenshots, KeyboardWizards) {
  frmAccountInput wizard;
  Shoot(&wizard, QStringLiteral("frmAccountInput"));
  // setText emits textChanged but not textEdited, so only what hangs on the former reacts here.
  wizard.findChild<QLineEdit*>(QStringLiteral("txtCTM_Id"))->setText(QStringLiteral("2171"));
  Shoot(&wizard, QStringLiteral("frmAccountInput-2171"));
  frmSummaryInput summaries;
  Shoot(&summaries, QStringLiteral("frmSummaryInput"));
}

TEST_F(ChartScreenshots, AccountSearch) {
  frmAccountSearch search;
  // The text is set before the window is first shown. 10 begins several codes, among them 1001,
  // 1002 and the two accounts added under 1002.
  search.findChild<QLineEdit*>(QStringLiteral("txtCTM_Id"))->setText(QStringLiteral("10"));
  Shoot(&search, QStringLiteral("frmAccountSearch"));
}

}  // namespace
