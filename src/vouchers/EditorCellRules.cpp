/*
 * Turns an account's check flags and rate type into yes-or-no answers and user texts for one grid
 * row. Two currency tests feed the rest: one looks at the rate type alone, the other also queries
 * the currency's name and compares it with the base currency's. LacksLineDetail matches the same
 * flags against the row's cells, while CellTip finds the account by the row's code and then asks
 * NeedsLineDetail. No state is kept here between calls.
 */
#include "vouchers/EditorCellRules.h"

#include <optional>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "report/GridModel.h"
#include "vouchers/VoucherSheet.h"

namespace EditorCellRules {
namespace {

// Rate type 3 is left out: only KeepsOtherCurrency accepts it, so such an account can reach the
// dialog by the button but not through its currency on a paste or a digit.
bool KeepsForeignCurrency(const ClsAccount& account) { return account.RateType() == 1 || account.RateType() == 2; }

bool KeepsAuxiliaryItems(const ClsAccount& account) {
  return account.IsCustomerCheck() || account.IsDepartmentCheck() || account.IsEmployeeCheck() ||
         account.IsProjectCheck();
}

// An account kept in a currency is one for the dialog only when that currency is not the base
// currency: a base-currency account with a rate type has no foreign amount to type.
bool KeepsOtherCurrency(const ClsAccount& account) {
  // Tested before the name is fetched, so an account without a rate type costs no query.
  if (account.RateType() < 1 || account.RateType() > 3) return false;
  return AccountCurrencyName(account.AccountCode()) != ModAccountWrap::AccountWrap().GetBWBName().trimmed();
}

}  // namespace

// An account kept only by department gives true for Button and Paste but false for Digit, because
// its amount is still typed in the cell.
bool NeedsLineDetail(const ClsAccount& account, DetailForm form) {
  switch (form) {
    case DetailForm::Button:
      return KeepsOtherCurrency(account) || KeepsAuxiliaryItems(account) || account.IsQuantityCheck() ||
             account.IsWLHS();
    case DetailForm::Paste:
      return KeepsForeignCurrency(account) || KeepsAuxiliaryItems(account) || account.IsQuantityCheck();
    case DetailForm::Digit: return KeepsForeignCurrency(account) || account.IsQuantityCheck();
  }
  return false;
}

// Currency is asked about before quantity, so an account kept by both gets the currency text.
QString AmountInDialogPrompt(const ClsAccount& account) {
  const QString name = QStringLiteral("科目") + account.AccountName();
  if (KeepsForeignCurrency(account)) return name + QStringLiteral("按外币核算，请输入外币金额。");
  if (account.IsQuantityCheck()) return name + QStringLiteral("按数量核算，请输入数量。");
  return QString();
}

// Text of blanks counts as empty, and a figure is lacking only when both its debit and credit
// cells are 0. The foreign amount needs both currency tests to hold, so rate type 3 or the base
// currency never asks for one here.
bool LacksLineDetail(const GridModel& sheet, int row, const ClsAccount& account) {
  const auto empty = [&sheet, row](int col) { return sheet.Text(row, col).trimmed().isEmpty(); };
  const auto noFigure = [&sheet, row](int col) { return sheet.Value(row, col) == 0; };
  using namespace VoucherSheet;
  return (account.IsCustomerCheck() && empty(kCustomerId)) || (account.IsDepartmentCheck() && empty(kDepartmentId)) ||
         (account.IsEmployeeCheck() && empty(kClerkId)) || (account.IsProjectCheck() && empty(kProjectId)) ||
         (account.IsWLHS() && empty(kBusinessNo)) ||
         (KeepsForeignCurrency(account) && KeepsOtherCurrency(account) && noFigure(kCurrencyDebit) && noFigure(kCurrencyCredit)) ||
         (account.IsQuantityCheck() && noFigure(kQuantityDebit) && noFigure(kQuantityCredit));
}

QString AccountCurrencyName(const QString& code) {
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) return QString();
  // A missing row and a null name both end as "", which callers cannot tell apart.
  const std::optional<DbValue> name = Database::GetValue(
      QStringLiteral("SELECT TBL_Rate.RAT_Type FROM TBL_Rate INNER JOIN TBL_Account "
                     "ON TBL_Rate.Rat_Code = TBL_Account.ACC_BZ WHERE TBL_Account.ACC_Code = ? LIMIT 1"),
      {DbValue(trimmed)});
  return name && name->HasValue() ? name->ToString().trimmed() : QString();
}

QString CellTip(const GridModel& sheet, int row, int col) {
  switch (col) {
    case VoucherSheet::kExplanation: return QStringLiteral("按[Ctrl+O]按钮，选择摘要。");
    case VoucherSheet::kAccountCode: return QStringLiteral("按[Ctrl+O]按钮，选择科目。");
    case VoucherSheet::kAccountName: return QStringLiteral("科目名称不可以输入,选择科目后自动显示。");
    case VoucherSheet::kDetailButton: return QStringLiteral("打开辅助核算输入窗口。");
    case VoucherSheet::kDebit:
    case VoucherSheet::kCredit: {
      const QString code = sheet.Text(row, VoucherSheet::kAccountCode).trimmed();
      const std::optional<ClsAccount> account = code.isEmpty() ? std::nullopt : ModAccount::GetAccount(code);
      // Asks the Digit form because the tip promises that a digit opens the dialog.
      if (account && NeedsLineDetail(*account, DetailForm::Digit)) {
        return QStringLiteral("按任意数字健，打开辅助核算金额输入窗口。");
      }
      return QString();
    }
    default: return QString();
  }
}

}  // namespace EditorCellRules
