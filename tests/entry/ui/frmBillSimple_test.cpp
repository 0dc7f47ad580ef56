// 简易输入 from the menu: a template picked in the tree saved as a voucher with F3, the list line
// and the open voucher window's next proposal; refusals that keep everything; the picked accounts
// kept across window switches; a line with details through "..."; the tree refreshed by name; the
// boxes' keys; and the adding machine's result reaching only the window that opened it.

#include <QCalendarWidget>
#include <QMetaObject>

#include "widgets/ui/CalculatorLink.h"
#include "SimpleEntryWindowFixture.h"

namespace {

// Drives the simple entry window through its own widgets and checks the outcome in the prompter's
// messages, the boxes and list on screen, and the rows read back from the database. A test opens
// the window, chooses a node in the tree, which fills the explanation and both account boxes, then
// types an amount and saves with F3. Steps for a modal dialog are queued before the click that
// opens it. Templates added directly to the store must be there before the window opens, or wait
// for RefreshData. A second fixture covers the calculator, whose factory is registered by name and
// has to be removed again.
class SimpleEntryWindow : public SimpleEntryWindowFixture {
 protected:
  // The debit "..." pressed and department 01 typed into the line-detail dialog; whether the
  // dialog came.
  bool TypeDebitDepartment(frmBillSimple* window) {
    // Stays false if no dialog comes or one of another name does, so callers can tell a missing
    // dialog from a filled one.
    bool opened = false;
    // Queued before the click below, because a click that opens a modal dialog does not return
    // until that dialog closes.
    WhenModal([&opened](QWidget* dialog) {
      opened = dialog->objectName() == QLatin1String("frmAssistantCheck");
      auto* department = dialog->findChild<QLineEdit*>(QStringLiteral("txtDepartmentID"));
      // A failed ASSERT inside the lambda leaves the lambda alone; the test itself runs on, which
      // is why callers also check the returned flag.
      ASSERT_NE(department, nullptr);
      department->setFocus();
      QTest::keyClicks(department, QStringLiteral("01"));
      dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    Child<QPushButton>(window, "cmdFZHSDebit")->click();
    return opened;
  }
};

// Follows one save into every place it shows: the message, the window's list, the two stored
// lines, the id proposed in an open voucher window and the refresh mark on a query list. Both
// other windows are opened first, so that they are there to be told.
TEST_F(SimpleEntryWindow, APickedTemplateIsSavedWithF3AndListed) {
  // A voucher window that proposes the id the save will take, and a query list to re-run.
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  // The proposal has to be 1 here, so that the 2 read after the save shows the voucher window was
  // moved on by it.
  ASSERT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QStringLiteral("1"));
  QWidget* query = ModWindows::Create(QStringLiteral("frmBillCheck"), main);
  ASSERT_NE(query, nullptr);
  // Cleared by hand, so a true value after the save comes from the save and not from the query
  // list's own start.
  query->setProperty("IsRefresh", false);

  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ModWindows::IsChild(window));
  EXPECT_TRUE(ModWindows::FrameOf(window)->isMaximized());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("简易输入"));
  // With no template chosen the heading is this prompt and the details button is hidden; choosing
  // 提现 below changes both.
  EXPECT_EQ(Child<QLabel>(window, "LabelService")->text(), QStringLiteral("选择业务"));
  EXPECT_FALSE(Child<QPushButton>(window, "cmdFZHSDebit")->isVisible());
  EXPECT_EQ(Child<QDateEdit>(window, "DTPickerEnterDate")->date(), QDate(2009, 1, 31));
  auto* tree = Child<QTreeWidget>(window, "TreeViewService");
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  // Type and template text are joined to check two levels at once: the second type 付 followed by
  // its second template 付办公费 reads 付付办公费.
  EXPECT_EQ(tree->topLevelItem(1)->text(0) + tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("付付办公费"));

