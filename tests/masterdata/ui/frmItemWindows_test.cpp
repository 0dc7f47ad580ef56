/*
 * Exercises the list windows and edit dialogs of departments, clerks and parties on the database
 * of an opened set, from the menus down to single keys. Modal dialogs are driven by steps queued
 * with WhenModal() before the key or click that opens them. That key or click returns once the
 * dialog has closed, so what a step saw is kept in locals and checked afterwards. Messages end up
 * in the prompter, where a test reads them and, for a question, places its answer beforehand.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "ItemWindowsHelpers.h"
#include "accountsets/ui/frmAccountWrapInfo.h"
#include "app/ui/frmMain.h"
#include "app/ui/AppWindows.h"
#include "app/ui/MainCommands.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ui/frmClerkEdit.h"
#include "masterdata/ui/frmClerkShow.h"
#include "masterdata/ui/frmCustomerEdit.h"
#include "masterdata/ui/frmCustomerInfo.h"
#include "masterdata/ui/frmDepartmentEdit.h"
#include "masterdata/ui/frmDepartmentInfo.h"
#include "support/AppTestFolder.h"

namespace {

using namespace ItemWindowsTest;

// A missing child is recorded as a failure with its name, and null is still returned: ASSERT_NE
// cannot be used in a function that returns a value.
template <typename T>
T* Find(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

class ItemWindows : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    // The set has to be open before the inserts, which go into its database.
    OpenSet(QStringLiteral("星光"), 2009);
    Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '财务部'), ('02', '销售部')"));
    Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name, CLK_Desc) VALUES ('C1', '张三', '')"));
    Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES "
                                        "('K1', '1', '客户:甲'), ('S1', '2', '供应商:乙'), ('Q1', '3', '其他:丙')"));
  }
  void TearDown() override {
    // Windows are closed before the base class tears down, while the set they show is still there.
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }
};

TEST_F(ItemWindows, MenuItemsAndHomePageKeysOpenTheListsWithTheirTabs) {
  // The fixture prepares only the data. The window names, the skin files and the logged-on user
  // are therefore put in place here, before the main window is created.
  ModWindowCatalog::RegisterAll();
  ModSkin::EnsureSkinFiles();
  LogOn(QStringLiteral("主管"));
  frmMain* main = frmMain::ShowNew();
  ASSERT_NE(main, nullptr);
  // Reads the strip anew at each call, since every menu action may add a tab.
  const auto tabs = [main] {
    QStringList texts;
    for (int i = 0; i < main->TabStrip()->count(); ++i) texts << main->TabStrip()->tabText(i);
    return texts;
  };
  const std::vector<std::tuple<const char*, const char*, const char*>> menus{
      {"MenuBasicDepartment", "frmDepartmentInfo", "部门信息"},
      {"MenuBasicClerk", "frmClerkShow", "职员信息"},
      {"MenuBasicCustomer", "frmCustomerInfo", "往来设置"},
  };
  for (const auto& [menu, form, caption] : menus) {
    SCOPED_TRACE(menu);
    auto* action = main->findChild<QAction*>(QString::fromLatin1(menu));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    // The registry is asked under the form name, which ties the menu item to its window
    // independently of the caption on the tab.
    QWidget* window = ModWindows::FindLoaded(QString::fromLatin1(form));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ModWindows::IsChild(window));
    EXPECT_TRUE(tabs().contains(QString::fromUtf8(caption)));
    // Being in the strip is not enough; the tab of the window just opened must also be the current
    // one.
    EXPECT_EQ(main->TabStrip()->tabText(main->TabStrip()->currentIndex()), QString::fromUtf8(caption));
  }
  // Column 1 shows the type as a word, in the order of the ids K1, Q1 and S1.
  EXPECT_EQ(Column(Find<QTableView>(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")), "dgCustomer"), 1),
            (QStringList{QStringLiteral("客户"), QStringLiteral("其他"), QStringLiteral("供应商")}));

  // The set's home page: F5 the departments, F7 the parties; no key opens the clerks.
  EXPECT_EQ(frmAccountWrapInfo::WindowForKey(Qt::Key_F5), QStringLiteral("frmDepartmentInfo"));
  EXPECT_EQ(frmAccountWrapInfo::WindowForKey(Qt::Key_F7), QStringLiteral("frmCustomerInfo"));
  // The menu loop has left this window loaded. It is removed first, because finding it after F7
  // would otherwise prove nothing.
  ModWindows::Unload(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")));
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")), nullptr);
  QWidget* home = ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo"));
  ASSERT_NE(home, nullptr);
  QTest::keyClick(home, Qt::Key_F7);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")), nullptr);
  EXPECT_EQ(main->TabStrip()->tabText(main->TabStrip()->currentIndex()), QStringLiteral("往来设置"));
}

TEST_F(ItemWindows, ADepartmentAddedThroughF2IsListed) {
  frmDepartmentInfo window;
  window.show();
  auto* grid = Find<QTableView>(&window, "dgDepartment");
  EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
  // The first row is current without a click, so the keys that act on a record have one from the
  // start.
  EXPECT_EQ(window.SelectedId(), QStringLiteral("01"));
  QString caption;
  // The step must be in the queue before F2 is sent below, because that key press does not return
  // until the dialog closes.
  WhenModal([&caption](QWidget* dialog) {
    caption = dialog->windowTitle();
    auto* id = dialog->findChild<QLineEdit*>(QStringLiteral("txtDpt_Id"));
    QTest::keyClicks(id, QStringLiteral("0-3"));  // letters and digits only
    Type(dialog->findChild<QLineEdit*>(QStringLiteral("txtDpt_Name")), QStringLiteral("人事'部"));
    // F3 saves from inside a text box; the button need not be pressed.
    Key(id, Qt::Key_F3);
  });
  Key(grid, Qt::Key_F2);
  EXPECT_EQ(caption, QStringLiteral("新增部门信息"));
  // The id typed as 0-3 has been stored as 03, and the list shows it without being searched again.
  EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
  EXPECT_EQ(Column(grid, 1).last(), QStringLiteral("人事部"));  // the apostrophe cannot be typed

  // The list is rebuilt under the filters as they stand in the boxes.
  Find<QLineEdit>(&window, "txtDpt_Name")->setText(QStringLiteral("部"));
  // Both boxes count together: 部 is in all three names, while 3 is only in the id 03.
  Find<QLineEdit>(&window, "txtDpt_Id")->setText(QStringLiteral("3"));
  Find<QPushButton>(&window, "cmdSelect")->click();
  EXPECT_EQ(Column(grid), QStringList{QStringLiteral("03")});
  Find<QPushButton>(&window, "cmdSelectAll")->click();
  EXPECT_EQ(Column(grid).size(), 3);
  // The button that lists everything also empties the boxes, so an old filter cannot come back at
  // the next search.
  EXPECT_TRUE(Find<QLineEdit>(&window, "txtDpt_Id")->text().isEmpty());
}

TEST_F(ItemWindows, TabWalksAListFromItsBoxesToItsStripThenToTheWindowsOwnFilters) {
  frmCustomerInfo parties;
  QWidget* const first = Find<QLineEdit>(&parties, "txtCTM_Id");
  QStringList order;
  QWidget* control = first;
  // The focus chain is a ring, so the walk ends when it is back at the first box. The test stands
  // at the end of the loop because at the start it would stop before the first step.
  do {
    // The chain also runs through widgets that Tab skips, such as labels; only those whose policy
    // includes Tab are recorded.
    if (control->focusPolicy() & Qt::TabFocus) order << control->objectName();
    control = control->nextInFocusChain();
  } while (control != first);
  EXPECT_EQ(order, (QStringList{QStringLiteral("txtCTM_Id"), QStringLiteral("txtCTM_Name"), QStringLiteral("cmdSelect"),
                                QStringLiteral("cmdSelectAll"), QStringLiteral("dgCustomer"), QStringLiteral("cmdAddNew"),
                                QStringLiteral("cmdUpdate"), QStringLiteral("cmdDelete"), QStringLiteral("optCTM_Type0"),
                                QStringLiteral("optCTM_Type1"), QStringLiteral("optCTM_Type2"),
                                QStringLiteral("optCTM_Type3")}))
      << order.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ItemWindows, EditingAndDeletingFromTheLists) {
  frmCustomerInfo parties;
  auto* grid = Find<QTableView>(&parties, "dgCustomer");
  // The rows stand in the order K1, Q1, S1, so index 2 is the supplier.
  grid->setCurrentIndex(grid->model()->index(2, 0));  // S1, a supplier
  ASSERT_EQ(parties.SelectedId(), QStringLiteral("S1"));
  QString shown;
  bool supplier = false;
  bool idLocked = false;
  WhenModal([&](QWidget* dialog) {
    // The box shows the bare 乙, while the list has 供应商:乙; the type is shown by the option buttons
    // instead.
    shown = dialog->findChild<QLineEdit*>(QStringLiteral("txtCTM_Name"))->text();
    supplier = dialog->findChild<QRadioButton*>(QStringLiteral("optCTM_Type2"))->isChecked();
    idLocked = !dialog->findChild<QLineEdit*>(QStringLiteral("txtCTM_Id"))->isEnabled();
    // Changing the type from 2 to 3 must rewrite the stored word in front of the name, giving
    // 其他:乙. The row keeps its place because its id has not changed.
    dialog->findChild<QRadioButton*>(QStringLiteral("optCTM_Type3"))->setChecked(true);
    dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
  });
  Find<QPushButton>(&parties, "cmdUpdate")->click();
  EXPECT_EQ(shown, QStringLiteral("乙"));
  EXPECT_TRUE(supplier);
  EXPECT_TRUE(idLocked);
  EXPECT_EQ(Column(grid, 2), (QStringList{QStringLiteral("客户:甲"), QStringLiteral("其他:丙"), QStringLiteral("其他:乙")}));

  // F4 asks, deletes and lists again; an item a voucher line names stays.
  Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_EnterDate) VALUES ('2009-02-10')"));
  // The voucher line needs the id of its master row, which has just been inserted and so is the
  // highest one.
  Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_CustomerID) VALUES "
                                      "((SELECT max(VCH_MasterId) FROM TBL_BillMaster), 'K1')"));
  grid->setCurrentIndex(grid->model()->index(0, 0));
  // K1 is in use, so the refusal comes at once and no question is asked; this is why no answer has
  // been placed yet.
  Key(grid, Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该客户已被使用，不能被删除。")});
  grid->setCurrentIndex(grid->model()->index(1, 0));
  // The question is put while the key press is being handled, so its answer has to be ready
  // before.
  prompter.Answer(Msg::OK);
  // F4 works from a filter box too and deletes the current row of the grid, here Q1.
  Key(Find<QLineEdit>(&parties, "txtCTM_Name"), Qt::Key_F4);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("确定删除Q1这条记录吗 ？"));
  EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("K1"), QStringLiteral("S1")}));
  Key(grid, Qt::Key_F4, Qt::ShiftModifier);  // with Shift: nothing
  // Still two messages, the refusal for K1 and the question for Q1, so Shift+F4 has neither asked
  // nor refused.
  EXPECT_EQ(prompter.Texts().size(), 2);
}

TEST_F(ItemWindows, ClerkDialogStaysOpenWhileItsSaveFails) {
  frmClerkShow clerks;
  auto* grid = Find<QTableView>(&clerks, "dgClerk");
  // The trigger aborts every update of the clerk table, so the save gets past the dialog's own
  // checks and fails in the database.
  Database::ExecuteSql(
      QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_Clerk BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  bool stillOpen = false;
  bool idLocked = false;
  WhenModal([&](QWidget* dialog) {
    idLocked = !dialog->findChild<QLineEdit*>(QStringLiteral("txtClkId"))->isEnabled();
    dialog->findChild<QLineEdit*>(QStringLiteral("txtClkName"))->setText(QStringLiteral("张三丰"));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    // Noted before Escape closes the dialog. Without that Escape the key press that opened it
    // would never return.
    stillOpen = dialog->isVisible();
    Key(dialog->findChild<QLineEdit*>(QStringLiteral("txtClkName")), Qt::Key_Escape);
  });
  Key(grid, Qt::Key_Return);  // Enter in the grid edits the current clerk
  EXPECT_TRUE(idLocked);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});
  // The name is read from the database again: the failed update has left 张三 in place.
  EXPECT_EQ(ModClerk::GetClerk(QStringLiteral("C1"))->ClerkName(), QStringLiteral("张三"));
}

// The first keys typed into a dialog just opened land in its first box: the id of a new record,
// the name of one being changed (its id cannot change).
TEST_F(ItemWindows, AnEditDialogOpensWithTheFocusInItsFirstBox) {
  frmDepartmentInfo departments;
  frmClerkShow clerks;
  frmCustomerInfo parties;
  // Each list is opened twice, with F2 for a new record and with Enter for the current one;
  // `focused` names the box that should receive the first keys.
  const struct {
    const char* name;
    QWidget* window;
    const char* grid;
    int key;
    const char* focused;
  } cases[] = {
      {"new department", &departments, "dgDepartment", Qt::Key_F2, "txtDpt_Id"},
      {"department", &departments, "dgDepartment", Qt::Key_Return, "txtDpt_Name"},
      {"new clerk", &clerks, "dgClerk", Qt::Key_F2, "txtClkId"},
      {"clerk", &clerks, "dgClerk", Qt::Key_Return, "txtClkName"},
      {"new party", &parties, "dgCustomer", Qt::Key_F2, "txtCTM_Id"},
      {"party", &parties, "dgCustomer", Qt::Key_Return, "txtCTM_Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.window->show();
    QString focused;
    QString typed;
    WhenModal([&](QWidget* dialog) {
      // A widget has the focus only in the active window, so focusWidget() is asked after the
      // dialog has become active.
      EXPECT_TRUE(AppWindows::WaitActive(dialog));
      QWidget* focus = QApplication::focusWidget();
      focused = focus ? focus->objectName() : QString();
      if (focus) QTest::keyClicks(focus, QStringLiteral("Z9"));
      // The text is taken from the expected box, not from the one that had the focus, so it ends
      // in Z9 only if the keys really landed there.
      if (auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(c.focused))) typed = box->text();
      // Cancelling keeps Z9 out of the database, so the later cases find the same records.
      Key(dialog, Qt::Key_Escape);
    });
    auto* grid = Find<QTableView>(c.window, c.grid);
    grid->setFocus();
    Key(grid, c.key);
    EXPECT_EQ(focused, QString::fromLatin1(c.focused));
    // Only the end is compared, because the box of an existing record may still hold its name in
    // front of the typed keys.
    EXPECT_TRUE(typed.endsWith(QStringLiteral("Z9"))) << typed.toStdString();
    // The list is hidden again so that the next case starts with just its own window shown.
    c.window->hide();
  }
}

TEST_F(ItemWindows, DialogsRefuseWithTheFocusOnTheBox) {
  frmClerkEdit dialog;
  dialog.SetMode(QStringLiteral("NEW"));
  dialog.Load();
  dialog.show();
  // hasFocus() is true only in the active window, so the dialog is activated before the focus is
  // checked.
  QApplication::setActiveWindow(&dialog);
  auto* id = Find<QLineEdit>(&dialog, "txtClkId");
  auto* name = Find<QLineEdit>(&dialog, "txtClkName");
  id->setFocus();
  // The stored clerk is C1. Typing it in small letters must still count as the same id, as the
  // refusal below shows.
  QTest::keyClicks(id, QStringLiteral("c1"));
  Key(id, Qt::Key_Return);
  // Enter in the id box moves on to the name and does not save.
  EXPECT_TRUE(name->hasFocus());
  Type(name, QStringLiteral("李四"));
  Key(name, Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该职员编号已存在，无法添加。")});
  // F3 was pressed in the name box, so the refusal must have moved the focus back to the id that
  // caused it.
  EXPECT_TRUE(id->hasFocus());
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
