#include "books/BankBills.h"

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"

namespace ModBankBill {
namespace {

DbValue TextOrNull(const QString& text) { return text.isEmpty() ? DbValue::Null() : DbValue(text); }

// A date as 'yyyy-MM-dd' text, or null when there is none.
DbValue DateOrNull(const QDate& date) { return date.isValid() ? DbValue(date) : DbValue::Null(); }

QString Shown(const QString& text) {
  ModCommon::MsgBox(text, Msg::OKOnly);
  return text;
}

}  // namespace

std::optional<bool> ExistsBankBillCode(const QString& bankBillCode, const QString& accountCode) {
  const auto count = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_BankBill WHERE BankBillCode = ? AND AccountCode = ?"),
      {bankBillCode, accountCode});
  if (!count) return std::nullopt;
  return count->ToInt() > 0;
}

bool InsertBankBill(const clsBankBill& bill) {
  return Database::ExecuteSql(
             QStringLiteral("INSERT INTO TBL_BankBill (AccountCode, BankBillCode, Method, BankBillDate, AmountDebit, "
                            "AmountCredit, BillMemo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {bill.AccountCode, bill.BankBillCode, TextOrNull(bill.Method), DateOrNull(bill.BankBillDate),
              bill.AmountDebit, bill.AmountCredit, TextOrNull(bill.BillMemo)}) > 0;
}

bool UpdateBankBill(const clsBankBill& bill) {
  return Database::ExecuteSql(
             QStringLiteral("UPDATE TBL_BankBill SET Method = ?, BankBillDate = ?, AmountDebit = ?, AmountCredit = ?, "
                            "BillMemo = ? WHERE BankBillCode = ? AND AccountCode = ?"),
             {TextOrNull(bill.Method), DateOrNull(bill.BankBillDate), bill.AmountDebit, bill.AmountCredit,
              TextOrNull(bill.BillMemo), bill.BankBillCode, bill.AccountCode}) > 0;
}

QStringList BankAccounts() {
  QStringList codes;
  const auto leaves = ModAccount::GetLeafAccounts(QStringLiteral("1002"));
  // A chart that cannot be read is told, never offered as a set without bank accounts.
  if (!leaves) {
    ModCommon::ShowInternalError(QStringLiteral("银行对账单"));
    return codes;
  }
  for (const ClsAccount& account : *leaves) codes.append(account.AccountCode());
  return codes;
}

QString SaveBankBill(const clsBankBill& bill, Mode mode) {
  if (bill.AccountCode.isEmpty()) return Shown(QStringLiteral("请选择账户！"));
  if (bill.BankBillCode.isEmpty()) return Shown(QStringLiteral("请输入结算号！"));
  if (bill.AmountDebit == 0 && bill.AmountCredit == 0) return Shown(QStringLiteral("银行借方或贷方必须输入其中之一！"));
  ModCommon::BeginRead();
  // A number the damaged year keeps from being looked up is told so, never taken for one not stored.
  const std::optional<bool> exists = ExistsBankBillCode(bill.BankBillCode, bill.AccountCode);
  if (!exists) {
    ModCommon::ShowInternalError(QStringLiteral("银行对账单"));
    return QString();
  }
  // A write the damage refused was told as the damage, with its remedy: that is the whole answer.
  const auto outcome = [](bool written, const QString& done, const QString& failed) {
    if (!written && ModCommon::MetDamage()) return QString();
    return Shown(written ? done : failed);
  };
  if (mode == Mode::New) {
    if (*exists) return Shown(QStringLiteral("结算号已存在!"));
    return outcome(InsertBankBill(bill), QStringLiteral("对账单保存成功!"), QStringLiteral("对账单保存失败!"));
  }
  if (!*exists) return Shown(QStringLiteral("结算号为") + bill.BankBillCode + QStringLiteral("的对账单不存在!"));
  return outcome(UpdateBankBill(bill), QStringLiteral("对账单更新成功!"), QStringLiteral("对账单更新失败!"));
}

}  // namespace ModBankBill