  ClickNode(window, QStringLiteral("提现"));
  EXPECT_EQ(Child<QLabel>(window, "LabelService")->text(), QStringLiteral("提现"));
  EXPECT_EQ(Box(window, "txtExp"), QStringLiteral("提现"));
  EXPECT_EQ(Codes(window, "cmbDebitAccount"), QStringList{QStringLiteral("1001")});
  EXPECT_EQ(Child<QComboBox>(window, "cmbCreditAccount")->currentText(), QStringLiteral("1002 - 银行存款 "));
  EXPECT_TRUE(Child<QPushButton>(window, "cmdFZHSDebit")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(window, "cmdAddCreditAccount")->isVisible());

  TypeInto(Child<QLineEdit>(window, "txtAmount"), QStringLiteral("2345.6"));
  // Thousands are grouped while typing but decimals stay as typed, so 2345.6 shows as 2,345.6. The
  // list line written by the save pads it to 2,345.60.
  EXPECT_EQ(Box(window, "txtAmount"), QStringLiteral("2,345.6"));
  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(ListLines(window), QStringList{QStringLiteral("业务：提现    金额：2,345.60")});
  EXPECT_EQ(Child<QListWidget>(window, "List1")->currentRow(), 0);
  // One debit and one credit of the same amount. The last field holds the department, empty here
  // because neither line was given one.
  EXPECT_EQ(StoredLines(), (QStringList{QStringLiteral("2 1|提现|1001|2345.60|0.00|"),
                                        QStringLiteral("2 1|提现|1002|0.00|2345.60|")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_EnterDate || ' ' || VCH_Enter || ' ' || VCH_Status FROM TBL_BillMaster")),
            QStringLiteral("2009-01-31 主管 0"));
  // Ready for the next one: amount and attachments empty, template, explanation and accounts kept.
  EXPECT_EQ(Box(window, "txtAmount"), QString());
  EXPECT_EQ(Box(window, "txtAttachment"), QString());
  EXPECT_EQ(Box(window, "txtExp"), QStringLiteral("提现"));
  EXPECT_EQ(Picked(window, "cmbCreditAccount"), QStringLiteral("1002"));
  EXPECT_EQ(FocusedWidget(), tree);
  EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QStringLiteral("2"));
  EXPECT_TRUE(query->property("IsRefresh").toBool());

  // The next press without an amount is refused.
  prompter.Clear();
  // The template and accounts are still chosen after the save, so the emptied amount is what stops
  // a second press from storing the same voucher twice.
  Child<QPushButton>(window, "cmdSave")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入金额。")});
  EXPECT_EQ(FocusedWidget(), Child<QLineEdit>(window, "txtAmount"));
}

// Each row breaks one rule and must leave the boxes, the list and the database as they were. One
// window serves all rows, so a row starts from what the row before it left.
TEST_F(SimpleEntryWindow, ARefusedSaveKeepsEverything) {
  // Stored before the window opens, since an open window does not see a template put straight into
  // the store until its tree is reloaded.
  TemplateSamples::AddSimple(QStringLiteral("同科目"), kPayment, QStringLiteral("1001"), QStringLiteral("1001"));
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* what;
    const char* node;    // nullptr: no template chosen
    const char* amount;
    QDate date;
    const char* message;
    const char* focus;   // where the cursor waits; nullptr: not moved
  };
  // The row without a template must come first: once a later row has clicked a node, a template
  // stays chosen. 5 March 2009 is a date the calendar accepts, as a later test shows, yet saving
  // refuses it because the current period is January.
  const Case cases[] = {
      {"no template", nullptr, "100", QDate(2009, 1, 31), "请选择业务。", nullptr},
      {"zero amount", "提现", "0", QDate(2009, 1, 31), "请输入金额。", "txtAmount"},
      {"an open period that is not the current one", "提现", "100", QDate(2009, 3, 5), "输入的日期不在当前期间",
       "DTPickerEnterDate"},
      {"the same account on both sides", "同科目", "100", QDate(2009, 1, 31), "科目代码重复，请重新输入。", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.node) ClickNode(window, Text(c.node));
    Child<QLineEdit>(window, "txtAmount")->setText(QString::fromLatin1(c.amount));
    // A successful save empties this box, so finding the 2 again shows that the refusal did not
    // reset the form.
    Child<QLineEdit>(window, "txtAttachment")->setText(QStringLiteral("2"));
    Child<QDateEdit>(window, "DTPickerEnterDate")->setDate(c.date);
    const QString explanation = Box(window, "txtExp");
    const QString debit = Picked(window, "cmbDebitAccount");
    // Focus is put on the tree first, so a cursor found in the amount or date box afterwards was
    // moved there by the refusal.
    Child<QTreeWidget>(window, "TreeViewService")->setFocus();
    prompter.Clear();
    Key(Qt::Key_F3);
    EXPECT_EQ(prompter.Texts(), QStringList{Text(c.message)});
    if (c.focus) {
      QWidget* focused = FocusedWidget();
      QWidget* expected = Child<QWidget>(window, c.focus);
      // A compound widget such as the date box may hold the focus in a child, so the box itself
      // and anything inside it both count.
      EXPECT_TRUE(focused == expected || expected->isAncestorOf(focused));
    }
    EXPECT_EQ(Box(window, "txtAttachment"), QStringLiteral("2"));
    EXPECT_EQ(Box(window, "txtExp"), explanation);
    EXPECT_EQ(Picked(window, "cmbDebitAccount"), debit);
    EXPECT_TRUE(ListLines(window).isEmpty());
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
  }
}

