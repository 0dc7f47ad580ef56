// 智能输入: a business picked by kind and saved with F3 as a journal record with its balanced
// voucher; the refusals that keep everything typed; 插行 and 删行; a stored record opened by name
// as the journal list opens it, changed and saved, or deleted; a reviewed voucher that may not be
// changed; the definition list opened from the window.

#include "InputServiceFixture.h"

namespace {

// Each test works the window through its own widgets and keys, then compares what is on screen
// with what is stored. Shown reads the grid rows, Journal the record with its lines, Books the
// voucher with its entries, and prompter collects the messages until Clear is called. A business
// has to be chosen before rows can be filled in. Tests on InputServiceWindow number their first
// save 1, while those on StoredRecordWindow open record 1, which is already in the store.
class InputServiceWindow : public InputServiceFixture {};

TEST_F(InputServiceWindow, APickedBusinessIsSavedAsARecordWithItsBalancedVoucher) {
  frmInputService* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ModWindows::IsChild(window));
  EXPECT_TRUE(ModWindows::FrameOf(window)->isMaximized());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("智能输入"));
  EXPECT_EQ(Child<QLabel>(window, "LabelServiceName")->text(), QStringLiteral("选择业务"));
  EXPECT_EQ(Child<QLabel>(window, "LabelMode")->text(), QStringLiteral("[新建]"));
  EXPECT_EQ(Child<QGroupBox>(window, "Frame2")->title(), QStringLiteral("业务"));
  for (const char* button : {"cmdInsertRow", "cmdDeleteRow", "cmdDelete"}) {
    EXPECT_FALSE(Child<QPushButton>(window, button)->isEnabled()) << button;
  }
  EXPECT_EQ(Child<QTreeWidget>(window, "TreeViewService")->topLevelItemCount(), 0);
  // No record yet: the proposed date is today's.
  EXPECT_EQ(Child<QDateEdit>(window, "DTPickerEnterDate")->date(), QDate(2009, 3, 31));

  // The second argument picks the kind by its label: label 1 shows 付款, and the journal below
  // stores that kind as 2. The two numberings differ by one, so they must not be mixed up.
  ChooseBusiness(window, 1, QStringLiteral("支付办公费"));
  EXPECT_EQ(Child<QGroupBox>(window, "Frame2")->title(), QStringLiteral("付款"));
  EXPECT_EQ(Child<QLabel>(window, "LabelServiceName")->text(), QStringLiteral("支付办公费"));
  EXPECT_EQ(window->Mode(), QStringLiteral("AddNew"));
  // Each row reads front text|account|after text|amount. Row 1 starts without an account because
  // the user picks one, while row 2 is the balancing row with its account 现金 already given.
  EXPECT_EQ(Shown(window), (QStringList{QStringLiteral("支付||费用|"), QStringLiteral("以|现金|付款|")}));
  EXPECT_EQ(window->Grid()->Model().Style(1, kAccount).comboItems.first(), QStringLiteral("其他"));
  EXPECT_TRUE(Child<QPushButton>(window, "cmdInsertRow")->isEnabled());

  PickAccount(window, 1, QStringLiteral("水电费"));
  SetDate(window, QDate(2009, 1, 20));
  TypeAmount(window, 1, QStringLiteral("250.5"));
  Key(Qt::Key_F3);  // the open cell is taken before the save
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务（流水账号：1）新建保存成功。")});
  // A line reads record number, picked account, the definition's account, side (1 借, 2 贷), display
  // (1 是, 2 否), debit, credit and a last mark. Row 1 therefore keeps both 550207 and the 5502 it
  // was picked under. Nobody typed an amount for 1001: the save fills its credit with the 250.50
  // of the other side.
  EXPECT_EQ(Journal(), (QStringList{QStringLiteral("1|2|2009-01-20|支付办公费"),
                                    QStringLiteral("1|550207|5502|1|1|250.50|0.00|"),
                                    QStringLiteral("1|1001|1001|2|2|0.00|250.50|")}));
  // Both entries carry the business's name as their text, not the 支付 or 以 of the grid rows, and
  // follow in the order of those rows.
  EXPECT_EQ(Books(), (QStringList{QStringLiteral("4 1|2009-01-20|业务自动生成|1"), QStringLiteral("支付办公费|550207|250.50|0.00"),
                                  QStringLiteral("支付办公费|1001|0.00|250.50")}));

  // The saved rows stay on view, closed, until another business is picked.
  EXPECT_EQ(Shown(window), (QStringList{QStringLiteral("支付|水电费|费用|250.50"), QStringLiteral("以|现金|付款|")}));
  // An empty Mode means that no business is being entered. Together with the disabled controls it
  // keeps the same rows from being saved a second time.
  EXPECT_EQ(window->Mode(), QString());
  for (const char* control : {"fpSpread1", "DTPickerEnterDate", "cmdSave", "cmdInsertRow", "cmdDeleteRow"}) {
    EXPECT_FALSE(Child<QWidget>(window, control)->isEnabled()) << control;
  }
  prompter.Clear();
  // F3 still reaches the window while cmdSave is disabled, so the key needs its own answer when no
  // business is picked.
  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择业务。")});

  // A new window proposes the date of the newest record.
  ModWindows::Unload(window);
  QApplication::processEvents();
  window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Child<QDateEdit>(window, "DTPickerEnterDate")->date(), QDate(2009, 1, 20));
}

