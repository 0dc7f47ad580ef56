#pragma once

#include <QString>
#include <optional>

#include "data/DbValue.h"

class ClsAccount;

// One voucher line (a row of TBL_BillDetail). Setters take a value of any kind and convert it
// (see ModRecordValue); they answer false, keeping the field, when the value cannot be converted.
// A null is ignored (true, field kept) by the account code, the figures and the four item ids,
// refused (false) by the ids, the explanation, the settlement and cheque numbers, and kept by the
// business number.
class ClsBillDetail {
 public:
  // The business number (业务编号), stored as given, null included.
  const DbValue& MasterNewNo() const { return masterNewNo_; }
  void SetMasterNewNo(const DbValue& value) { masterNewNo_ = value; }

  qint32 DetailID() const { return detailId_; }
  bool SetDetailID(const DbValue& value);
  qint32 MasterId() const { return masterId_; }
  bool SetMasterId(const DbValue& value);
  const QString& Explanation() const { return explanation_; }
  bool SetExplanation(const DbValue& value);
  const QString& AccountCode() const { return accountCode_; }
  bool SetAccountCode(const DbValue& value);
  // The account of the code, read from the chart on every call; nothing for an unknown code.
  std::optional<ClsAccount> account() const;

  double DebitAmount() const { return debitAmount_; }
  bool SetDebitAmount(const DbValue& value);
  double CreditAmount() const { return creditAmount_; }
  bool SetCreditAmount(const DbValue& value);
  double CurrencyDebit() const { return currencyDebit_; }
  bool SetCurrencyDebit(const DbValue& value);
  double CurrencyCredit() const { return currencyCredit_; }
  bool SetCurrencyCredit(const DbValue& value);
  // Carried for showing and editing only: the store does not write them.
  double Rate() const { return rate_; }
  bool SetRate(const DbValue& value);
  double UnitPrice() const { return unitPrice_; }
  bool SetUnitPrice(const DbValue& value);
  double QuantityDebit() const { return quantityDebit_; }
  bool SetQuantityDebit(const DbValue& value);
  double QuantityCredit() const { return quantityCredit_; }
  bool SetQuantityCredit(const DbValue& value);

  const QString& DepartmentID() const { return departmentId_; }
  bool SetDepartmentID(const DbValue& value);
  const QString& ClerkID() const { return clerkId_; }
  bool SetClerkID(const DbValue& value);
  const QString& ProjectID() const { return projectId_; }
  bool SetProjectID(const DbValue& value);
  const QString& CustomerID() const { return customerId_; }
  bool SetCustomerID(const DbValue& value);

  const QString& BankBillCode() const { return bankBillCode_; }
  bool SetBankBillCode(const DbValue& value);
  const QString& CheckNo() const { return checkNo_; }
  bool SetCheckNo(const DbValue& value);

 private:
  qint32 detailId_ = 0;
  qint32 masterId_ = 0;
  QString explanation_;
  QString accountCode_;
  double debitAmount_ = 0;
  double creditAmount_ = 0;
  double currencyDebit_ = 0;
  double currencyCredit_ = 0;
  double rate_ = 0;
  double unitPrice_ = 0;
  double quantityDebit_ = 0;
  double quantityCredit_ = 0;
  QString departmentId_;
  QString clerkId_;
  QString projectId_;
  QString customerId_;
  QString bankBillCode_;
  QString checkNo_;
  DbValue masterNewNo_;
};