// Coming back to the window reloads the account lists, and the picked code must be found again in
// the new list. A code that has gone falls back to the first entry without a message.
TEST_F(SimpleEntryWindow, PickedAccountsOutlastASwitchToAnotherWindow) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("付办公费"));
  EXPECT_EQ(Codes(window, "cmbDebitAccount"),
            (QStringList{QStringLiteral("550201"), QStringLiteral("550202"), QStringLiteral("550203"),
                         QStringLiteral("550204"), QStringLiteral("550205"), QStringLiteral("550206"),
                         QStringLiteral("550207"), QStringLiteral("550208")}));
  EXPECT_EQ(Picked(window, "cmbDebitAccount"), QStringLiteral("550201"));
  // 550205 is neither the first nor the last of the eight codes, so finding it again after the
  // switch cannot be a default selection.
  Pick(window, "cmbDebitAccount", QStringLiteral("550205"));
  EXPECT_EQ(Child<QComboBox>(window, "cmbDebitAccount")->toolTip(), QStringLiteral("550205 - 管理费用 - 差旅费 "));

  ASSERT_NE(OpenFromMenu(), nullptr);
  // The same pointer is expected: opening from the menu again brings the loaded window forward
  // instead of creating another.
  ASSERT_EQ(OpenSimple(), window);
  EXPECT_EQ(Picked(window, "cmbDebitAccount"), QStringLiteral("550205"));
  EXPECT_EQ(Picked(window, "cmbCreditAccount"), QStringLiteral("1001"));

  // An account that is no longer offered gives way to the first that is; new leaves are offered.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD) VALUES ('55020501', '市内', 1)"));
  ASSERT_NE(OpenFromMenu(), nullptr);
  ASSERT_EQ(OpenSimple(), window);
  // The new 55020501 lies below 550205, which is then no longer a leaf. The list offers the new
  // code, and the selection moves from 550205 to 550201.
  EXPECT_TRUE(Codes(window, "cmbDebitAccount").contains(QStringLiteral("55020501")));
  EXPECT_EQ(Picked(window, "cmbDebitAccount"), QStringLiteral("550201"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

// 550204 is kept by department. The first F3 is refused and puts the cursor on the button that
// opens the details dialog; after the department is typed there, the same key saves.
TEST_F(SimpleEntryWindow, ALineWithDetailsGoesThroughTheDialog) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("付办公费"));
  Pick(window, "cmbDebitAccount", QStringLiteral("550204"));
  // The form's first line takes the code as soon as the account is picked, before any save; this
  // is how it knows that details are due.
  EXPECT_EQ(window->Form().lines[0].accountCode, QStringLiteral("550204"));
  TypeInto(Child<QLineEdit>(window, "txtAmount"), QStringLiteral("300"));

  // Saved before "...": the line has no details yet.
  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入辅助核算。")});
  EXPECT_EQ(FocusedWidget(), Child<QPushButton>(window, "cmdFZHSDebit"));

  EXPECT_TRUE(TypeDebitDepartment(window));
  EXPECT_EQ(window->Form().lines[0].departmentId, QStringLiteral("01"));
  EXPECT_EQ(Box(window, "txtAmount"), QStringLiteral("300.00"));

  prompter.Clear();
  Key(Qt::Key_F3);
  // The count is asserted before the first message is indexed, and Messages is used instead of
  // Texts because the icon is checked as well.
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("保存成功。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  // The department appears on the debit line alone; 1001 on the credit side has an empty last
  // field.
  EXPECT_EQ(StoredLines(), (QStringList{QStringLiteral("2 1|付办公费|550204|300.00|0.00|01"),
                                        QStringLiteral("2 1|付办公费|1001|0.00|300.00|")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Business")), QStringLiteral("2"));
  EXPECT_EQ(ListLines(window), QStringList{QStringLiteral("业务：付办公费    金额：300.00")});
  // Marked again for the next voucher: the account still needs its details.
  EXPECT_EQ(window->Form().lines[0].accountCode, QStringLiteral("550204"));
  EXPECT_TRUE(window->Form().lines[0].departmentId.isEmpty());
}

TEST_F(SimpleEntryWindow, DetailsTypedForOneAccountAreAskedAgainForTheNextAndTheExplanationIsTheLatest) {
  // Makes 550205 ask for a department as 550204 does. Without this the switch between them would
  // need no details, and a stale department could go unnoticed.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0100' WHERE ACC_Code = '550205'"));
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("付办公费"));
  Pick(window, "cmbDebitAccount", QStringLiteral("550204"));
  TypeInto(Child<QLineEdit>(window, "txtAmount"), QStringLiteral("300"));

  ASSERT_TRUE(TypeDebitDepartment(window));
  ASSERT_EQ(window->Form().lines[0].departmentId, QStringLiteral("01"));

  // Another account kept by department: the department typed for 550204 is not its.
  Pick(window, "cmbDebitAccount", QStringLiteral("550205"));
  EXPECT_EQ(window->Form().lines[0].accountCode, QStringLiteral("550205"));
  EXPECT_TRUE(window->Form().lines[0].departmentId.isEmpty());
  prompter.Clear();
  Key(Qt::Key_F3);
  // The refusal names the account and the missing department, which shows that the check ran
  // against 550205 and not the account filled in earlier.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目差旅费按部门核算，请输入辅助核算的部门代码。")});
  EXPECT_EQ(FocusedWidget(), Child<QPushButton>(window, "cmdFZHSDebit"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
  EXPECT_EQ(Box(window, "txtAmount"), QStringLiteral("300.00"));

  ASSERT_TRUE(TypeDebitDepartment(window));
  // The explanation corrected after the details were typed.
  Child<QLineEdit>(window, "txtExp")->setText(QStringLiteral("付差旅费"));
  prompter.Clear();
  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(StoredLines(), (QStringList{QStringLiteral("2 1|付差旅费|550205|300.00|0.00|01"),
                                        QStringLiteral("2 1|付差旅费|1001|0.00|300.00|")}));
  // The rows in TBL_Business are checked too, because they carry their own copy of the explanation
  // beside the voucher lines.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_AccountCode || ' ' || DTL_Explanation, ',') FROM "
                                 "TBL_Business")),
            QStringLiteral("550205 付差旅费,1001 付差旅费"));
}

// Reloading the tree and choosing a node are separate: the reload adds the template under its type
// and leaves heading and accounts alone, while clicking a type clears them.
TEST_F(SimpleEntryWindow, RefreshDataShowsANewTemplateAndKeepsTheFields) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("提现"));
  TemplateSamples::AddSimple(QStringLiteral("收回押金"), kReceipt, QStringLiteral("1001"), QStringLiteral("1002"));
  EXPECT_EQ(Node(window, QStringLiteral("收回押金")), nullptr);
  // Called by name through Qt's meta-object system, so RefreshData must stay invokable;
  // invokeMethod returns false if no such method is found, and the assertion stops the test.
  ASSERT_TRUE(QMetaObject::invokeMethod(window, "RefreshData"));
  QTreeWidgetItem* added = Node(window, QStringLiteral("收回押金"));
  ASSERT_NE(added, nullptr);
  ASSERT_NE(added->parent(), nullptr);
  EXPECT_EQ(added->parent()->text(0), QStringLiteral("收"));
  EXPECT_EQ(Child<QLabel>(window, "LabelService")->text(), QStringLiteral("提现"));
  EXPECT_EQ(Picked(window, "cmbCreditAccount"), QStringLiteral("1002"));

  // Choosing a type returns to no template; amount and attachments start again.
  Child<QLineEdit>(window, "txtAmount")->setText(QStringLiteral("5.00"));
  ClickNode(window, QStringLiteral("转"));
  EXPECT_EQ(Child<QLabel>(window, "LabelService")->text(), QStringLiteral("选择业务"));
  // The three boxes are joined with bars and compared at once: explanation empty, amount 0.00,
  // attachments 0. After a save, by contrast, amount and attachments are left empty.
  EXPECT_EQ(Box(window, "txtExp") + u'|' + Box(window, "txtAmount") + u'|' + Box(window, "txtAttachment"),
            QStringLiteral("|0.00|0"));
  EXPECT_EQ(Child<QComboBox>(window, "cmbDebitAccount")->count(), 0);
  EXPECT_FALSE(Child<QPushButton>(window, "cmdAddDebitAccount")->isVisible());
}

