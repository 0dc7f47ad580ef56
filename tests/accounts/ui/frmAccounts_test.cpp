/*
 * Drives the account windows through their own controls and checks what they show, ask and store.
 * A test prepares rows in the chart database, builds a window, finds controls by object name, then
 * types, clicks or calls the window's methods. Results are read from the controls, from the
 * database, or from a second window opened on the saved row. Messages collect in the fixture's
 * prompter, which also takes answers queued before a question is raised. The two windows that
 * search by text need the account cache refreshed before they are built.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/LeafAccountCache.h"
#include "accounts/ui/frmAccountInput.h"
#include "accounts/ui/frmAccountSearch.h"
#include "accounts/ui/frmAccountSelect.h"
#include "accounts/ui/frmAccountantEdit.h"
#include "accounts/ui/frmAccountantInfo.h"
#include "../ChartFixture.h"
#include "masterdata/ui/ModalSteps.h"

namespace {

// Searches the window's whole widget subtree. A wrong name or type is only an EXPECT failure, so
// null still comes back and a caller that dereferences it crashes just after the name is logged.
template <typename T>
T* Find(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// A label is the code, padding spaces, then the name, so cutting at the first space turns "2171
// 应交税金" into "2171".
QStringList TopCodes(QTreeWidget* tree) {
  QStringList codes;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) codes << tree->topLevelItem(i)->text(0).section(QLatin1Char(' '), 0, 0);
  return codes;
}

// Labels are kept whole and in display order, trailing space included, so callers must compare
// exact text.
QStringList ListTexts(QTreeWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(0);
  return texts;
}

using ChartWindows = ChartFixture;

TEST_F(ChartWindows, ChartWindowShowsTheTreeByCategoryAndTheGrid) {
  frmAccountantInfo chart;
  auto* tree = Find<QTreeWidget>(&chart, "TreeView1");
  auto* tabs = Find<QTabBar>(&chart, "TabStrip1");
  ASSERT_EQ(tabs->count(), 6);
  // Both totals come from the table itself, so the expectations hold however many accounts the
  // chart has.
  const int accounts = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account"))->ToInt();
  const int topLevel = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_JC = 1"))->ToInt();
  EXPECT_EQ(tree->topLevelItemCount(), topLevel);
  chart.SelectTab(3);  // 负债
  for (const QString& code : TopCodes(tree)) EXPECT_TRUE(code.startsWith(QLatin1Char('2'))) << code.toStdString();
  // Without MatchRecursive only top-level items are looked at. Children such as 217101 also start
  // with 2171 and would break the count of one. This also proves the tab is not empty, which the
  // loop above would accept.
  const QList<QTreeWidgetItem*> tax = tree->findItems(QStringLiteral("2171"), Qt::MatchStartsWith);
  ASSERT_EQ(tax.size(), 1);
  EXPECT_EQ(tax[0]->text(0), QStringLiteral("2171            应交税金"));
  EXPECT_GT(tax[0]->childCount(), 0);

  Find<QPushButton>(&chart, "cmdViewChange")->click();
  auto* grid = Find<QTableWidget>(&chart, "dgAccount");
  // The liabilities tab is still selected here, yet the grid must hold the whole table and begin
  // at 1001.
  EXPECT_EQ(grid->rowCount(), accounts);
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1001"));
  EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("资产"));
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("人民币"));
  EXPECT_EQ(chart.CurrentCode(), QStringLiteral("1001"));
  EXPECT_EQ(Find<QPushButton>(&chart, "cmdViewChange")->text(), QStringLiteral("切换到树视图(&C)"));
}

TEST_F(ChartWindows, DeletingInTheTreeSelectsTheParent) {
  AddAccount(QStringLiteral("100201"), QStringLiteral("工行"));
  frmAccountantInfo chart;
  auto* tree = Find<QTreeWidget>(&chart, "TreeView1");
  chart.SelectTab(2);
  // The account sits below 1002, hence the recursive match. value(0) gives null on an empty list,
  // so a miss is caught by the ASSERT rather than by an out-of-range index.
  QTreeWidgetItem* bank = tree->findItems(QStringLiteral("100201"), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
  ASSERT_NE(bank, nullptr);
  tree->setCurrentItem(bank);
  // Queued first because the question is raised inside Delete, which needs its answer before it
  // can return.
  prompter.Answer(Msg::OK);
  chart.Delete();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除 100201 吗 ？")});
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("100201")));
  ASSERT_NE(tree->currentItem(), nullptr);
  // The space after 1002 matters: 100201 starts with 1002 as well and would pass without it.
  EXPECT_TRUE(tree->currentItem()->text(0).startsWith(QStringLiteral("1002 ")));
}

TEST_F(ChartWindows, EditorSavesAndReloadsEveryField) {
  // Has to be there before the editor is built, so that the currency box has an entry at index 1;
  // the reload below reads it back as 美元.
  Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type) VALUES ('USD', '美元')"));
  {
    frmAccountantEdit editor;
    editor.SetMode(QStringLiteral("NEW"));
    // In NEW mode the code handed in is the parent's. The editor starts from it, and the test
    // extends it to 113101.
    editor.SetGetCode(QStringLiteral("1131"));
    auto* code = Find<QLineEdit>(&editor, "txtCode");
    EXPECT_EQ(code->text(), QStringLiteral("1131"));
    EXPECT_TRUE(Find<QRadioButton>(&editor, "optAcc_JD1")->isChecked());  // the parent's side
    code->setText(QStringLiteral("113101"));
    Find<QLineEdit>(&editor, "txtName")->setText(QStringLiteral("甲公司"));
    Find<QComboBox>(&editor, "cmbBz")->setCurrentIndex(1);
    EXPECT_TRUE(Find<QRadioButton>(&editor, "optAcc_WBHS2")->isChecked());  // 月结 for a foreign currency
    // Comes after the currency choice, which has just switched the other button on and would
    // override an earlier setting.
    Find<QRadioButton>(&editor, "optAcc_WBHS1")->setChecked(true);
    Find<QCheckBox>(&editor, "chk_Quantity")->setChecked(true);
    EXPECT_TRUE(Find<QLineEdit>(&editor, "txtUnit")->isEnabled());
    Find<QLineEdit>(&editor, "txtUnit")->setText(QStringLiteral("件"));
    Find<QCheckBox>(&editor, "chkUnit")->setChecked(true);
    Find<QCheckBox>(&editor, "chkEmployee")->setChecked(true);
    Find<QCheckBox>(&editor, "chkHS")->setChecked(true);
    // The opposite of the side taken from the parent, so the reload can only show it if it was
    // really stored.
    Find<QRadioButton>(&editor, "optAcc_JD2")->setChecked(true);
    editor.Save();
    EXPECT_TRUE(editor.Saved());
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  }
  // A fresh editor, built after the first one is gone, so its values must come from the database.
  frmAccountantEdit editor;
  editor.SetMode(QStringLiteral("EDIT"));
  editor.SetGetCode(QStringLiteral("113101"));
  EXPECT_EQ(Find<QLineEdit>(&editor, "txtName")->text(), QStringLiteral("甲公司"));
  EXPECT_EQ(Find<QComboBox>(&editor, "cmbType")->currentIndex(), 0);
  EXPECT_EQ(Find<QComboBox>(&editor, "cmbBz")->currentText(), QStringLiteral("美元"));
  EXPECT_TRUE(Find<QRadioButton>(&editor, "optAcc_WBHS1")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(&editor, "optAcc_JD2")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(&editor, "chk_Quantity")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(&editor, "txtUnit")->text(), QStringLiteral("件"));
  EXPECT_TRUE(Find<QCheckBox>(&editor, "chkUnit")->isChecked());
  // Department and project were left unticked, so a load that mixes up neighbouring flags fails
  // here.
  EXPECT_FALSE(Find<QCheckBox>(&editor, "chkDepartment")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(&editor, "chkEmployee")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(&editor, "chkProject")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(&editor, "chkHS")->isChecked());
  EXPECT_TRUE(Find<QLineEdit>(&editor, "txtName")->isEnabled());

  // A built-in account keeps its name and category.
  frmAccountantEdit fixed;
  fixed.SetMode(QStringLiteral("EDIT"));
  fixed.SetGetCode(QStringLiteral("1001"));
  EXPECT_FALSE(Find<QLineEdit>(&fixed, "txtName")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>(&fixed, "cmbType")->isEnabled());
}

TEST_F(ChartWindows, EditorRefusalPutsTheFocusOnTheField) {
  frmAccountantEdit editor;
  editor.SetMode(QStringLiteral("NEW"));
  editor.SetGetCode(QString());
  editor.show();
  // Real key events pass through the box's input filter, which drops the x. setText would go round
  // a validator.
  QTest::keyClicks(Find<QLineEdit>(&editor, "txtCode"), QStringLiteral("1131x01"));
  EXPECT_EQ(Find<QLineEdit>(&editor, "txtCode")->text(), QStringLiteral("113101"));  // digits only
  QTest::keyClicks(Find<QLineEdit>(&editor, "txtName"), QStringLiteral("a'b-c"));
  EXPECT_EQ(Find<QLineEdit>(&editor, "txtName")->text(), QStringLiteral("abc"));
  // Seven digits split as 1131-01-9, leaving the last group one digit short of the 4-2-2-2
  // pattern.
  Find<QLineEdit>(&editor, "txtCode")->setText(QStringLiteral("1131019"));
  editor.Save();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("格式错误，正确格式为 4-2-2-2")});
  EXPECT_FALSE(editor.Saved());
}

// A QLineEdit's maxLength cuts text set from code too. With a fixed limit of 20, a stored name of
// 24 characters would show cut, and saving would write the loss back.
TEST_F(ChartWindows, EditorShowsStoredNamesLongerThanItsBoxesWholeAndWritesThemBackUncut) {
  // The name box takes 20 characters by typing and the unit box 10; a stored account can hold more.
  const QString name = QStringLiteral("长").repeated(24);
  const QString unit = QStringLiteral("单").repeated(12);
  AddAccount(QStringLiteral("113101"), name);
  // Written by SQL because the unit is longer than the box takes by typing. The result of 1 proves
  // the account exists and was changed.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1, ACC_Unit = ? "
                                                "WHERE ACC_Code = '113101'"),
                                 {unit}),
            1);
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name = ? WHERE ACC_Code = '1001'"), {name}),
            1);
  struct Case {
    const char* code;
    bool nameOpen;  // a built-in account's name box stays disabled
    QString unit;
  };
  for (const Case& c : {Case{"113101", true, unit}, Case{"1001", false, QString()}}) {
    SCOPED_TRACE(c.code);
    // The callback's checks count only if it runs; this flag makes a dialog that never appeared
    // fail the test.
    bool shown = false;
    // Registered before Open, which does not return until the dialog has ended. Capturing by
    // reference works because the callback runs inside that call.
    OnModal([&](QWidget* editor) {
      shown = true;
      EXPECT_EQ(Find<QLineEdit>(editor, "txtName")->isEnabled(), c.nameOpen);
      EXPECT_EQ(Find<QLineEdit>(editor, "txtName")->text(), name);
      EXPECT_EQ(Find<QLineEdit>(editor, "txtUnit")->text(), c.unit);
      QTest::keyClick(editor, Qt::Key_F3);
    });
    frmAccountantEdit::Open(QStringLiteral("EDIT"), QString::fromLatin1(c.code), QStringLiteral("修改会计科目"), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    // Column joins a row's fields with '|'. For 1001 the missing unit becomes "", so the expected
    // text is the name followed by a bare '|'.
    EXPECT_EQ(Column(QStringLiteral("SELECT ACC_Name, ifnull(ACC_Unit, '') FROM TBL_Account WHERE ACC_Code = ?"),
                     {QString::fromLatin1(c.code)}),
              QStringList{name + QLatin1Char('|') + c.unit});
  }
}

TEST_F(ChartWindows, KeyboardWizardFindsLeavesByCodePrefixAndByName) {
  // The timer's handler is called by hand so the cache is filled before the wizard is built,
  // without waiting for a timer.
  ModAccountCache::TimAccount_Timer();
  frmAccountInput wizard;
  auto* box = Find<QLineEdit>(&wizard, "txtCTM_Id");
  auto* list = Find<QTreeWidget>(&wizard, "tvAccount");
  box->setText(QStringLiteral("2171"));
  const QStringList byCode = ListTexts(list);
  ASSERT_FALSE(byCode.isEmpty());
  EXPECT_EQ(byCode.first(), QStringLiteral("21710101 - 应交税金 - 应交增值税 - 进项税额 "));
  EXPECT_FALSE(byCode.contains(QStringLiteral("217101 - 应交税金 - 应交增值税 ")));  // a parent
  for (const QString& t : byCode) EXPECT_TRUE(t.startsWith(QStringLiteral("2171"))) << t.toStdString();
  // The same box searches by name when the text is no code; this name belongs to a single leaf.
  box->setText(QStringLiteral("出口退税"));
  EXPECT_EQ(ListTexts(list), QStringList{QStringLiteral("21710106 - 应交税金 - 应交增值税 - 出口退税 ")});
  // Return takes the hit although the test has selected no row.
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_TRUE(wizard.Chosen().has_value());
  EXPECT_EQ(wizard.Chosen()->AccountCode(), QStringLiteral("21710106"));
}

TEST_F(ChartWindows, SearchDialogListsFromTheCacheItTook) {
  ModAccountCache::TimAccount_Timer();
  frmAccountSearch search;
  auto* box = Find<QLineEdit>(&search, "txtCTM_Id");
  auto* list = Find<QTreeWidget>(&search, "TreeView1");
  box->setText(QStringLiteral("1001"));
  EXPECT_EQ(ListTexts(list), QStringList{QStringLiteral("1001 - 现金 ")});
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_TRUE(search.Chosen().has_value());
  EXPECT_EQ(search.Chosen()->AccountName(), QStringLiteral("现金"));
}

// Submits with nothing selected, then with a parent, then with a leaf; only the last gives a
// choice. The messages pile up in the prompter, which is why the later checks read the last one.
TEST_F(ChartWindows, PickerTakesOnlyLeaves) {
  frmAccountSelect picker;
  auto* tree = Find<QTreeWidget>(&picker, "TreeView1");
  picker.Submit();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择科目 。")});
  EXPECT_EQ(prompter.Messages().back().caption, QStringLiteral("错误提示"));
  picker.SelectTab(3);
  QTreeWidgetItem* tax = tree->findItems(QStringLiteral("2171"), Qt::MatchStartsWith).value(0);
  ASSERT_NE(tax, nullptr);
  tree->setCurrentItem(tax);
  picker.Submit();
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("请选择子级科目 。"));
  // 217102 lies below 2171, so it takes a recursive match, unlike its parent above.
  QTreeWidgetItem* unpaid = tree->findItems(QStringLiteral("217102"), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
  ASSERT_NE(unpaid, nullptr);
  tree->setCurrentItem(unpaid);
  picker.Submit();
  ASSERT_TRUE(picker.Chosen().has_value());
  EXPECT_EQ(picker.Chosen()->AccountCode(), QStringLiteral("217102"));

  // With this argument the picker has no account to offer, so Submit reports an empty chart
  // instead of asking for a selection.
  frmAccountSelect quantity(4);
  quantity.Submit();
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("没有会计科目,请先添加 。"));
}

}  // namespace
