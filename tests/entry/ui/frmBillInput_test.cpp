// 智能凭证输入 driven as the accountant drives it: a business picked in the tree or found by its
// name, accounts chosen, amounts typed, F3; the input tools; the close question; what stays when
// the user comes back to the window; the hidden menu item and its roles.

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include "BillInputFixture.h"
#include "app/ui/AppWindows.h"
#include "app/ui/MessageTrapHands.h"
#include "widgets/ui/WindowHelpers.h"
#include "entry/SmartVoucherSheet.h"

namespace {

namespace Col = SmartVoucherSheet::Col;

class BillInputWindow : public BillInputFixture {
 protected:
  // 销售商品收款 open with 销项税额 chosen and 1000 sales, 170 tax typed.
  frmBillInput* OpenSale() {
    frmBillInput* window = OpenInput();
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    ClickNode(window, QStringLiteral("销售商品收款"));
    ChooseAccount(window, 3, QStringLiteral("销项税额"));
    TypeAmount(window, 2, QStringLiteral("1000"));
    TypeAmount(window, 3, QStringLiteral("170"));
    prompter.Clear();
    return window;
  }
};

TEST_F(BillInputWindow, PickABusinessChooseAccountsTypeAmountsAndF3StoresTheVoucher) {
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("智能凭证输入"));
  EXPECT_FALSE(EntryShown(window));
  EXPECT_EQ(Node(window, QStringLiteral("收回欠款")), nullptr);  // filed under no type

  ClickNode(window, QStringLiteral("销售商品收款"));
  ASSERT_TRUE(EntryShown(window));
  EXPECT_EQ(Caption(window), QStringLiteral("销售商品收款"));
  EXPECT_EQ(Child<QPlainTextEdit>(window, "txtNote")->toPlainText(),
            QStringLiteral("业务说明：\n       销售当时收到货款。"));
  EXPECT_EQ(Child<SpreadGrid>(window, "fpSpreadDate")->Model().Text(1, 2), QStringLiteral("2009-01-31"));
  // The bank is the one leaf of its row and balances; 2171 offers its leaves, none chosen.
  EXPECT_EQ(Cell(window, 1, Col::kAccount), QStringLiteral("银行存款"));
  EXPECT_TRUE(Grid(window)->Model().Style(1, Col::kAmount).locked);
  EXPECT_EQ(Cell(window, 3, Col::kAccount), QString());
  EXPECT_GT(Grid(window)->Model().Style(3, Col::kAccount).comboItems.size(), 5);

  ChooseAccount(window, 3, QStringLiteral("销项税额"));
  EXPECT_EQ(Cell(window, 3, Col::kCodes), QStringLiteral("21710105"));
  TypeAmount(window, 2, QStringLiteral("1000"));
  // Enter in an amount stops on the button of the same row.
  EXPECT_EQ(Grid(window)->CurrentRow(), 2);
  EXPECT_EQ(Grid(window)->CurrentColumn(), Col::kTools);
  TypeAmount(window, 3, QStringLiteral("170"));
  EXPECT_EQ(Child<QPlainTextEdit>(window, "txtShowMessage")->toPlainText(),
            QStringLiteral("收到货款存入 银行存款  确认收入 主营业务收入 1,000.00 计提销项税 销项税额 170.00 "));

  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证保存成功。")});
  EXPECT_EQ(StoredLines(), (QStringList{QStringLiteral("4 1 2009-01-31 主管 0|销售商品收款|1002|1170.00|0.00"),
                                        QStringLiteral("4 1 2009-01-31 主管 0|销售商品收款|5101|0.00|1000.00"),
                                        QStringLiteral("4 1 2009-01-31 主管 0|销售商品收款|21710105|0.00|170.00")}));
  // The window is ready for the next business.
  EXPECT_FALSE(EntryShown(window));
  EXPECT_EQ(Caption(window), QString());
  EXPECT_EQ(FocusedWidget(), Child<QLineEdit>(window, "txtOpName"));
}

