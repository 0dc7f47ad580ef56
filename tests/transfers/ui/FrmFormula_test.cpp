// 公式定义 as the scheme editor opens it: tokens from the fetch box, operators at the caret, what
// the boxes take from the keyboard, and the checks of 确定.

#include <QClipboard>

#include "TransferFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class FormulaDialog : public TransferFixture {
 protected:
  // A dialog for the account, shown and active.
  std::unique_ptr<FrmFormula> Open(const char* code = "1001") {
    const std::optional<ClsAccount> account = ModAccount::GetAccount(QString::fromLatin1(code));
    EXPECT_TRUE(account.has_value()) << code;
    auto dialog = std::make_unique<FrmFormula>(account.value_or(ClsAccount{}));
    // Modal, as the scheme editor shows it.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->activateWindow();
    EXPECT_TRUE(AppWindows::WaitActive(dialog.get()));
    return dialog;
  }
  static QPlainTextEdit* Formula(FrmFormula* d) { return Child<QPlainTextEdit>(d, "TxtFormula"); }
  static QPlainTextEdit* Quantity(FrmFormula* d) { return Child<QPlainTextEdit>(d, "TxtNumberFormula"); }
  // The fetch kind of that name picked in the tree, as a click picks it.
  static void PickKind(FrmFormula* d, const char* name) {
    auto* tree = Child<QTreeWidget>(d, "TVAmountKind");
    const QList<QTreeWidgetItem*> found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    tree->setCurrentItem(found.front());
    Q_EMIT tree->itemClicked(found.front(), 0);
  }
  // A button pressed with the mouse, so that it takes the focus as a click does.
  static void Press(FrmFormula* d, const char* button) {
    auto* b = Child<QPushButton>(d, button);
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  void ExpectRefused(const char* message, QWidget* focus) {
    ASSERT_EQ(prompter.Messages().size(), 1u) << prompter.Texts().join(u'\n').toStdString();
    const ScriptedPrompter::Shown& shown = prompter.Messages().front();
    EXPECT_EQ(shown.text, QString::fromUtf8(message));
    EXPECT_EQ(shown.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(shown.icon, 0);  // no icon
    EXPECT_EQ(FocusedWidget(), focus) << message;
    prompter.Clear();
  }
};

TEST_F(FormulaDialog, OpensOnTheFormulaWithTheYearAndPeriodFixed) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("公式定义"));
  EXPECT_EQ(FocusedWidget(), Formula(dialog.get()));
  // The figures are the current period's whatever the lists say, so they cannot be changed.
  for (const auto& [name, text] : {std::pair{"CmbYear", "本年"}, std::pair{"CmbRange", "本期"}}) {
    auto* list = Child<QComboBox>(dialog.get(), name);
    EXPECT_EQ(list->currentText(), QString::fromUtf8(text));
    EXPECT_FALSE(list->isEnabled()) << name;
  }
  auto* tree = Child<QTreeWidget>(dialog.get(), "TVAmountKind");
  ASSERT_EQ(tree->topLevelItemCount(), 30);
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("期初余额"));
  // An account without quantities has no quantity formula.
  EXPECT_FALSE(Child<QGroupBox>(dialog.get(), "fraNumberFormula")->isVisible());
}

TEST_F(FormulaDialog, WritesTokensFromTheFetchBox) {
  struct Case {
    const char* from;
    const char* to;
    bool clickKind;     // a click on the kind before 填入公式
    const char* token;  // what the formula then reads; "" when refused
    const char* message;
    const char* focus;
  };
  const Case cases[] = {
      {"", "", true, "", "请选择科目。", "TxtFromAccount"},
      {"9999", "1001", false, "", "您输入的科目不存在", "TxtFromAccount"},
      {"1001", "", false, "", "您输入的科目不存在", "TxtToAccount"},
      {"1001", "9999", false, "", "您输入的科目不存在", "TxtToAccount"},
      // A click on a kind gives an empty TO the FROM code.
      {"1001", "", true, "<1001.JF>", "", ""},
      {"1001", "1001", false, "<1001.JF>", "", ""},
      {"1001", "1009", true, "<1001:1009.JF>", "", ""},
  };
  for (const Case& c : cases) {
    auto dialog = Open();
    Child<QLineEdit>(dialog.get(), "TxtFromAccount")->setText(QString::fromLatin1(c.from));
    Child<QLineEdit>(dialog.get(), "TxtToAccount")->setText(QString::fromLatin1(c.to));
    PickKind(dialog.get(), "本期借方发生额");
    if (!c.clickKind) Child<QLineEdit>(dialog.get(), "TxtToAccount")->setText(QString::fromLatin1(c.to));
    Press(dialog.get(), "CmdWrite");
    EXPECT_EQ(Formula(dialog.get())->toPlainText(), QString::fromUtf8(c.token)) << c.from << ":" << c.to;
    if (*c.message) {
      ExpectRefused(c.message, Child<QWidget>(dialog.get(), c.focus));
    } else {
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
      EXPECT_EQ(FocusedWidget(), Formula(dialog.get()));
    }
  }
}

