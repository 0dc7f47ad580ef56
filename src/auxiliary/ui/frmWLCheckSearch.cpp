/*
 * Collects an account, one of its auxiliary dimensions and one item, and hands them to the
 * verification window as a WLCheckRequest. The choices depend on each other in that order: a
 * change of the account text reloads account_, rebuilds the type list and empties the item, and a
 * change of type empties the item. Code that fills the controls must therefore go from account to
 * type to item, as Restore does. itemId_ is the real choice and txtHeSNM only shows its name.
 * Confirm checks everything and closes the dialog only when the window has opened.
 */
#include "auxiliary/ui/frmWLCheckSearch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/AccountLookups.h"
#include "accounts/ui/frmAccountSelect.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ui/frmWLCheckDetail.h"
#include "data/Messages.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/RestrictedEdit.h"

namespace {

// Stands at index 0 of the type list with the value 0, which SelectedDimension returns for
// "nothing chosen".
const QString kNoType = QStringLiteral("请选择....");

// The match is exact: "USD" becomes 美元 [USD], while a code outside the table, such as "CAD", is
// shown as it is.
QString CurrencyLabel(const QString& code) {
  static const std::pair<const char*, const char16_t*> labels[] = {
      {"RMB", u"人民币 [RMB]"}, {"USD", u"美元 [USD]"}, {"JPY", u"日元[JPY]"},
      {"GBP", u"英镑[GBP]"},    {"EUR", u"欧元[EUR]"}, {"HKD", u"港币[ HKD ]"},
  };
  for (const auto& [known, label] : labels)
    if (code == QLatin1String(known)) return QString::fromUtf16(label);
  return code;
}

}  // namespace

frmWLCheckSearch::frmWLCheckSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWLCheckSearch"));
  setWindowTitle(QStringLiteral("核销往来业务"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  txtKemu = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::Digits, this), "txtKemu");
  ModCommon::LimitTyping(txtKemu, 10);
  cmdKemu = ModCommon::MakeRowButton("cmdKemu", QStringLiteral(".."), this, 0);
  cmbHeSType = Paper::Named(new QComboBox(this), "cmbHeSType");
  txtHeSNM = Paper::Named(new QLineEdit(this), "txtHeSNM");
  // The name can only come from PickItem or Restore, which set itemId_ along with it.
  txtHeSNM->setReadOnly(true);
  cmdHesuanNM = ModCommon::MakeRowButton("cmdHesuanNM", QStringLiteral(".."), this, 0);
  for (QPushButton* picker : {cmdKemu, cmdHesuanNM}) picker->setFixedWidth(28);
  lblBT = Paper::Named(new QLabel(this), "lblBT");
  lblBT->setEnabled(false);
  lblBT->setFrameShape(QFrame::Panel);
  lblBT->setFrameShadow(QFrame::Sunken);
  lblBT->setTextFormat(Qt::PlainText);
  // Empty until an account is typed: a box of its own height would be a bare line.
  lblBT->setMinimumHeight(txtHeSNM->sizeHint().height());
  cmdYes = ModCommon::MakeRowButton("cmdYes", QStringLiteral("确定(&N)"), this, 0);
  cmdCannel = ModCommon::MakeRowButton("cmdCannel", QStringLiteral("取消(ESC)"), this, 0);
  ModCommon::RefusePaste(txtKemu);
  ModCommon::RefusePaste(txtHeSNM);
  ModCommon::RefusePaste(cmdKemu);

  auto* layout = new QGridLayout(this);
  layout->setHorizontalSpacing(8);
  layout->setVerticalSpacing(10);
  const auto field = [this](QWidget* box, QWidget* button) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(box, 1);
    if (button) row->addWidget(button);
    return row;
  };
  layout->addWidget(new QLabel(QStringLiteral("会计科目："), this), 0, 0);
  layout->addLayout(field(txtKemu, cmdKemu), 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("核算类别："), this), 1, 0);
  layout->addWidget(cmbHeSType, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("核算名称："), this), 2, 0);
  layout->addLayout(field(txtHeSNM, cmdHesuanNM), 2, 1);
  layout->addWidget(new QLabel(QStringLiteral("币种："), this), 3, 0);
  layout->addWidget(lblBT, 3, 1);
  layout->addWidget(cmdYes, 0, 2);
  layout->addWidget(cmdCannel, 1, 2);
  layout->setColumnMinimumWidth(1, 210);
  layout->setColumnMinimumWidth(2, 96);
  // The dialog takes the size its layout asks for and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The order differs from the layout: 确定 follows the account directly, and the account's picker
  // button comes last. The calls form a chain, so a control put in between must be linked to both
  // neighbours.
  setTabOrder(txtKemu, cmdYes);
  setTabOrder(cmdYes, cmbHeSType);
  setTabOrder(cmbHeSType, cmdCannel);
  setTabOrder(cmdCannel, txtHeSNM);
  setTabOrder(txtHeSNM, cmdHesuanNM);
  setTabOrder(cmdHesuanNM, cmdKemu);

  // textChanged also follows setText, so PickAccount and Restore reload the account just by
  // setting the text.
  connect(txtKemu, &QLineEdit::textChanged, this, &frmWLCheckSearch::AccountTextChanged);
  // Another type means another item: the one chosen before no longer applies.
  connect(cmbHeSType, &QComboBox::currentIndexChanged, this, [this] {
    txtHeSNM->clear();
    itemId_.clear();
  });
  connect(cmdKemu, &QPushButton::clicked, this, &frmWLCheckSearch::PickAccount);
  connect(cmdHesuanNM, &QPushButton::clicked, this, &frmWLCheckSearch::PickItem);
  connect(cmdYes, &QPushButton::clicked, this, &frmWLCheckSearch::Confirm);
  connect(cmdCannel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
  ModWindows::Register(this);

  // Gives the type list its placeholder without reading the chart, as the code is empty. The
  // controls it fills must exist by now.
  GetAccCode(QString());
  ModCommon::CenterForm(this);
}

