#include "vouchers/EditorRules.h"

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Messages.h"
#include "vouchers/BillDate.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/LineDetailItems.h"
#include "vouchers/VoucherSheet.h"

namespace EditorRules {
namespace {

using EditorSave::Refusal;

Refusal Refuse(const QString& message, Refusal::Focus focus, int row = 0, int col = 0) {
  ModCommon::ShowMsg(message, Msg::OKOnly | Msg::Exclamation);
  return Refusal{message, focus, row, col};
}

Refusal AtCell(const QString& message, int row, int col) { return Refuse(message, Refusal::Focus::Cell, row, col); }

Refusal InDialog(const ClsAccount& account, const char* text, int row) {
  return Refuse(QStringLiteral("科目") + account.AccountName() + QString::fromUtf8(text), Refusal::Focus::DetailDialog,
                row);
}

// The account code as a number: nothing when it reads as none.
std::optional<double> CodeNumber(const QString& code) {
  bool ok = false;
  const double value = code.trimmed().toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// Foreign amounts are asked for where the line-detail dialog can take them: an account kept in a
// currency of its own that is not the set's base currency.
bool KeepsForeignCurrency(const ClsAccount& account) {
  if (account.RateType() != 1 && account.RateType() != 2) return false;
  const QString currency = account.CurrencyType().trimmed();
  return !currency.isEmpty() &&
         currency.compare(ModAccountWrap::AccountWrap().GetBWBCode().trimmed(), Qt::CaseInsensitive) != 0;
}

bool BusinessNoEmpty(const ClsBillDetail& line) {
  return line.MasterNewNo().IsNull() || line.MasterNewNo().ToString().isEmpty();
}

// An item picked while the voucher was being written may have been deleted since, in another
// window or another copy of the program: the line would point at nothing. The box of the first
// item the account is kept by that its list no longer holds, unless a list could not be read.
struct ItemCheck {
  bool unread = false;
  std::optional<LineDetail::Control> missing;
};

ItemCheck MissingItem(const ClsBillDetail& line, const ClsAccount& account) {
  const struct {
    bool kept;
    LineDetail::Control box;
    QString id;
  } items[] = {
      {account.IsCustomerCheck(), LineDetail::Control::CustomerId, line.CustomerID()},
      {account.IsDepartmentCheck(), LineDetail::Control::DepartmentId, line.DepartmentID()},
      {account.IsEmployeeCheck(), LineDetail::Control::ClerkId, line.ClerkID()},
      {account.IsProjectCheck(), LineDetail::Control::ProjectId, line.ProjectID()},
  };
  for (const auto& item : items) {
    if (!item.kept) continue;
    const std::optional<bool> onFile = LineDetail::ItemOnFile(item.box, item.id);
    if (!onFile) return {true, std::nullopt};
    if (!*onFile) return {false, item.box};
  }
  return {};
}

const QString kNoSuchAccount = QStringLiteral("该科目代码不存在，请重新输入。");

QString NotLeaf(const QString& code) { return code + QStringLiteral("科目代码不是最子级科目，请重新输入。"); }

// A chart or an item list that could not be read tells nothing of what the line names.
QString UnreadText() { return ModCommon::ReadFailureText(QStringLiteral("保存失败，请重试。"), QStringLiteral("EditorRules")); }

}  // namespace

bool HasNoAccount(const ClsBillDetail& line) {
  if (line.AccountCode().isEmpty()) return true;
  const std::optional<double> number = CodeNumber(line.AccountCode());
  return number && *number == 0;
}

std::optional<QString> GoneFromLists(const ClsBillMaster& bill) {
  for (const ClsBillMaster::Line& line : bill.BillDetail()) {
    const StoreLookup<ClsAccount> account = ModAccount::LookUpAccount(line->AccountCode());
    if (account.failed) return std::nullopt;
    if (!account.found) return kNoSuchAccount;
    if (!account.found->IsLeave()) return NotLeaf(line->AccountCode());
    const ItemCheck items = MissingItem(*line, *account.found);
    if (items.unread) return std::nullopt;
    if (items.missing) return LineDetail::NotFoundMessage(*items.missing);
  }
  return QString();
}

std::optional<Refusal> CheckLine(const ClsBillDetail& line, int row) {
  using VoucherSheet::kAccountCode;
  using VoucherSheet::kDebit;
  using VoucherSheet::kExplanation;
  const bool noAmount = Amount::IsZero(line.DebitAmount()) && Amount::IsZero(line.CreditAmount());
  if (line.Explanation().isEmpty() && HasNoAccount(line) && noAmount) return std::nullopt;

  if (line.Explanation().isEmpty()) return AtCell(QStringLiteral("请输入摘要。"), row, kExplanation);
  // A code that is no number cannot name an account either.
  if (HasNoAccount(line) || !CodeNumber(line.AccountCode())) return AtCell(QStringLiteral("请输入科目。"), row, kAccountCode);
  const StoreLookup<ClsAccount> looked = ModAccount::LookUpAccount(line.AccountCode());
  if (looked.failed) return AtCell(UnreadText(), row, kAccountCode);
  if (!looked.found) return AtCell(kNoSuchAccount, row, kAccountCode);
  const ClsAccount* account = &*looked.found;
  if (!account->IsLeave()) return AtCell(NotLeaf(line.AccountCode()), row, kAccountCode);
  if (noAmount) return AtCell(QStringLiteral("请输入贷方或借方金额。"), row, kDebit);
  if (KeepsForeignCurrency(*account) && line.CurrencyCredit() == 0 && line.CurrencyDebit() == 0) {
    return InDialog(*account, "按外币核算，请输入外币金额。", row);
  }
  if (account->IsQuantityCheck() && line.QuantityCredit() == 0 && line.QuantityDebit() == 0) {
    return InDialog(*account, "按数量核算，请输入数量。", row);
  }
  if (account->IsCustomerCheck() && line.CustomerID().isEmpty()) {
    // The party has no cell of its own on the line: the user is told where it goes.
    return InDialog(*account, "按往来单位或个人核算，请输入往来单位或个人（点击该行末尾的“...”输入）。", row);
  }
  if (account->IsDepartmentCheck() && line.DepartmentID().isEmpty()) {
    return InDialog(*account, "按部门核算，请输入部门代码。", row);
  }
  if (account->IsEmployeeCheck() && line.ClerkID().isEmpty()) return InDialog(*account, "按职员核算，请输入职员代码。", row);
  if (account->IsProjectCheck() && line.ProjectID().isEmpty()) return InDialog(*account, "按项目核算，请输入项目代码。", row);
  const ItemCheck items = MissingItem(line, *account);
  if (items.unread) return Refuse(UnreadText(), Refusal::Focus::DetailDialog, row);
  if (items.missing) return Refuse(LineDetail::NotFoundMessage(*items.missing), Refusal::Focus::DetailDialog, row);
  if (account->IsWLHS() && BusinessNoEmpty(line)) {
    return Refuse(QStringLiteral("科目按项目核算，请输入业务编号。"), Refusal::Focus::DetailDialog, row);
  }
  return std::nullopt;
}

std::optional<Refusal> CheckVoucher(const ClsBillMaster& bill, int lastLineRow) {
  if (bill.BillType == -1) return Refuse(QStringLiteral("请选择凭证类型。"), Refusal::Focus::BillType);
  const double debit = Amount::Round(bill.DebitSum(), 2);
  const double credit = Amount::Round(bill.CreditSum(), 2);
  if (credit > kMaxTotal || debit > kMaxTotal) {
    return AtCell(QStringLiteral("凭证金额过大,系统不支持。"), 0, VoucherSheet::kDebit);
  }
  if (bill.BillDetail().size() < 2) {
    if (lastLineRow >= 1) return AtCell(QStringLiteral("请至少输入两条记录。"), lastLineRow, VoucherSheet::kExplanation);
    return Refuse(QStringLiteral("请至少输入两条记录。"), Refusal::Focus::None);
  }
  if (!Amount::Equal(debit, credit)) return AtCell(QStringLiteral("借贷金额不相等，请核对。"), 0, VoucherSheet::kDebit);
  if (!ModBill::CheckBillDate(bill.EnterDate)) return Refusal{QString(), Refusal::Focus::EnterDate};
  return std::nullopt;
}

}  // namespace EditorRules
