/*
 * Takes one bank-statement entry from the user and passes it to ModBankBill for storing. Build()
 * makes the fields and connects them before the constructor fills the account list, so filling it
 * can already run AccountChosen(). SetMode() keeps the mode that Save() later reads to choose
 * between a new entry and an update. The two amount boxes exclude each other while the user types,
 * so that an entry carries either a debit or a credit.
 */
#include "books/ui/frmBankBill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/BankBills.h"
#include "books/ui/BookQueryDialog.h"
#include "platform/Clock.h"

namespace {

// Text from which BoxValue() gets no number counts as 0. Save() calls this only for a box that is
// not blank, which keeps an empty box apart from a typed 0.
double BoxAmount(const QLineEdit* box) { return ModCommon::BoxValue(box->text()).value_or(0); }

}  // namespace

frmBankBill::frmBankBill(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmBankBill"));
  setWindowTitle(QStringLiteral("银行对账单"));
  setWindowIcon(ModCommon::GetIcon());
  Build();
  ddlAccount->addItems(ModBankBill::BankAccounts());
  // Items added to an empty list make the first one current; this undoes that choice and leaves
  // the user to pick the account. The change runs AccountChosen() with an empty code.
  ddlAccount->setCurrentIndex(-1);
  SetMode(QStringLiteral("NEW"));
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmBankBill::Build() {
  Paper::Paint(this);
  lblTip = Paper::Named(new QLabel(this), "lblTip");
  QFont heading = lblTip->font();
  heading.setPointSize(12);
  heading.setBold(true);
  lblTip->setFont(heading);

  ddlAccount = Paper::Named(new QComboBox(this), "ddlAccount");
  ddlAccount->setMinimumWidth(120);
  lblAccountName = Paper::Named(new QLabel(this), "lblAccountName");
  lblAccountName->setMinimumWidth(200);
  txtBankBillNo = Paper::Named(new QLineEdit(this), "txtBankBillNo");
  ddlMethod = Paper::Named(new QComboBox(this), "ddlMethod");
  ddlMethod->setEditable(true);
  ddlMethod->addItems({QStringLiteral("支票"), QStringLiteral("现金")});
  // No method is preset. Because the list is editable, Save() takes whatever text stands in it,
  // listed or typed.
  ddlMethod->setCurrentIndex(-1);
  txtBankBillDate = Paper::Named(new QDateEdit(Platform::Today(), this), "txtBankBillDate");
  txtBankBillDate->setCalendarPopup(true);
  txtBankBillDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  txtAmountDebit = Paper::Named(new QLineEdit(this), "txtAmountDebit");
  txtAmountCredit = Paper::Named(new QLineEdit(this), "txtAmountCredit");
  NumberBoxBehavior::Options amount;
  amount.pattern = QStringLiteral("###,###,###,###,###.00");
  for (QLineEdit* box : {txtAmountDebit, txtAmountCredit}) {
    box->setAlignment(Qt::AlignRight);
    NumberBoxBehavior::Attach(box, amount);
  }
  txtMemo = Paper::Named(new QPlainTextEdit(this), "txtMemo");
  txtMemo->setFixedHeight(60);
  // Tab leaves the memo instead of being typed into it.
  txtMemo->setTabChangesFocus(true);
  cmdSave = ModCommon::MakeRowButton("cmdSave", QStringLiteral("保存(F3)"), this, 80);
  cmdDelete = ModCommon::MakeRowButton("cmdDelete", QStringLiteral("删除(F4)"), this, 80);
  cmdQuit = ModCommon::MakeRowButton("cmdQuit", QStringLiteral("关闭(F12)"), this, 80);

  auto* accountRow = new QHBoxLayout;
  accountRow->addWidget(ddlAccount);
  accountRow->addWidget(lblAccountName, 1);
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight);
  form->addRow(QStringLiteral("账户："), accountRow);
  form->addRow(QStringLiteral("结算号："), txtBankBillNo);
  form->addRow(QStringLiteral("结算方式："), ddlMethod);
  form->addRow(QStringLiteral("日期："), txtBankBillDate);
  form->addRow(QStringLiteral("银行借方金额："), txtAmountDebit);
  form->addRow(QStringLiteral("银行贷方金额："), txtAmountCredit);
  form->addRow(QStringLiteral("备注："), txtMemo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {cmdSave, cmdDelete, cmdQuit}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->addWidget(lblTip);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ddlAccount, &QComboBox::currentIndexChanged, this, [this] { AccountChosen(); });
  // An amount on one side empties the other.
  connect(txtAmountDebit, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.isEmpty()) txtAmountCredit->clear();
  });
  connect(txtAmountCredit, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.isEmpty()) txtAmountDebit->clear();
  });
  connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(cmdQuit, &QPushButton::clicked, this, &QDialog::reject);
  const std::pair<Qt::Key, std::function<void()>> keys[] = {
      {Qt::Key_F3, [this] { Save(); }}, {Qt::Key_F12, [this] { reject(); }}, {Qt::Key_F4, [] {}}};
  for (const auto& [key, action] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    // The keys work whichever field of the window has the focus. connect() keeps its own copy of
    // each action, so the local array may end with Build().
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  }
}

// Apart from storing the mode, this changes only the heading and the buttons: no entry is loaded
// and no field is emptied. A mode other than "UPDATE" gets the input heading.
void frmBankBill::SetMode(const QString& mode) {
  mode_ = mode;
  const bool update = mode == QStringLiteral("UPDATE");
  lblTip->setText(update ? QStringLiteral("银行对账单更新") : QStringLiteral("银行对账单输入"));
  cmdDelete->setEnabled(update);
  cmdSave->setEnabled(true);
}

void frmBankBill::AccountChosen() { lblAccountName->setText(ModAccount::GetAccountFullName(ddlAccount->currentText())); }

QString frmBankBill::Save() {
  clsBankBill bill;
  // A blank box, or one with only spaces, leaves the amount as clsBankBill initialises it.
  if (!txtAmountDebit->text().trimmed().isEmpty()) bill.AmountDebit = BoxAmount(txtAmountDebit);
  if (!txtAmountCredit->text().trimmed().isEmpty()) bill.AmountCredit = BoxAmount(txtAmountCredit);
  bill.BankBillCode = txtBankBillNo->text();
  bill.AccountCode = ddlAccount->currentText();
  bill.BankBillDate = txtBankBillDate->date();
  bill.BillMemo = txtMemo->toPlainText();
  bill.Method = ddlMethod->currentText();
  if (mode_ == QStringLiteral("NEW")) return ModBankBill::SaveBankBill(bill, ModBankBill::Mode::New);
  if (mode_ == QStringLiteral("UPDATE")) return ModBankBill::SaveBankBill(bill, ModBankBill::Mode::Update);
  // Reached only with a mode other than the two exact names; nothing is saved and a null string is
  // returned.
  return QString();
}
