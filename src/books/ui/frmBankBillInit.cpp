/*
 * Lays out the opening-balance dialog of one bank account: an account chooser on top, then two
 * boxes of four amount rows side by side, then the buttons. Build creates the controls and
 * connects them, and the constructor fills the account list afterwards, so choosing an account
 * refreshes the name label through the signal connected in Build. Apart from ddlAccount and
 * lblAccountName, the controls are kept by Qt's parent tree alone and can be reached later by
 * their object names.
 */
#include "books/ui/frmBankBillInit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/BankBills.h"
#include "books/ui/BookQueryDialog.h"

namespace {

// A box that takes no input is both read-only and disabled, so it cannot get the focus either. The
// object name is the one handle to the box, as no member keeps it.
QLineEdit* BankBillInitBox(const char* name, bool editable, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setAlignment(Qt::AlignRight);
  box->setMinimumWidth(120);
  box->setReadOnly(!editable);
  box->setEnabled(editable);
  return box;
}

// Both arrays must hold four entries, paired by position. Only row 0, the opening balance, is
// editable (k == 0); rows 1 to 3 come out disabled.
QGroupBox* BankBillInitSide(const QString& title, const char* names[4], const QString captions[4], QWidget* parent) {
  auto* side = new QGroupBox(title, parent);
  Paper::Paint(side);
  auto* form = new QFormLayout(side);
  form->setLabelAlignment(Qt::AlignRight);
  for (int k = 0; k < 4; ++k) form->addRow(captions[k], BankBillInitBox(names[k], k == 0, side));
  return side;
}

}  // namespace

frmBankBillInit::frmBankBillInit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmBankBillInit"));
  setWindowTitle(QStringLiteral("未达账项期初余额"));
  setWindowIcon(ModCommon::GetIcon());
  // Has to run before the list is filled, because it creates ddlAccount.
  Build();
  ddlAccount->addItems(ModBankBill::BankAccounts());
  // Filling an empty combo box selects its first entry, so the selection is taken back and the
  // user must choose an account. The handler connected in Build runs for this change too, with an
  // empty account code.
  ddlAccount->setCurrentIndex(-1);
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmBankBillInit::Build() {
  Paper::Paint(this);
  auto* accountFrame = new QGroupBox(QStringLiteral("账户选择"), this);
  Paper::Paint(accountFrame);
  ddlAccount = new QComboBox(accountFrame);
  ddlAccount->setObjectName(QStringLiteral("ddlAccount"));
  ddlAccount->setMinimumWidth(120);
  lblAccountName = new QLabel(accountFrame);
  lblAccountName->setObjectName(QStringLiteral("lblAccountName"));
  auto* accountRow = new QHBoxLayout(accountFrame);
  accountRow->addWidget(ddlAccount);
  accountRow->addWidget(lblAccountName, 1);

  auto* opening = new QGroupBox(QStringLiteral("期初值"), this);
  Paper::Paint(opening);
  const char* unitNames[4] = {"txtUnitRest", "txtBankIn", "Text1", "txtUnitRestInfact"};
  const QString unitCaptions[4] = {QStringLiteral("账户期初额："), QStringLiteral("+银行已收企业未收："),
                                   QStringLiteral("-银行已付企业未付："), QStringLiteral("账户调整后余额：")};
  const char* bankNames[4] = {"txtBankRest", "txtUnitIn", "txtUnitOut", "txtBankRestInfact"};
  const QString bankCaptions[4] = {QStringLiteral("账户期初余额："), QStringLiteral("+企业已收银行未收："),
                                   QStringLiteral("-企业已付银行未付："), QStringLiteral("账户调整后余额：")};
  auto* sides = new QHBoxLayout(opening);
  sides->addWidget(BankBillInitSide(QStringLiteral("企业"), unitNames, unitCaptions, opening));
  sides->addWidget(BankBillInitSide(QStringLiteral("银行"), bankNames, bankCaptions, opening));

  auto* cmdSave = new QPushButton(QStringLiteral("保存(F3)"), this);
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  // Without this, Enter in an amount box could press the button, as a QDialog gives its push
  // buttons auto-default.
  cmdSave->setAutoDefault(false);
  auto* cmdClose = new QPushButton(QStringLiteral("关闭(F12)"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdClose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->addWidget(accountFrame);
  layout->addWidget(opening);
  layout->addLayout(buttons);
  // Holds the dialog at its size hint: the user cannot resize it, and it adjusts itself when a
  // longer account name needs more room.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ddlAccount, &QComboBox::currentIndexChanged, this,
          [this] { lblAccountName->setText(ModAccount::GetAccountFullName(ddlAccount->currentText())); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::CloseKeys(this, [this] { reject(); });
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);  // taken, and does nothing yet
  f3->setContext(Qt::WindowShortcut);
}