TEST_F(BillInputWindow, ARefusedStoreKeepsTheInputAndTheWindow) {
  frmBillInput* window = OpenSale();
  ASSERT_NE(window, nullptr);
  Exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON TBL_BillDetail BEGIN SELECT RAISE(ABORT, 'x'); END"));
  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败，请重试。")});
  EXPECT_TRUE(StoredLines().isEmpty());
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
  ASSERT_TRUE(EntryShown(window));
  EXPECT_EQ(Caption(window), QStringLiteral("销售商品收款"));
  EXPECT_EQ(Cell(window, 2, Col::kAmount), QStringLiteral("1,000.00"));
  EXPECT_EQ(Cell(window, 3, Col::kAccount), QStringLiteral("销项税额"));

  // Saving on the way out fails again: the window stays with what was typed.
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  EXPECT_FALSE(ModWindows::Unload(window));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否保存凭证"), QStringLiteral("保存失败，请重试。")}));
  EXPECT_EQ(Cell(window, 3, Col::kAmount), QStringLiteral("170.00"));
}

TEST_F(BillInputWindow, TheCloseQuestionStopsOnAWrongDateAndNoClosesWithoutAVoucher) {
  frmBillInput* window = OpenSale();
  ASSERT_NE(window, nullptr);
  Child<SpreadGrid>(window, "fpSpreadDate")->Model().SetText(1, 2, QStringLiteral("2009-02-10"));
  prompter.Answer(Msg::Yes);
  EXPECT_FALSE(ModWindows::Unload(window));
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("是否保存凭证"), QStringLiteral("输入的记账日期不在当前期间")}));

  prompter.Clear();
  prompter.Answer(Msg::No);
  EXPECT_TRUE(ModWindows::Unload(window));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否保存凭证")});
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmBillInput")));
  EXPECT_TRUE(StoredLines().isEmpty());
}

TEST_F(BillInputWindow, AnAccountWithDetailsIsRefusedAndNothingIsStored) {
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("购买办公用品"));
  ChooseAccount(window, 1, QStringLiteral("办公费"));  // kept by department
  TypeAmount(window, 1, QStringLiteral("80"));
  prompter.Clear();
  Child<QPushButton>(window, "cmdSave")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("当前科目有辅助核算，请到一般凭证输入中输入！")});
  EXPECT_TRUE(StoredLines().isEmpty());
  EXPECT_TRUE(EntryShown(window));
}

TEST_F(BillInputWindow, TheKeywordFindsBusinessesByName) {
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  auto* keyword = Child<QLineEdit>(window, "txtOpName");
  auto* list = Child<QListWidget>(window, "lstOpName");
  keyword->setFocus(Qt::MouseFocusReason);
  keyword->setText(QStringLiteral("收"));
  ASSERT_TRUE(list->isVisible());
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  EXPECT_EQ(names, (QStringList{QStringLiteral("销售商品收款"), QStringLiteral("收回欠款")}));
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_EQ(keyword->text(), QStringLiteral("收回欠款"));
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(FocusedWidget(), keyword);

  // A business filed under no type is found by its name.
  Child<QPushButton>(window, "cmdSearch")->click();
  ASSERT_TRUE(EntryShown(window));
  EXPECT_EQ(Caption(window), QStringLiteral("收回欠款"));
  EXPECT_EQ(Cell(window, 2, Col::kAccount), QStringLiteral("应收账款"));

  // No such name: the entry area goes and the wait box says so.
  keyword->setText(QStringLiteral("收款"));
  Child<QPushButton>(window, "cmdSearch")->click();
  EXPECT_FALSE(EntryShown(window));
  QWidget* loading = ModWindows::FindLoaded(QStringLiteral("frmLoading"));
  ASSERT_NE(loading, nullptr);
  EXPECT_NE(loading->findChild<QLabel*>()->text().indexOf(QStringLiteral("查询无结果。")), -1);
  ModCommon::UnloadForms(QStringLiteral("frmLoading"));
}

