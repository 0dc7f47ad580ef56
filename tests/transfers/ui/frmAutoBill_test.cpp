// 自动转账 from the menu: a scheme built in the editor with a formula line written in 公式定义,
// saved, generated and read back from the result box; the marks of the list, deleting, and what
// the user is told when a scheme cannot be generated or deleted.

#include "TransferFixture.h"
#include "data/Recordset.h"

namespace {

// Drives the automatic transfer list and its editor by clicks, typed text and keys, then compares
// what the windows show with what the database holds. Each test works on the list inside a
// callback given to OnList. A handler for a modal window is set with WhenModal before the click
// that opens it, because that click returns only once the modal has closed. Answers to message
// boxes are likewise queued in prompter beforehand, and prompter is cleared between steps so that
// each comparison sees the texts of one command.
class SchemeList : public TransferFixture {
 protected:
  static GridModel& Marks(frmAutoBill* list) { return list->Grid()->Model(); }
  // A click on a row's mark, as the user gives it.
  static void ClickMark(frmAutoBill* list, int row) { ClickCell(list->Grid(), row, frmAutoBill::kColMark); }
  // Data rows run from 1 to RowCount, so an empty list gives an empty result. A ticked row reads
  // "1" and an unticked one "0". Comparing the whole column also catches a mark changed on a
  // neighbouring row.
  static QStringList MarkColumn(frmAutoBill* list) {
    QStringList marks;
    for (int r = 1; r <= list->List().RowCount(); ++r) marks << list->List().RawText(r, frmAutoBill::kColMark);
    return marks;
  }
  static bool Enabled(QWidget* window, const char* name) { return Child<QWidget>(window, name)->isEnabled(); }
};

TEST_F(SchemeList, FromTheMenuASchemeIsBuiltSavedAndGenerated) {
  // Set in the innermost handler and checked after the editor has closed: a formula dialog that
  // never opened fails the test instead of silently skipping the checks made in it.
  bool formulaShown = false;
  OnList([&](frmAutoBill* list) {
    EXPECT_EQ(list->windowTitle(), QStringLiteral("自动转账"));
    EXPECT_EQ(list->List().RowCount(), 0);
    for (const char* off : {"cmdCreate", "cmdUpdate", "cmdDelete", "chkSelectAll", "chkAutoPostBill"}) {
      EXPECT_FALSE(Enabled(list, off)) << off;
    }
    // The box is ticked even while disabled. That default is what later gives the generated
    // voucher status 2.
    EXPECT_TRUE(Child<QCheckBox>(list, "chkAutoPostBill")->isChecked());

    WhenModal([&](QWidget* modal) {
      auto* editor = qobject_cast<frmAutoBillEdit*>(modal);
      ASSERT_NE(editor, nullptr) << modal->objectName().toStdString();
      // Type, Enter and Key name no widget, so the editor has to be the active window before
      // anything is typed.
      ASSERT_TRUE(AppWindows::WaitActive(editor));
      EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增自动转账"));
      Child<QLineEdit>(editor, "txtName")->setText(QStringLiteral("结转现金"));
      ChooseMonths(editor, {1, 2});
      Child<QComboBox>(editor, "cmbType")->setCurrentIndex(0);
      SpreadGrid* grid = editor->Grid();
      TypeInCell(grid, 1, SchemeChecks::Col::kExplanation, QStringLiteral("结转现金"));
      // No cell is named here: the code relies on the grid having moved on from the explanation to
      // the account, so these steps cannot be reordered.
      Type(QStringLiteral("1002"));
      Enter();
      Choose(grid, 1, SchemeChecks::Col::kMode, QStringLiteral("转入"));
      TypeInCell(grid, 2, SchemeChecks::Col::kExplanation, QStringLiteral("结转现金"));
      // The account is entered by name this time. The voucher read back at the end shows it as
      // code 1001.
      Type(QStringLiteral("现金"));
      Enter();
      Choose(grid, 2, SchemeChecks::Col::kSide, QStringLiteral("贷"));
      Choose(grid, 2, SchemeChecks::Col::kMode, QStringLiteral("按公式转出"));
      // "..." opens 公式定义 on 1001: the period's debit of 1001 is what goes out.
      WhenModal([&](QWidget* dialog) {
        formulaShown = dialog->objectName() == QLatin1String("FrmFormula");
        ASSERT_TRUE(formulaShown);
        AppWindows::Screenshot(dialog, QStringLiteral("FrmFormula"));
        Child<QLineEdit>(dialog, "TxtFromAccount")->setText(QStringLiteral("1001"));
        auto* kinds = Child<QTreeWidget>(dialog, "TVAmountKind");
        // value(0) gives a null pointer when no item matches, which the assertion below turns into
        // a readable failure.
        QTreeWidgetItem* debit = kinds->findItems(QStringLiteral("本期借方发生额"), Qt::MatchExactly).value(0);
        ASSERT_NE(debit, nullptr);
        kinds->setCurrentItem(debit);
        // setCurrentItem does not emit itemClicked, so the signal a real click would send is
        // emitted by hand.
        Q_EMIT kinds->itemClicked(debit, 0);
        Child<QPushButton>(dialog, "CmdWrite")->click();
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "TxtFormula")->toPlainText(), QStringLiteral("<1001.JF>"));
        AppWindows::Screenshot(dialog, QStringLiteral("FrmFormulaWritten"));
        Child<QPushButton>(dialog, "CmdOK")->click();
      });
      // The click returns after the dialog handler above has pressed CmdOK, so the formula cell
      // can be read on the next line.
      ClickCell(grid, 2, SchemeChecks::Col::kFormulaButton);
      EXPECT_EQ(editor->Sheet().Text(2, SchemeChecks::Col::kFormula), QStringLiteral("<1001.JF>"));
      AppWindows::Screenshot(editor, QStringLiteral("frmAutoBillEdit"));
      // The window manager gives the editor back the activation once 公式定义 has gone.
      editor->activateWindow();
      EXPECT_TRUE(AppWindows::WaitActive(editor));
      // F3 saves. The one text expected after the editor has closed is the message of a successful
      // save.
      Key(Qt::Key_F3);
      QApplication::processEvents();
      // A failed save leaves the editor open: the test goes on without it.
      if (editor->isVisible()) editor->reject();
    });
    Click(list, "cmdNew");
    EXPECT_TRUE(formulaShown);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
    prompter.Clear();

    // The editor's save refilled the list.
    ASSERT_EQ(list->List().RowCount(), 1);
    // The chosen months {1, 2} come back as the text "1,2", and entry 0 of the type box comes back
    // as 记账.
    EXPECT_EQ(list->List().Text(1, frmAutoBill::kColRanges), QStringLiteral("1,2"));
    EXPECT_EQ(list->List().Text(1, frmAutoBill::kColName), QStringLiteral("结转现金"));
    EXPECT_EQ(list->List().Text(1, frmAutoBill::kColType), QStringLiteral("记账"));
    // A row in the list is not enough to generate: the button waits for at least one mark.
    EXPECT_FALSE(Enabled(list, "cmdCreate"));
    ClickMark(list, 1);
    ASSERT_TRUE(Enabled(list, "cmdCreate"));
    AppWindows::Screenshot(list, QStringLiteral("frmAutoBill"));

    Click(list, "cmdCreate");
    // The scheme covers months 1 and 2, but one run generates for one period, here period 1, and
    // so gives one message.
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年1期自动结转[结转现金]生成成功。")});
    // The marks stay for another run.
    EXPECT_EQ(MarkColumn(list), QStringList{QStringLiteral("1")});
  });

  // The list started with no rows, so the scheme just saved is the only one and needs no WHERE.
  const QString scheme = Value(QStringLiteral("SELECT ABM_ID FROM TBL_AutoBillMaster"));
  const QString voucher = Value(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_AutoBillID = ?"), {scheme});
  ASSERT_FALSE(voucher.isEmpty());
  // Posted at once, as the box was ticked.
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_Status FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {voucher}),
            QStringLiteral("2"));
  QStringList lines;
  // Descending account codes put 1002 before 1001, a fixed order that the comparison below depends
  // on.
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount FROM TBL_BillDetail "
                     "WHERE DTL_MasterId = ? ORDER BY DTL_AccountCode DESC"),
      {voucher});
  ASSERT_TRUE(rs.has_value());
  for (int r = 0; r < rs->RecordCount(); ++r) {
    // Going through double drops trailing zeros, so an amount of 100.00 would compare as "100" as
    // well.
    lines << rs->Value(r, 0).ToString() + QLatin1Char('|') + rs->Value(r, 1).ToString() + QLatin1Char('|') +
                 QString::number(rs->Value(r, 2).ToDouble()) + QLatin1Char('|') + QString::number(rs->Value(r, 3).ToDouble());
  }
  // The period's debit of 1001 is 100. It goes out as a credit of 1001 and comes in as a debit of
  // 1002, so the voucher balances.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("结转现金|1002|100|0"), QStringLiteral("结转现金|1001|0|100")}));
}

