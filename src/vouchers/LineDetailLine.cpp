// The line-detail dialog's line: reading a grid row into the boxes, writing them back on OK, the
// line text, and the business number's balance.

#include <QStringList>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "widgets/NumberBox.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "report/GridModel.h"
#include "vouchers/LineDetailItems.h"
#include "vouchers/LineDetailNumbers.h"
#include "vouchers/LineDetailState.h"

namespace LineDetail {

namespace {

const QString kCaption = QStringLiteral("提示信息");
// Stands between the user's own words and each name added after them. RebuiltLineText cuts at its
// first occurrence, so line texts already written depend on this exact string.
const QString kJoin = QStringLiteral("---");
// Settle compares the relation label with these two exactly, so a side given by a settlement or a
// picked item must be spelled the same.
const QString kDebitSide = QStringLiteral("借");
const QString kCreditSide = QStringLiteral("贷");
const QString kFromBillSimple = QStringLiteral("FromBillSimple");

// An amount cell that holds an amount: neither empty nor "0.00".
bool Counts(const QString& cell) { return !cell.isEmpty() && cell != QLatin1String("0.00"); }

struct ItemCell {
  int column;
  Control box;
};
// In the order the line is read and written.
constexpr ItemCell kItemCells[] = {
    {Col::Project, Control::ProjectId},
    {Col::Department, Control::DepartmentId},
    {Col::Customer, Control::CustomerId},
    {Col::Clerk, Control::ClerkId},
};

}  // namespace

// Clears what an earlier line left, then reads the current row. An absent grid gives an empty
// account code, so the method warns and returns before ReadLine, which dereferences the grid
// unchecked.
void State::Open(Target& target) {
  texts_.fill(QString());
  tags_.fill(QString());
  carets_.fill(std::nullopt);
  labels_.fill(QString());
  SetLabel(Label::CurrencyName, QStringLiteral("外币"));
  sections_.fill(true);
  sections_[size_t(Section::Currency)] = false;
  sections_[size_t(Section::Quantity)] = false;

  const GridModel* grid = target.worksheet.data();
  lineText_ = grid ? grid->Text(target.currentRow, Col::Text) : QString();
  accountCode_ = grid ? grid->Text(target.currentRow, Col::AccountCode) : QString();
  editedVoucher_ = target.editedVoucher;
  if (accountCode_.isEmpty()) {
    Warn(QStringLiteral("请输入科目代码。"));
    return;
  }
  target.projectCode = accountCode_;
  // Sections come first: ReadLine fills the quantity and currency boxes only where their section
  // is on.
  SwitchSections(accountCode_);
  ReadLine(target);
}

void State::SwitchSections(const QString& accountCode) {
  const std::optional<ClsAccount> account = ModAccount::GetAccount(accountCode);
  if (!account) {
    Warn(QStringLiteral("科目代码不存在！") + accountCode);
    for (const Section section : {Section::Currency, Section::Quantity, Section::Project, Section::Department,
                                  Section::Customer, Section::Clerk}) {
      SetSection(section, false);
    }
    return;
  }
  // Foreign amounts belong to accounts kept in a currency of their own (modes 1 and 2; 3 keeps
  // none), and only when that currency is not the set's base currency.
  const QString currency = account->CurrencyType().trimmed();
  // Blanks and letter case do not count: with base "RMB", an account in mode 1 kept in "rmb " is
  // not foreign, while one kept in "USD" is.
  const bool foreign = (account->RateType() == 1 || account->RateType() == 2) && !currency.isEmpty() &&
                       currency.compare(lookups_.baseCurrencyCode().trimmed(), Qt::CaseInsensitive) != 0;
  if (foreign) SetLabel(Label::CurrencyName, lookups_.currencyName(account->CurrencyType()).trimmed());
  SetSection(Section::Currency, foreign);
  SetSection(Section::Quantity, account->IsQuantityCheck());
  SetSection(Section::Department, account->IsDepartmentCheck());
  SetSection(Section::Clerk, account->IsEmployeeCheck());
  SetSection(Section::Project, account->IsProjectCheck());
  SetSection(Section::Customer, account->IsCustomerCheck());
  SetSection(Section::BusinessNo, account->IsWLHS());
}

// Fills the boxes with no box active, so the handlers that follow typing in their own box stay
// idle, and the quantity and the foreign amount are worked out here instead. Needs a grid and
// sections already switched.
void State::ReadLine(const Target& target) {
  const GridModel& grid = *target.worksheet;
  const int row = target.currentRow;
  const auto cell = [&grid, row](int col) { return grid.Text(row, col); };
  const QString debit = cell(Col::Debit);
  const QString credit = cell(Col::Credit);
  // The line's amount: its side's own, else the other side's. OK writes the amount back to the
  // side it stands on (the settlement pair), so a dialog opened on the empty side must start from
  // that amount, not from nothing, or OK would write nothing over it.
  const QString amount = target.currentCol == Col::Credit ? (Counts(credit) ? credit : Counts(debit) ? debit : QString())
                                                          : (Counts(debit) ? debit : Counts(credit) ? credit : QString());

  if (IsOn(Section::Quantity)) {
    Change(Control::QuantityAmount, AmountText(Fixed::Of(amount)), Control::None);
    Change(Control::UnitPrice, AmountText(Fixed::Of(cell(Col::UnitPrice))), Control::None);
    // Read back from the box, so the division uses the price as shown: a cell of 3.3333 shows as
    // 3.33, and an amount of 100.00 gives a quantity of 30.03.
    const Fixed price = Fixed::Of(Text(Control::UnitPrice));
    const QString quantity =
        price.IsZero() ? QStringLiteral("0.00")
                       : AmountText(Fixed::Of(Text(Control::QuantityAmount)).ToDouble() / price.ToDouble());
    Change(Control::Quantity, quantity, Control::None);
  }

  if (IsOn(Section::Currency)) {
    Change(Control::LocalCurrency, AmountText(Fixed::Of(amount)), Control::None);
    const QString rateCell = cell(Col::Rate);
    const double rate = rateCell.isEmpty() ? lookups_.accountRate(accountCode_)
                                           : ModCommon::BoxValue(rateCell).value_or(0.0);
    Change(Control::Rate, ModFormat::FormatNumber(rate, kRatePattern), Control::None);
    const Fixed shownRate = Fixed::Of(Text(Control::Rate));
    // A zero rate cannot be divided by, so the foreign amount stays blank and Confirm refuses the
    // line until a rate is given. At 7.2000, a local 720.00 gives 100.00.
    if (!shownRate.IsZero()) {
      const double foreign = Fixed::Of(Text(Control::LocalCurrency)).ToDouble() / shownRate.ToDouble();
      Change(Control::Currency, AmountText(foreign), Control::None);
    }
  }

  for (const ItemCell& item : kItemCells) {
    const QString id = cell(item.column);
    if (id.isEmpty()) continue;
    // Must precede the label, because a changed id blanks its name. An id with no item keeps its
    // text and shows no name.
    Change(item.box, id, Control::None);
    SetLabel(NameLabelOf(item.box), ItemName(item.box, id).value_or(QString()));
  }
  if (!cell(Col::BankBillCode).isEmpty()) Change(Control::BankBillCode, cell(Col::BankBillCode), Control::None);
  if (!cell(Col::CheckNo).isEmpty()) Change(Control::CheckNo, cell(Col::CheckNo), Control::None);
  Change(Control::BusinessNo, cell(Col::BusinessNo), Control::None);

  // Until a business number says otherwise, the line settles itself: a debit is met by a credit.
  if (Counts(debit)) {
    // The relation names the side opposite the amount, because Settle writes to the side opposite
    // the relation: a debit of 500.00 gets "贷" and goes back to the debit column.
    SetLabel(Label::Money, debit);
    SetLabel(Label::Relation, kCreditSide);
  } else {
    SetLabel(Label::Money, credit);
    SetLabel(Label::Relation, kDebitSide);
  }
}

// Returns true only when the user declines an unknown number and the box is emptied. An empty box,
// a failed read and an unknown number kept on purpose give false and leave the settlement labels
// alone.
bool State::LookUpBusinessNo() {
  const QString businessNo = Text(Control::BusinessNo).trimmed();
  if (businessNo.isEmpty()) return false;
  const std::optional<BusinessBalance> balance = GetBusinessBalance(businessNo, accountCode_, editedVoucher_);
  if (!balance) {
    ModCommon::ShowInternalError();
    return false;
  }
  if (!balance->hasItems) {
    if (ModCommon::MsgBox(QStringLiteral("业务编号不存在是否继续"), Msg::YesNo + Msg::Information, kCaption) ==
        Msg::Yes) {
      return false;
    }
    Change(Control::BusinessNo, QString(), Control::Other);
    return true;
  }
  // Items of this voucher alone: the line stands as it is, it is not settled against itself.
  if (!balance->hasOtherItems) return false;
  // Replaces the amount and side ReadLine set. Settle later takes the column from this side, and
  // the amount too when neither the currency nor the quantity section is on.
  const Settlement settlement = SettlementOf(balance->debit, balance->credit);
  SetLabel(Label::Money, settlement.amount);
  SetLabel(Label::Relation, settlement.side);
  return false;
}

// The checks all come before the first write, so an empty result means the grid row is untouched.
std::optional<QString> State::Confirm(Target& target) {
  if (IsOn(Section::BusinessNo) && Text(Control::BusinessNo).trimmed().isEmpty()) {
    ModCommon::MsgBox(QStringLiteral("业务编号不能为空"), Msg::OKOnly, kCaption);
    return std::nullopt;
  }
  if (IsOn(Section::Currency) && Fixed::Of(Text(Control::Rate)).IsZero()) {
    Warn(QStringLiteral("汇率不能为0,请重新输入。"));
    return std::nullopt;
  }
  if (!target.worksheet) {
    ModCommon::ShowInternalError();  // no row to write into: nothing was confirmed
    return std::nullopt;
  }
  // The amount goes first because Settle may move currentCol, and WriteDetails picks the currency
  // and quantity columns by it.
  WriteAmount(target);
  WriteDetails(target);
  lineText_ = RebuiltLineText();
  return lineText_;
}

// With currency or quantity on, a settlement amount means the column comes from the relation
// label. Without one, the box's text goes to the side the dialog was opened on, debit unless that
// is credit, and the opposite cell is emptied.
void State::WriteAmount(Target& target) {
  GridModel& grid = *target.worksheet;
  const int row = target.currentRow;
  const int side = target.currentCol == Col::Credit ? Col::Credit : Col::Debit;
  const int other = side == Col::Credit ? Col::Debit : Col::Credit;
  const bool settles = !LabelText(Label::Money).isEmpty();
  // With both sections on and nothing to settle, the quantity amount, written last, stands.
  for (const auto& [section, box] : {std::pair(Section::Currency, Control::LocalCurrency),
                                     std::pair(Section::Quantity, Control::QuantityAmount)}) {
    if (!IsOn(section)) continue;
    if (settles) {
      Settle(target);
    } else {
      grid.SetText(row, side, Text(box));
      grid.SetText(row, other, QString());
    }
  }
  if (!IsOn(Section::Currency) && !IsOn(Section::Quantity)) Settle(target);
}

// Chooses the amount, then puts it on the side opposite the relation label and empties the other.
// A relation that is neither side leaves the row and currentCol unchanged.
void State::Settle(Target& target) {
  GridModel& grid = *target.worksheet;
  const int row = target.currentRow;
  const bool currency = IsOn(Section::Currency);
  const bool quantity = IsOn(Section::Quantity);
  QString value;
  if (currency && quantity) {
    // Compared as numbers, since as text "1,000.00" would sort below "999.00". Equal amounts take
    // the local currency box.
    const bool larger = Fixed::Of(Text(Control::LocalCurrency)) < Fixed::Of(Text(Control::QuantityAmount));
    value = Text(larger ? Control::QuantityAmount : Control::LocalCurrency);
  } else if (currency) {
    value = Text(Control::LocalCurrency);
  } else if (quantity) {
    value = Text(Control::QuantityAmount);
  } else {
    value = LabelText(Label::Money);
  }
  // Simple entry keeps its own amount on a line with no figures of the dialog's.
  const bool keepAmount = !currency && !quantity && target.fromBillSimple == kFromBillSimple;
  const QString& relation = LabelText(Label::Relation);
  int settled = 0;
  if (relation == kDebitSide) {
    settled = Col::Credit;
  } else if (relation == kCreditSide) {
    settled = Col::Debit;
  } else {
    return;
  }
  if (!keepAmount) grid.SetText(row, settled, value);
  // Emptied even when the simple-entry amount is kept, so that just one side can hold an amount.
  grid.SetText(row, settled == Col::Credit ? Col::Debit : Col::Credit, QString());
  target.currentCol = settled;
}

void State::WriteDetails(Target& target) {
  GridModel& grid = *target.worksheet;
  const int row = target.currentRow;
  // Empty boxes are written too, so clearing an item in the dialog clears its cell.
  for (const ItemCell& item : kItemCells) grid.SetText(row, item.column, Text(item.box));
  grid.SetText(row, Col::BankBillCode, Text(Control::BankBillCode));
  grid.SetText(row, Col::CheckNo, Text(Control::CheckNo));
  grid.SetText(row, Col::BusinessNo, Text(Control::BusinessNo));

  const bool credit = target.currentCol == Col::Credit;
  // With the current column on neither side, nothing tells which pair to fill, so the currency,
  // rate, quantity and price cells keep their content.
  if (!credit && target.currentCol != Col::Debit) return;
  grid.SetText(row, credit ? Col::CurrencyCredit : Col::CurrencyDebit, Text(Control::Currency));
  grid.SetText(row, credit ? Col::CurrencyDebit : Col::CurrencyCredit, QString());
  grid.SetText(row, Col::Rate, Text(Control::Rate));
  grid.SetText(row, credit ? Col::QuantityCredit : Col::QuantityDebit, Text(Control::Quantity));
  grid.SetText(row, credit ? Col::QuantityDebit : Col::QuantityCredit, QString());
  grid.SetText(row, Col::UnitPrice, Text(Control::UnitPrice));
}

// Drops everything from the first join mark and adds the names afresh, so a repeated OK does not
// pile them up: "Rent---Old" with department "Sales" and number "A01" becomes
// "Rent---Sales---A01".
QString State::RebuiltLineText() const {
  QString text = lineText_;
  const qsizetype cut = text.indexOf(kJoin);
  if (cut >= 0) text.truncate(cut);
  for (const QString& part : {LabelText(Label::ProjectName), LabelText(Label::CustomerName),
                              LabelText(Label::DepartmentName), LabelText(Label::ClerkName),
                              Text(Control::BusinessNo)}) {
    if (!part.isEmpty()) text += kJoin + part;
  }
  return text;
}

}  // namespace LineDetail