// The limits bind typing, not text set by the program: a template of forty characters is shown
// whole, while typed text stops at 30.
TEST_F(SimpleEntryWindow, TheBoxesTakeOnlyTheirKeys) {
  TemplateSamples::AddSimple(QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"),
                             kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  const QString forty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
  ClickNode(window, forty);
  // The whole content is shown although typing stops at 30 characters.
  EXPECT_EQ(Box(window, "txtExp"), forty);
  auto* exp = Child<QLineEdit>(window, "txtExp");
  exp->setFocus();
  exp->selectAll();
  // The hyphen, comma, apostrophe, point and semicolon are dropped. The five letters left give
  // room for 25 more characters in the next step.
  Type(QStringLiteral("a-b,c'd.e;"));
  EXPECT_EQ(exp->text(), QStringLiteral("abcde"));
  Type(QStringLiteral("房租房租房租房租房租房租房租房租房租房租房租房租房租"));
  EXPECT_EQ(exp->text().size(), 30);

  auto* amount = Child<QLineEdit>(window, "txtAmount");
  TypeInto(amount, QStringLiteral("1234567"));
  EXPECT_EQ(amount->text(), QStringLiteral("1,234,567"));
  amount->selectAll();
  // Twelve digits are typed and eleven stay: the final 2 is refused, and the commas do not use up
  // places.
  Type(QStringLiteral("123456789012"));
  EXPECT_EQ(amount->text(), QStringLiteral("12,345,678,901"));

  auto* attachment = Child<QLineEdit>(window, "txtAttachment");
  TypeInto(attachment, QString());
  attachment->selectAll();
  // The zeros before the 7, the x and the point leave nothing behind; 7, 1 and 2 fill the three
  // places, so the 3 is refused.
  Type(QStringLiteral("0x07.123"));
  EXPECT_EQ(attachment->text(), QStringLiteral("712"));
  Key(Qt::Key_Up);
  EXPECT_EQ(attachment->text(), QStringLiteral("713"));
  attachment->setText(QString());
  // An empty box counts as zero, and Down does not go below it. Up likewise stops at 999.
  Key(Qt::Key_Down);
  EXPECT_EQ(attachment->text(), QStringLiteral("0"));
  attachment->setText(QStringLiteral("999"));
  Key(Qt::Key_Up);
  EXPECT_EQ(attachment->text(), QStringLiteral("999"));

  // Enter moves on as Tab does; F12 closes the window.
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusedWidget(), Child<QPushButton>(window, "cmdSave"));
  QPointer<frmBillSimple> guard(window);
  Key(Qt::Key_F12);
  QApplication::processEvents();
  // An object released with deleteLater goes when its DeferredDelete event is delivered, which
  // processEvents need not do at this loop level; it is sent here so that the guard can become
  // null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmBillSimple")), nullptr);
}