TEST_F(InputServiceWindow, ARefusedSaveKeepsEverythingTyped) {
  frmInputService* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* what;
    int label;
    const char* business;
    const char* account;  // picked in row 1; nullptr: none
    const char* amount1;  // typed; nullptr: none
    const char* amount2;
    QDate date;
    const char* message;
    int row;  // the cell made current, 0: not tested
    int col;
  };
  // The books stand in January 2009 although today is 2009-03-31, so the period limit does not
  // follow the clock. The two dates lie just outside the allowed range: 2009-02-01 is the first
  // day after the period and 2008-12-31 the last day of the year before. 计提工资 has both amounts
  // typed and no balancing row to absorb a difference, so one cent (5000 against 4999.99) is
  // enough to refuse it.
  const Case cases[] = {
      {"no account", 1, "支付办公费", nullptr, "80", nullptr, QDate(2009, 1, 5), "请输入项目。", 1, kAccount},
      {"no amount", 1, "支付办公费", "差旅费", nullptr, nullptr, QDate(2009, 1, 5), "请输入金额。", 1, kAmount},
      {"an account kept by department", 1, "支付办公费", "办公费", "80", nullptr, QDate(2009, 1, 5),
       "当前科目有辅助核算，请到一般凭证输入中输入！", 1, kAccount},
      {"after the current period", 1, "支付办公费", "差旅费", "80", nullptr, QDate(2009, 2, 1), "不能输入1月以后的账目。",
       0, 0},
      {"an earlier year", 1, "支付办公费", "差旅费", "80", nullptr, QDate(2008, 12, 31), "只能输入当前会计年度的日期。", 0,
       0},
      {"typed sides differ", 2, "计提工资", nullptr, "5000", "4999.99", QDate(2009, 1, 5), "借贷金额不相等，请核对。", 0,
       0},
  };
  for (const Case& c : cases) {
    // Choosing a business again, even the same one, starts with fresh rows. The second case
    // depends on it: if the 80 typed in the first case survived, the amount would not be missing.
    ChooseBusiness(window, c.label, QString::fromUtf8(c.business));
    if (c.account) PickAccount(window, 1, QString::fromUtf8(c.account));
    if (c.amount1) TypeAmount(window, 1, QString::fromLatin1(c.amount1));
    if (c.amount2) TypeAmount(window, 2, QString::fromLatin1(c.amount2));
    SetDate(window, c.date);
    // Leaving the cell or date being edited settles its value before the snapshot. Otherwise the
    // click on 保存 could change the rows by itself and the comparison would fail for the wrong
    // reason.
    window->Grid()->setFocus();
    QApplication::processEvents();
    const QStringList before = Shown(window);
    prompter.Clear();
    Child<QPushButton>(window, "cmdSave")->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
    EXPECT_EQ(Shown(window), before) << c.what;
    EXPECT_EQ(window->Mode(), QStringLiteral("AddNew")) << c.what;
    EXPECT_EQ(Child<QDateEdit>(window, "DTPickerEnterDate")->date(), c.date) << c.what;
    EXPECT_TRUE(Child<QPushButton>(window, "cmdSave")->isEnabled()) << c.what;
    // Only refusals that concern one cell move the cursor to it. Date and balance refusals have
    // row 0 and leave the cursor unchecked.
    if (c.row > 0) {
      EXPECT_EQ(window->Grid()->CurrentRow(), c.row) << c.what;
      EXPECT_EQ(window->Grid()->CurrentColumn(), c.col) << c.what;
    }
  }
  EXPECT_EQ(Journal(), QStringList{});
  EXPECT_EQ(Books(), QStringList{});

  // The last case mended: the same input saves.
  TypeAmount(window, 2, QStringLiteral("5000"));
  prompter.Clear();
  Key(Qt::Key_F3);
  // Number 1 shows that the six refused saves left no gap in the numbering.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务（流水账号：1）新建保存成功。")});
  // mid(1) skips the voucher's header line and leaves only its entries.
  EXPECT_EQ(Books().mid(1), (QStringList{QStringLiteral("计提工资|550201|5000.00|0.00"),
                                         QStringLiteral("计提工资|2151|0.00|5000.00")}));
}