TEST_F(BillInputWindow, TheInputToolsInsertAndDeleteRowsButNeverCopyTheBalancingRow) {
  frmBillInput* window = OpenSale();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window);
  // The button of a row shows the main window's popup, 累加器 among its items.
  Q_EMIT grid->buttonClicked(3, Col::kTools);
  QMenu* tools = main->PopupMenu(QStringLiteral("MnuInput"));
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->isVisible());
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MnuSum"))->isEnabled());
  tools->hide();
  main->activateWindow();
  ASSERT_TRUE(AppWindows::WaitActive(main));

  main->MenuAction(QStringLiteral("MnuInsertRow"))->trigger();
  ASSERT_EQ(grid->Model().RowCount(), 4);
  EXPECT_EQ(Cell(window, 4, Col::kAccount), QStringLiteral("销项税额"));
  EXPECT_EQ(grid->Model().Style(4, Col::kAccount).comboItems, grid->Model().Style(3, Col::kAccount).comboItems);
  EXPECT_FALSE(grid->Model().Style(4, Col::kAmount).locked);
  TypeAmount(window, 4, QStringLiteral("30"));

  grid->SetCurrentCell(1, Col::kAccount);  // the balancing row
  main->MenuAction(QStringLiteral("MnuInsertRow"))->trigger();
  EXPECT_EQ(grid->Model().RowCount(), 4);

  Key(Qt::Key_F3);
  EXPECT_EQ(StoredLines().size(), 4);
  EXPECT_EQ(StoredLines().value(0), QStringLiteral("4 1 2009-01-31 主管 0|销售商品收款|1002|1200.00|0.00"));

  ClickNode(window, QStringLiteral("销售商品收款"));
  grid->SetCurrentCell(2, Col::kAccount);
  main->MenuAction(QStringLiteral("MnuDeleteRow"))->trigger();
  EXPECT_EQ(grid->Model().RowCount(), 2);
  main->MenuAction(QStringLiteral("MnuDeleteRow"))->trigger();
  EXPECT_EQ(grid->Model().RowCount(), 2);
}

TEST_F(BillInputWindow, TheAddingMachinesResultFillsTheActiveAmountAndTheAttachments) {
  frmBillInput* window = OpenSale();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window);
  grid->SetCurrentCell(2, Col::kAmount);
  EXPECT_TRUE(window->TakeCalculatorResult(1234.567, 4));
  EXPECT_EQ(Cell(window, 2, Col::kAmount), QStringLiteral("1,234.57"));
  EXPECT_EQ(Cell(window, 1, Col::kEntries), QStringLiteral("4"));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // Without a row whose amount is typed the result is refused, and the calculator is told so it
  // can keep the sum.
  const struct {
    const char* where;
    int row;  // 0: no current cell
  } refused[] = {{"the balancing row", 1}, {"no row", 0}};
  for (const auto& c : refused) {
    prompter.Clear();
    if (c.row > 0) {
      grid->SetCurrentCell(c.row, Col::kAmount);
    } else {
      grid->setCurrentIndex(QModelIndex());
    }
    EXPECT_FALSE(window->TakeCalculatorResult(99.0, 2)) << c.where;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先选择要填写金额的行。")}) << c.where;
    EXPECT_EQ(Cell(window, 1, Col::kEntries), QStringLiteral("4")) << c.where;
    EXPECT_EQ(Cell(window, 2, Col::kAmount), QStringLiteral("1,234.57")) << c.where;
  }
  Key(Qt::Key_F3);
  EXPECT_EQ(StoredLines().value(0), QStringLiteral("4 1 2009-01-31 主管 4|销售商品收款|1002|1404.57|0.00"));
}

TEST_F(BillInputWindow, ComingBackToTheWindowKeepsWhatWasTyped) {
  frmBillInput* window = OpenSale();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ModWindows::ShowChildFront(QStringLiteral("frmBillNew")));
  QApplication::processEvents();
  ModMainCommands::Run(QStringLiteral("MenuBillAuto"));
  QApplication::processEvents();
  EXPECT_EQ(Cell(window, 2, Col::kAmount), QStringLiteral("1,000.00"));
  EXPECT_EQ(Cell(window, 3, Col::kAccount), QStringLiteral("销项税额"));
}