TEST_F(SchemeList, MarksFollowTheUserAndDeletingAsksFirst) {
  StoreScheme(QStringLiteral("甲"));
  StoreScheme(QStringLiteral("乙"));
  OnList([&](frmAutoBill* list) {
    ASSERT_EQ(list->List().RowCount(), 2);
    auto* all = Child<QCheckBox>(list, "chkSelectAll");
    all->click();
    EXPECT_EQ(MarkColumn(list), (QStringList{"1", "1"}));
    EXPECT_TRUE(Enabled(list, "cmdCreate"));
    // One mark taken away: the box is unticked, the other mark stays.
    ClickMark(list, 1);
    EXPECT_EQ(MarkColumn(list), (QStringList{"0", "1"}));
    EXPECT_FALSE(all->isChecked());
    EXPECT_TRUE(Enabled(list, "cmdCreate"));
    // A click beside the mark changes no mark.
    ClickCell(list->Grid(), 2, frmAutoBill::kColName);
    EXPECT_EQ(MarkColumn(list), (QStringList{"0", "1"}));
    // The box is unticked at this point, so the first click marks both rows again and the second
    // clears both.
    all->click();
    all->click();
    EXPECT_EQ(MarkColumn(list), (QStringList{"0", "0"}));
    EXPECT_FALSE(Enabled(list, "cmdCreate"));

    // The mark is put on 乙 and the current cell on 甲. The question below names 甲, which shows that
    // deleting follows the current row and not the marks.
    ClickMark(list, 2);
    list->Grid()->SetCurrentCell(1, frmAutoBill::kColName);
    prompter.Answer(Msg::No);
    Key(Qt::Key_F9);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages().front().text, QStringLiteral("确定要删除自动转账凭证 [甲]？"));
    EXPECT_EQ(prompter.Messages().front().style, Msg::YesNo);
    EXPECT_EQ(MarkColumn(list), (QStringList{"0", "1"}));

    prompter.Clear();
    prompter.Answer(Msg::Yes);
    Click(list, "cmdDelete");
    // The question is the only text: a deletion that succeeds reports nothing more.
    EXPECT_EQ(prompter.Texts().size(), 1);
    ASSERT_EQ(list->List().RowCount(), 1);
    EXPECT_EQ(list->List().Text(1, frmAutoBill::kColName), QStringLiteral("乙"));
    // 乙 was marked before the deletion and is not afterwards, so the marks do not outlive it, and
    // generating is disabled again.
    EXPECT_EQ(MarkColumn(list), QStringList{"0"});
    EXPECT_FALSE(Enabled(list, "cmdCreate"));
  });
  // The two detail lines left are those of 乙; the lines of 甲 went with their scheme.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_AutoBillDetail")), QStringLiteral("2"));
}