// F9 puts a row below the current one, repeating its texts but leaving account and amount blank,
// and makes it current. Two presses from row 1 therefore end on row 3. F10 takes away the current
// row only if it was added this way.
TEST_F(InputServiceWindow, RowsAddedWithF9AreTheOnlyOnesF10Removes) {
  frmInputService* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  ChooseBusiness(window, 1, QStringLiteral("支付办公费"));
  SpreadGrid* grid = window->Grid();

  // On the balancing row F9 adds nothing; on a business row F10 removes nothing.
  grid->setFocus();
  grid->SetCurrentCell(2, kAccount);
  Key(Qt::Key_F9);
  EXPECT_EQ(grid->Model().RowCount(), 2);
  grid->SetCurrentCell(1, kAccount);
  Key(Qt::Key_F10);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("固定业务说明行不能删除。")});
  EXPECT_EQ(grid->Model().RowCount(), 2);

  PickAccount(window, 1, QStringLiteral("水电费"));
  TypeAmount(window, 1, QStringLiteral("100"));
  grid->setFocus();
  grid->SetCurrentCell(1, kAccount);
  Key(Qt::Key_F9);
  Key(Qt::Key_F9);
  ASSERT_EQ(grid->Model().RowCount(), 4);
  EXPECT_EQ(Shown(window), (QStringList{QStringLiteral("支付|水电费|费用|100.00"), QStringLiteral("支付||费用|"),
                                        QStringLiteral("支付||费用|"), QStringLiteral("以|现金|付款|")}));
  // The second row was added below the first added one.
  EXPECT_EQ(grid->CurrentRow(), 3);
  Key(Qt::Key_F10);
  ASSERT_EQ(grid->Model().RowCount(), 3);

  // Row 2 is the added row that is left, since F10 removed the one at row 3 and the balancing row
  // moved up into its place.
  PickAccount(window, 2, QStringLiteral("差旅费"));
  TypeAmount(window, 2, QStringLiteral("20.25"));
  SetDate(window, QDate(2009, 1, 8));
  prompter.Clear();
  Child<QPushButton>(window, "cmdSave")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务（流水账号：1）新建保存成功。")});
  // The balancing line covers both typed rows: 100.00 + 20.25 = 120.25. The added row keeps 5502
  // as its definition account like the row it came from, and the Allow at its end is what tells it
  // from the business's own rows.
  EXPECT_EQ(Journal().mid(1), (QStringList{QStringLiteral("1|550207|5502|1|1|100.00|0.00|"),
                                           QStringLiteral("1|550205|5502|1|1|20.25|0.00|Allow"),
                                           QStringLiteral("1|1001|1001|2|2|0.00|120.25|")}));
}