TEST_F(SimpleEntryWindow, TheTreeChoosesByKeysAndTheCalendarAsksTheDateRule) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  auto* tree = Child<QTreeWidget>(window, "TreeViewService");
  QTreeWidgetItem* payments = Node(window, QStringLiteral("付"));
  ASSERT_NE(payments, nullptr);
  // Down moves into the children of an open node. Were 付 closed, the key would go to the next type
  // instead of to 提现.
  payments->setExpanded(true);
  tree->setFocus();
  tree->setCurrentItem(payments);
  // The tree taking a current node by itself chooses nothing: "付" would start the form afresh.
  Child<QLineEdit>(window, "txtAmount")->setText(QStringLiteral("5.00"));
  EXPECT_EQ(Box(window, "txtAmount"), QStringLiteral("5.00"));
  Key(Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(Child<QLabel>(window, "LabelService")->text(), QStringLiteral("提现"));
  EXPECT_EQ(Codes(window, "cmbCreditAccount"), QStringList{QStringLiteral("1002")});
  // Choosing a template keeps the amount, whereas choosing a type would have set it to 0.00.
  EXPECT_EQ(Box(window, "txtAmount"), QStringLiteral("5.00"));

  // Enter on a template takes it as the heading only, and moves on.
  Child<QLineEdit>(window, "txtExp")->setText(QStringLiteral("另写的摘要"));
  tree->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(Box(window, "txtExp"), QStringLiteral("另写的摘要"));
  auto* picker = Child<QDateEdit>(window, "DTPickerEnterDate");
  EXPECT_TRUE(picker->isAncestorOf(FocusedWidget()) || FocusedWidget() == picker);

  // Closing the calendar on a day: a day the rule takes moves on to the amount, another stays.
  const struct {
    QDate day;
    const char* message;  // nullptr: none
    const char* focus;
  } days[] = {{QDate(2009, 3, 5), nullptr, "txtAmount"},
              {QDate(2010, 1, 5), "只能输入当前会计年度的日期。", "DTPickerEnterDate"}};
  for (const auto& day : days) {
    prompter.Clear();
    picker->setFocus();
    picker->setDate(day.day);
    // The signal is emitted directly, without opening the popup, so the date has to be set
    // separately beforehand.
    Q_EMIT picker->calendarWidget()->clicked(day.day);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), day.message ? QStringList{Text(day.message)} : QStringList{});
    QWidget* expected = Child<QWidget>(window, day.focus);
    EXPECT_TRUE(FocusedWidget() == expected || expected->isAncestorOf(FocusedWidget())) << day.focus;
  }
}