void frmWLCheckSearch::GetAccCode(const QString& code) {
  // A chart that cannot be read offers no type; 确定 tells why rather than asking for one.
  const StoreLookup<ClsAccount> stored = code.isEmpty() ? StoreLookup<ClsAccount>{} : ModAccount::LookUpAccount(code);
  // An unknown code and a failed reading both leave no account; accountUnread_ tells them apart
  // for Confirm.
  account_ = stored.found;
  accountUnread_ = stored.failed;
  // Clearing and refilling the list would fire currentIndexChanged along the way; with the signals
  // blocked, the item is emptied once, at the end of this method.
  const QSignalBlocker quiet(cmbHeSType);
  cmbHeSType->clear();
  cmbHeSType->addItem(kNoType, 0);
  if (account_) {
    for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
      const QString& flags = account_->FZHS();
      // Character number - 1 of the flags switches a dimension on, and a shorter string leaves the
      // rest off. With "0101" the list offers dimensions 2 and 4 at indexes 1 and 2, which is why
      // the number is stored as the entry's data.
      if (flags.size() >= d.number && flags.at(d.number - 1) == QLatin1Char('1'))
        cmbHeSType->addItem(QString::fromUtf16(d.label), d.number);
    }
  }
  cmbHeSType->setCurrentIndex(0);
  txtHeSNM->clear();
  itemId_.clear();
}

void frmWLCheckSearch::AccountTextChanged(const QString& text) {
  GetAccCode(text);
  // Runs at every change of the text, so a half-typed code that matches no account empties the
  // currency again.
  lblBT->setText(account_ ? CurrencyLabel(account_->CurrencyType()) : QString());
}

// Setting a text equal to the present one emits no textChanged, so that case has to call
// AccountTextChanged itself.
void frmWLCheckSearch::PickAccount() {
  const std::optional<ClsAccount> chosen = frmAccountSelect::ShowForm(1, this);
  if (!chosen) return;
  // Choosing the account shown again starts its choices afresh, as a new account would.
  if (txtKemu->text() == chosen->AccountCode()) AccountTextChanged(chosen->AccountCode());
  else txtKemu->setText(chosen->AccountCode());
}

// Takes the entry's data, not its index: the two differ as soon as an account lacks one of the
// lower dimensions.
int frmWLCheckSearch::SelectedDimension() const { return cmbHeSType->currentData().toInt(); }

