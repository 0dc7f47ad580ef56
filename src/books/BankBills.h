#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Bank statement lines (银行对账单) in TBL_BankBill. A line is identified by its settlement number
// together with its account.
struct clsBankBill {
  QString AccountCode;
  QString BankBillCode;
  QString Method;      // stored as null when empty
  QDate BankBillDate;  // stored as null when not valid
  double AmountDebit = 0;
  double AmountCredit = 0;
  QString BillMemo;  // stored as null when empty
  bool Status = false;
};

// The opening outstanding items of one bank account for one period.
struct ClsBankRest {
  int Range = 0;
  QString AccountCode;
  double UnitRest = 0;
  double UnitIn = 0;
  double UnitOut = 0;
  double BankRest = 0;
  double BankIn = 0;
  double BankOut = 0;
};

namespace ModBankBill {

// Whether a line with this settlement number exists under this account; nothing when it cannot be
// read.
std::optional<bool> ExistsBankBillCode(const QString& bankBillCode, const QString& accountCode);

// One statement each, values bound; true when a row was written.
bool InsertBankBill(const clsBankBill& bill);
bool UpdateBankBill(const clsBankBill& bill);

// The codes of the leaf accounts under "1002", in table order.
QStringList BankAccounts();

enum class Mode { New, Update };

// The save of the statement-line window: the checks ("请选择账户！", "请输入结算号！",
// "银行借方或贷方必须输入其中之一！"), the existence test ("结算号已存在!" / "结算号为" + number +
// "的对账单不存在!") and the outcome ("对账单保存成功!", "对账单保存失败!", "对账单更新成功!",
// "对账单更新失败!"), each shown through the prompter. Answers the text shown: "" when the year was
// found damaged (told once, with its remedy) or the lookup failed (told).
QString SaveBankBill(const clsBankBill& bill, Mode mode);

}  // namespace ModBankBill