TEST_F(SimpleEntryWindow, AnAccountDialogLeftUnsavedSelectsTheListsLastEntry) {
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  ClickNode(window, QStringLiteral("付办公费"));
  QString caption;
  WhenModal([&](QWidget* dialog) {
    caption = dialog->windowTitle();
    static_cast<QDialog*>(dialog)->reject();
  });
  Child<QPushButton>(window, "cmdAddDebitAccount")->click();
  EXPECT_EQ(caption, QStringLiteral("新增会计科目"));
  // The selection was on 550201, the first entry. Leaving the dialog unsaved still moves it to
  // 550208, and the count of eight shows that no account was added.
  EXPECT_EQ(Picked(window, "cmbDebitAccount"), QStringLiteral("550208"));
  EXPECT_EQ(Codes(window, "cmbDebitAccount").size(), 8);
}

class SimpleEntryCalculator : public SimpleEntryWindowFixture {
 protected:
  // The factory is registered under a name outside the window and would outlast this test, so
  // later tests could find a calculator they did not ask for.
  void TearDown() override {
    ModWindows::RemoveFactory(QString::fromLatin1(CalculatorLink::kForm));
    SimpleEntryWindowFixture::TearDown();
  }
};

TEST_F(SimpleEntryCalculator, TheResultReachesOnlyTheWindowThatOpenedIt) {
  // Starts with no calculator registered, so the button is seen disabled before it is seen
  // enabled.
  ModWindows::RemoveFactory(QString::fromLatin1(CalculatorLink::kForm));
  frmBillSimple* window = OpenSimple();
  ASSERT_NE(window, nullptr);
  auto* btnCal = Child<QPushButton>(window, "btnCal");
  EXPECT_FALSE(btnCal->isEnabled());

  ModWindows::RegisterFactory(QString::fromLatin1(CalculatorLink::kForm), [](QWidget* parent) {
    auto* calculator = new QWidget(parent);
    calculator->setObjectName(QString::fromLatin1(CalculatorLink::kForm));
    return calculator;
  });
  // Registering the factory does not change the open window; its activation handler is what looks
  // again and enables the button. It is called by name, without switching windows.
  ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnActivated"));
  ASSERT_TRUE(btnCal->isEnabled());
  ClickNode(window, QStringLiteral("提现"));
  btnCal->click();
  // A QPointer turns null when its widget is destroyed, so the checks below can tell whether the
  // calculator still exists.
  QPointer<QWidget> calculator = ModWindows::FindLoaded(QString::fromLatin1(CalculatorLink::kForm));
  ASSERT_FALSE(calculator.isNull());

  EXPECT_TRUE(CalculatorLink::HandBack(calculator, 2345.6, 3));
  EXPECT_EQ(Box(window, "txtAmount") + u'|' + Box(window, "txtAttachment"), QStringLiteral("2,345.60|3"));
  // One result fills both sides, the debit of the first line and the credit of the second, so the
  // voucher stays balanced.
  EXPECT_EQ(window->Form().lines[0].debit, QStringLiteral("2,345.60"));
  EXPECT_EQ(window->Form().lines[1].credit, QStringLiteral("2,345.60"));

  // Results the amount box cannot hold whole are refused and change nothing.
  for (const double value : {100000000000.0, -99999999999.99}) {
    prompter.Clear();
    EXPECT_FALSE(CalculatorLink::HandBack(calculator, value, 9)) << value;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能返回整数部分超过10位以上的数据")}) << value;
    EXPECT_EQ(Box(window, "txtAmount") + u'|' + Box(window, "txtAttachment"), QStringLiteral("2,345.60|3"));
  }
  prompter.Clear();
  // The largest amount the box takes, at eleven whole digits. The count of 1200 also passes,
  // although typing in the attachment box stops at three digits.
  EXPECT_TRUE(CalculatorLink::HandBack(calculator, 99999999999.99, 1200));
  EXPECT_EQ(Box(window, "txtAmount") + u'|' + Box(window, "txtAttachment"), QStringLiteral("99,999,999,999.99|1200"));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // Once the window is gone the calculator's results go nowhere.
  ASSERT_TRUE(ModWindows::Unload(window));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The calculator must outlive the window that opened it, or the next call would not test a
  // result with nowhere to go.
  ASSERT_FALSE(calculator.isNull());
  EXPECT_FALSE(CalculatorLink::HandBack(calculator, 10, 1));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  delete calculator.data();
}

}  // namespace