void frmWLCheckSearch::PickItem() {
  const int dimension = SelectedDimension();
  if (dimension == 0) {
    ModCommon::ShowMsg(QStringLiteral("请选择核算类别!"));
    txtHeSNM->clear();
    itemId_.clear();
    cmbHeSType->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Brings the four pickers' different types to one form, so the id and the name are stored
  // together in one place below.
  std::optional<std::pair<QString, QString>> chosen;  // id, name
  // The case numbers must agree with the dimension numbers that GetAccCode stored in the list.
  switch (dimension) {
    case 1:
      if (const auto item = frmCustomerSelect::ShowForm(this)) chosen.emplace(item->CustomerID(), item->CustomerName());
      break;
    case 2:
      if (const auto item = frmDepartmentSelect::ShowForm(this))
        chosen.emplace(item->DepartmentID(), item->DepartmentName());
      break;
    case 3:
      if (const auto item = frmClerkSelect::ShowForm(this)) chosen.emplace(item->ClerkID(), item->ClerkName());
      break;
    case 4:
      if (const auto item = frmProjectSelect::ShowForm(this)) chosen.emplace(item->ProjectID(), item->ProjectName());
      break;
    default: return;
  }
  if (!chosen) return;  // a cancelled picker changes nothing
  itemId_ = chosen->first;
  txtHeSNM->setText(chosen->second);
}

// Stops at the first failure, in the order account, type, item, and puts the focus on the control
// concerned.
bool frmWLCheckSearch::CheckEmpty() {
  const auto fail = [](const QString& message, QWidget* focus) {
    ModCommon::ShowMsg(message, Msg::OKCancel);
    focus->setFocus(Qt::OtherFocusReason);
    return false;
  };
  if (txtKemu->text().isEmpty()) return fail(QStringLiteral("会计科目不能为空！"), txtKemu);
  if (SelectedDimension() == 0) return fail(QStringLiteral("核算类别不能为空！"), cmbHeSType);
  // The name alone is not enough: the item is what the picker returned.
  if (txtHeSNM->text().isEmpty() || itemId_.isEmpty()) return fail(QStringLiteral("核算名称不能为空！"), txtHeSNM);
  return true;
}

void frmWLCheckSearch::Confirm() {
  // Tries a failed reading once more. Even when it now succeeds, the type list has been reset, so
  // CheckEmpty below still asks for the type.
  if (accountUnread_) {
    AccountTextChanged(txtKemu->text());
    if (accountUnread_) {
      ModCommon::ShowInternalError(QStringLiteral("核销往来业务"));
      txtKemu->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  if (!CheckEmpty()) return;
  // A code without an account offers no types and already fails in CheckEmpty; what this mainly
  // turns away is an account that does not have IsWLHS.
  if (!account_ || !account_->IsWLHS()) {
    ModCommon::ShowMsg(QStringLiteral("请选择正确往来核销科目"));
    txtKemu->setFocus(Qt::OtherFocusReason);
    return;
  }
  WLCheckRequest request;
  // Filled by position: account code, dimension, item id, and false for leaving verified items
  // out, as the new window's unticked box does.
  request.query = {account_->AccountCode(), SelectedDimension(), itemId_, false};
  request.side = account_->DebitCredit();
  // The texts travel with the query so that the window can show them and Restore can put them back
  // without looking the item up.
  request.accountText = txtKemu->text();
  request.typeText = cmbHeSType->currentText();
  request.nameText = txtHeSNM->text();
  request.currencyText = lblBT->text();
  // A window that could not open has said why; the query stays to be tried again.
  if (!frmWLCheckDetail::Open(request)) return;
  accept();
}

void frmWLCheckSearch::Restore(const WLCheckRequest& request) {
  // Must come first: the change of text rebuilds the type list and empties the item.
  txtKemu->setText(request.accountText);
  const int type = cmbHeSType->findText(request.typeText);
  // Skips both -1, when the account no longer offers the type, and 0, the placeholder. Setting the
  // index empties the item, so the item is filled in afterwards.
  if (type > 0) cmbHeSType->setCurrentIndex(type);
  // The item goes back only under its own dimension; otherwise it stays empty and has to be picked
  // again.
  if (SelectedDimension() == request.query.dimension) {
    txtHeSNM->setText(request.nameText);
    itemId_ = request.query.itemId;
  }
  lblBT->setText(request.currencyText);
}