TEST_F(SchemeList, FailuresAreTold) {
  const qint32 id = StoreScheme(QStringLiteral("甲"));
  // A line whose formula divides by nothing, and a scheme the database will not let go.
  Exec(QStringLiteral("UPDATE TBL_AutoBillDetail SET ABD_BaseStatment = '<550204.QM>/<1009.QM>' WHERE ABD_MasterId = ? "
                      "AND ABD_Kind = 4"),
       {id});
  // The trigger aborts each delete of a scheme row, so the failure comes from the database after
  // the user has already agreed.
  Exec(QStringLiteral("CREATE TRIGGER KeepSchemes BEFORE DELETE ON TBL_AutoBillMaster BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  OnList([&](frmAutoBill* list) {
    ClickMark(list, 1);
    Click(list, "cmdCreate");
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts().front().startsWith(QStringLiteral("自动结转[甲] 第2条分录发生错误:")))
        << prompter.Texts().front().toStdString();
    prompter.Clear();

    list->Grid()->SetCurrentCell(1, frmAutoBill::kColName);
    prompter.Answer(Msg::Yes);
    Click(list, "cmdDelete");
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定要删除自动转账凭证 [甲]？"),
                                             QStringLiteral("删除自动转账凭证 [甲] 失败。")}));
    EXPECT_EQ(list->List().RowCount(), 1);
  });
  // The failed run must leave no voucher behind. The condition counts generated vouchers only, so
  // others in the set do not matter.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_AutoBillID > 0")), QStringLiteral("0"));
}

TEST_F(SchemeList, ClosedYearRefusesAndTheEditorCanBeLeft) {
  // 返回 drops what was typed and leaves the list as it was.
  StoreScheme(QStringLiteral("甲"));
  OnList([&](frmAutoBill* list) {
    ClickMark(list, 1);
    WhenModal([](QWidget* modal) {
      Child<QLineEdit>(modal, "txtName")->setText(QStringLiteral("乙"));
      Child<QPushButton>(modal, "cmdExit")->click();
    });
    list->Grid()->SetCurrentCell(1, frmAutoBill::kColName);
    Click(list, "cmdUpdate");
    EXPECT_EQ(list->List().Text(1, frmAutoBill::kColName), QStringLiteral("甲"));
    // The mark survives too, so leaving the editor disturbs neither the data nor the user's
    // selection.
    EXPECT_EQ(MarkColumn(list), QStringList{"1"});
  });
  // Nothing was asked or told, although the name had been changed before leaving.
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();

  // Flagging every period closes the whole year, which is why the refusal names period 12. It is
  // done after the first list is finished with, because the check is made on opening.
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  QAction* action = main->MenuAction(QStringLiteral("MenuAutoBill"));
  // The menu entry stays enabled in a closed year: the refusal comes as a message once it is
  // triggered.
  ASSERT_TRUE(action && action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("12期已结账不能再自动转账！")});
  // The refused window must not stay loaded either.
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmAutoBill")), nullptr);
}

}  // namespace