TEST_F(BillInputWindow, TheNoteJoinsTheCaptionAndTheCalendarSetsTheDate) {
  frmBillInput* window = OpenSale();
  ASSERT_NE(window, nullptr);
  auto* note = Child<SpreadGrid>(window, "spreadNote");
  note->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  Type(QStringLiteral("NO.8"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Caption(window), QStringLiteral("销售商品收款(NO.8)"));

  auto* date = Child<SpreadGrid>(window, "fpSpreadDate");
  auto* calendar = Child<QCalendarWidget>(window, "MonthView");
  Q_EMIT date->buttonClicked(1, 3);
  ASSERT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->selectedDate(), QDate(2009, 1, 31));
  Q_EMIT calendar->clicked(QDate(2009, 1, 15));
  EXPECT_FALSE(calendar->isVisible());
  EXPECT_EQ(date->Model().Text(1, 2), QStringLiteral("2009-01-15"));

  Key(Qt::Key_F3);
  EXPECT_EQ(StoredLines().value(1), QStringLiteral("4 1 2009-01-15 主管 0|销售商品收款(NO.8)|5101|0.00|1000.00"));
}

// A wrong date in the date cell, met in real message boxes answered by Enter and by Esc: each key
// or click that leaves the cell says so once, the keys come back to the date, nothing returns by
// itself, and once the date is put right the user goes on.
TEST_F(BillInputWindow, AWrongDateSaysSoOnceForEachKeyOrClickAndTheUserGoesOn) {
  using namespace MessageTrapHands;
  constexpr int kDate = 2;  // the date sheet's date cell
  const char* const wrong = "输入的记账日期错误，请确认.";
  const char* const notRead = "输入的记账日期不正确";
  const std::vector<Act> acts = {
      {"a click on the date", CellClick("fpSpreadDate", 1, kDate)},
      {"a date that does not exist", Typed("2009-02-31")},
      {"Tab", Pressed(Qt::Key_Tab), wrong},
      {"a click on an amount", CellClick("worksheet", 2, Col::kAmount), notRead},
      {"a click into the keyword", ClickOn("txtOpName"), notRead},
      {"Shift+Tab, within the date sheet", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab); },
       wrong},
      {"a click on the date", CellClick("fpSpreadDate", 1, kDate)},
      {"the date put right", Typed("2009-01-20")},
      {"Enter", Pressed(Qt::Key_Return)},
      {"a click on an amount", CellClick("worksheet", 2, Col::kAmount)},
      {"a figure", Typed("10")},
      {"a click into the keyword", ClickOn("txtOpName")},
  };
  for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(KeyName(answer));
    frmBillInput* window = OpenSale();
    ASSERT_NE(window, nullptr);
    RunActs(window, acts, answer, prompter);
    EXPECT_EQ(Child<SpreadGrid>(window, "fpSpreadDate")->Model().Text(1, kDate), QStringLiteral("2009-01-20"));
    prompter.Answer(Msg::No);
    EXPECT_TRUE(ModWindows::Unload(window));
    prompter.ClearAnswers();
  }
}

TEST_F(BillInputWindow, AClosedYearTakesNoVoucher) {
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  frmBillInput* window = OpenInput();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("销售商品收款"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("本年度已经全部结账完毕，不能再输入凭证！")});
  EXPECT_FALSE(EntryShown(window));
}

TEST_F(BillInputWindow, TheMenuItemIsHiddenAndOffForTheReviewer) {
  QAction* item = main->MenuAction(QStringLiteral("MenuBillAuto"));
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isVisible());
  EXPECT_EQ(item->text(), QStringLiteral("智能输入(&I)"));
  // Hidden, the item cannot be chosen; its rule lets 主管 use it and keeps 审核员 out.
  EXPECT_TRUE(main->MenuRuleState().IsEnabled(QStringLiteral("MenuBillAuto")));
  LogOn(QStringLiteral("审核员"));
  main->SetMenu();
  EXPECT_FALSE(main->MenuRuleState().IsEnabled(QStringLiteral("MenuBillAuto")));
}

}  // namespace