TEST_F(FormulaDialog, OperatorsAndTokensGoWhereTheCaretWas) {
  auto dialog = Open();
  QPlainTextEdit* formula = Formula(dialog.get());
  Child<QLineEdit>(dialog.get(), "TxtFromAccount")->setText(QStringLiteral("1001"));
  PickKind(dialog.get(), "期末余额");
  Press(dialog.get(), "CmdWrite");
  Press(dialog.get(), "CmdMinus");
  Child<QLineEdit>(dialog.get(), "TxtFromAccount")->setText(QStringLiteral("1002"));
  Child<QLineEdit>(dialog.get(), "TxtToAccount")->clear();
  PickKind(dialog.get(), "本期贷方发生额");
  Press(dialog.get(), "CmdWrite");
  EXPECT_EQ(formula->toPlainText(), QStringLiteral("<1001.QM>-<1002.DF>"));

  // The caret at the start: the next one goes in front of everything.
  QTextCursor start = formula->textCursor();
  start.setPosition(0);
  formula->setTextCursor(start);
  Press(dialog.get(), "CmdLeftParenthesis");
  EXPECT_EQ(formula->toPlainText(), QStringLiteral("(<1001.QM>-<1002.DF>"));
  EXPECT_EQ(formula->textCursor().position(), 1);

  // A selection is not replaced: the operator goes in at its start.
  QTextCursor selection = formula->textCursor();
  selection.setPosition(1);
  selection.setPosition(10, QTextCursor::KeepAnchor);
  formula->setTextCursor(selection);
  Press(dialog.get(), "CmdMultiply");
  EXPECT_EQ(formula->toPlainText(), QStringLiteral("(*<1001.QM>-<1002.DF>"));

  // 清除公式 empties the box being written.
  Press(dialog.get(), "CmdRemove");
  EXPECT_EQ(formula->toPlainText(), QString());
}

TEST_F(FormulaDialog, TheFormulaIsNeverTypedAndNothingIsPasted) {
  ASSERT_TRUE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1243'")) > 0);
  auto dialog = Open("1243");
  QPlainTextEdit* formula = Formula(dialog.get());
  QPlainTextEdit* quantity = Quantity(dialog.get());
  ASSERT_TRUE(quantity->isVisible());
  formula->setPlainText(QStringLiteral("<1243.QM>"));
  QTextCursor end = formula->textCursor();
  end.movePosition(QTextCursor::End);
  formula->setTextCursor(end);
  QApplication::clipboard()->setText(QStringLiteral("<1001.QC>"));

  formula->setFocus();
  Type(QStringLiteral("1+a 中"));
  Key(Qt::Key_Backspace);
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(formula->toPlainText(), QStringLiteral("<1243.QM>"));

  quantity->setFocus();
  Type(QStringLiteral("12a+-3 "));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(quantity->toPlainText(), QStringLiteral("12-3"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(quantity->toPlainText(), QStringLiteral("12-"));
  // A digit typed on a button lands in the formula being written, at its end.
  Child<QPushButton>(dialog.get(), "CmdAdd")->setFocus();
  Type(QStringLiteral("4"));
  EXPECT_EQ(quantity->toPlainText(), QStringLiteral("12-4"));
  EXPECT_EQ(FocusedWidget(), quantity);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("<1001.QC>"));
}

TEST_F(FormulaDialog, ConfirmsOnlyAFormulaThatReads) {
  ASSERT_TRUE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1243'")) > 0);
  struct Case {
    const char* account;
    const char* formula;
    const char* quantity;
    const char* message;  // "" when confirmed
    const char* focus;
    const char* result;
  };
  const Case cases[] = {
      {"1001", "", "", "请填写公式定义。", "TxtFormula", ""},
      {"1001", "<1001.QM>", "", "", "", "<1001.QM>|0"},
      // The hidden quantity formula of an account without quantities comes back as it was given.
      {"1001", "<1001.QM>*2", "7", "", "", "<1001.QM>*2|7"},
      {"1001", "<1001.QM><1002.QM>", "", "公式有误：缺少运算符。", "TxtFormula", ""},
      {"1001", "(<1001.QM>-", "", "公式有误：缺少运算数。", "TxtFormula", ""},
      {"1243", "<1243.QM>", "", "请填写数量公式定义。", "TxtNumberFormula", ""},
      {"1243", "<1243.QM>", "-", "数量公式有误：缺少运算数。", "TxtNumberFormula", ""},
      {"1243", "<1243.QM>/<1001.QM>", "-12", "", "", "<1243.QM>/<1001.QM>|-12"},
  };
  for (const Case& c : cases) {
    auto dialog = Open(c.account);
    dialog->SetFormulas(QString::fromUtf8(c.formula), QString::fromUtf8(c.quantity));
    Press(dialog.get(), "CmdOK");
    EXPECT_EQ(dialog->Result(), QString::fromUtf8(c.result)) << c.formula;
    if (*c.message) {
      ExpectRefused(c.message, Child<QWidget>(dialog.get(), c.focus));
      EXPECT_TRUE(dialog->isVisible());
    } else {
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
      EXPECT_FALSE(dialog->isVisible());
    }
  }
}

TEST_F(FormulaDialog, LeavingGivesNothing) {
  for (const char* how : {"CmdCancel", "Esc"}) {
    const std::optional<ClsAccount> account = ModAccount::GetAccount(QStringLiteral("1001"));
    ASSERT_TRUE(account.has_value());
    WhenModal([how](QWidget* modal) {
      Child<QPlainTextEdit>(modal, "TxtFormula")->setPlainText(QStringLiteral("<1001.QM>"));
      if (QString::fromLatin1(how) == QLatin1String("Esc")) {
        QTest::keyClick(modal->focusWidget(), Qt::Key_Escape);
      } else {
        Child<QPushButton>(modal, how)->click();
      }
    });
    EXPECT_EQ(FrmFormula::EditFormula(*account, QStringLiteral("<1001.QC>"), QStringLiteral("0"), main), QString()) << how;
  }
}

}  // namespace