TEST_F(StoredRecordWindow, AChangedAmountIsSavedAndTheWindowCloses) {
  frmInputService* window = OpenStored(1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Mode(), QStringLiteral("Update"));
  EXPECT_EQ(window->MasterId(), 1);
  EXPECT_EQ(Child<QLabel>(window, "LabelMode")->text(), QStringLiteral("[修改]"));
  EXPECT_EQ(Child<QLabel>(window, "LabelServiceName")->text(), QStringLiteral("收回货款"));
  EXPECT_EQ(Child<QDateEdit>(window, "DTPickerEnterDate")->date(), QDate(2009, 1, 12));
  // In this business the balancing row comes first and lies on the debit side, so the typed amount
  // is in row 2. Its stored 800.00 is not shown: a reopened record leaves the balancing amount
  // blank, as a new one does.
  EXPECT_EQ(Shown(window), (QStringList{QStringLiteral("存入|银行存款||"), QStringLiteral("收回|应收账款|欠款|800.00")}));
  for (const char* button : {"cmdDelete", "cmdInsertRow", "cmdDeleteRow", "cmdSave"}) {
    EXPECT_TRUE(Child<QPushButton>(window, button)->isEnabled()) << button;
  }
  // A stored line is the business's own.
  window->Grid()->setFocus();
  window->Grid()->SetCurrentCell(2, kAmount);
  Key(Qt::Key_F10);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("固定业务说明行不能删除。")});

  TypeAmount(window, 2, QStringLiteral("650"));
  SetDate(window, QDate(2009, 1, 14));
  prompter.Clear();
  Key(Qt::Key_F3);
  // After a changed record is saved the window closes itself, unlike after a new one. The events
  // have to run before FindLoaded is asked, and window must not be used from here on.
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务（流水账号：1）修改保存成功。")});
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInputService")), nullptr);
  // The change replaces the record under its number instead of adding another. The typed 650 lands
  // on the credit of 1131, and the debit of 1002 is worked out again to match.
  EXPECT_EQ(Journal(), (QStringList{QStringLiteral("1|1|2009-01-14|收回货款"),
                                    QStringLiteral("1|1002|1002|1|2|650.00|0.00|"),
                                    QStringLiteral("1|1131|1131|2|1|0.00|650.00|")}));
  EXPECT_EQ(Books(), (QStringList{QStringLiteral("4 1|2009-01-14|业务自动生成|1"), QStringLiteral("收回货款|1002|650.00|0.00"),
                                  QStringLiteral("收回货款|1131|0.00|650.00")}));
}

TEST_F(StoredRecordWindow, F4AsksThenDeletesTheRecordAndItsVoucher) {
  frmInputService* window = OpenStored(1);
  ASSERT_NE(window, nullptr);
  // The answer is set before the key because the question is put and answered while F4 is being
  // handled.
  prompter.Answer(Msg::Cancel);
  window->Grid()->setFocus();
  Key(Qt::Key_F4);
  // This has to be an ASSERT, since the next line reads the first message and would run past the
  // end of an empty list.
  ASSERT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务流水账号：1\n业务删除后将无法恢复，确定删除么？")});
  EXPECT_EQ(prompter.Messages()[0].buttons, Msg::OKCancel);
  // One record line and two account lines make three: Cancel has removed nothing.
  EXPECT_EQ(Journal().size(), 3);

  prompter.Clear();
  prompter.Answer(Msg::OK);
  Key(Qt::Key_F4);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("业务流水账号：1\n业务删除后将无法恢复，确定删除么？"),
                                           QStringLiteral("删除成功。")}));
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInputService")), nullptr);
  EXPECT_EQ(Journal(), QStringList{});
  EXPECT_EQ(Books(), QStringList{});
}

TEST_F(StoredRecordWindow, APickedBusinessDropsTheRecordAndF4DoesNothing) {
  frmInputService* window = OpenStored(1);
  ASSERT_NE(window, nullptr);
  ChooseBusiness(window, 1, QStringLiteral("支付办公费"));
  EXPECT_EQ(window->Mode(), QStringLiteral("AddNew"));
  // The window lets go of record 1 without deleting it. With MasterId 0 and Mode AddNew, neither
  // F4 nor a later save can reach the record that is no longer on view.
  EXPECT_EQ(window->MasterId(), 0);
  EXPECT_EQ(Child<QLabel>(window, "LabelMode")->text(), QStringLiteral("[新建]"));
  EXPECT_FALSE(Child<QPushButton>(window, "cmdDelete")->isEnabled());
  window->Grid()->setFocus();
  Key(Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{});
  EXPECT_EQ(Journal().size(), 3);
}

TEST_F(StoredRecordWindow, AReviewedVoucherIsNotChangedAndTheInputStays) {
  // The voucher is marked before the window opens. Opening still gives Update mode and an editable
  // grid, and the refusal comes only at the save.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Checked = '张三'"));
  frmInputService* window = OpenStored(1);
  ASSERT_NE(window, nullptr);
  TypeAmount(window, 2, QStringLiteral("650"));
  Key(Qt::Key_F3);
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(prompter.Texts()[0], QStringLiteral("该凭证已审核或已记账，不能修改。"));
  EXPECT_EQ(window->Mode(), QStringLiteral("Update"));
  // Screen and store differ on purpose here: the typed 650.00 stays in the grid while the voucher
  // keeps its 800.00.
  EXPECT_EQ(Cell(window, 2, kAmount), QStringLiteral("650.00"));
  EXPECT_EQ(Books().mid(1), (QStringList{QStringLiteral("收回货款|1002|800.00|0.00"),
                                         QStringLiteral("收回货款|1131|0.00|800.00")}));
}

TEST_F(InputServiceWindow, ABusinessWithTwoBalancingRowsIsRefusedAndThePickedOneStays) {
  // Row takes account, side and display. 5502 and 1001 both have display 2, so two amounts would
  // have to be worked out from one typed amount, which has no single answer. The definition editor
  // refuses to save such a definition, so it is put into the store directly.
  AddBusiness(QStringLiteral("0004"), QStringLiteral("导入的业务"), 2,
              {Row("5502", 1, 2, "", ""), Row("1001", 2, 2, "", ""), Row("1002", 2, 1, "", "")});
  frmInputService* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  ChooseBusiness(window, 1, QStringLiteral("支付办公费"));
  TypeAmount(window, 1, QStringLiteral("42"));
  // Focus leaves the amount cell so that the 42 is taken into the row before the snapshot.
  window->Grid()->setFocus();
  const QStringList before = Shown(window);
  prompter.Clear();
  ChooseBusiness(window, 1, QStringLiteral("导入的业务"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("只能设置一条记录的显示金额为“否”。")});
  EXPECT_EQ(Child<QLabel>(window, "LabelServiceName")->text(), QStringLiteral("支付办公费"));
  EXPECT_EQ(Shown(window), before);
}

TEST_F(InputServiceWindow, TheDefinitionButtonOpensTheListModally) {
  frmInputService* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  QString seen;
  // The handler is set before the click because a modal window holds the click until it is closed.
  // Without the close inside it, the lines after the click would not be reached.
  WhenModal([&seen](QWidget* modal) {
    seen = modal->objectName();
    modal->close();
  });
  Child<QPushButton>(window, "cmdServiceInfo")->click();
  EXPECT_EQ(seen, QStringLiteral("frmServiceInfo"));
  EXPECT_FALSE(ModWindows::FindLoaded(QStringLiteral("frmServiceInfo")));
}

}  // namespace
