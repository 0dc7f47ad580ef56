#pragma once

#include <QString>

class DbValue;

// One row of TBL_Account as every part of the program passes an account around. Setters take
// values straight from database columns; a value that cannot be converted leaves the field as it
// was and the setter answers false.
class ClsAccount {
 public:
  // The open-item picker's hand-back; never stored.
  QString AccountOPERATIONNO;
  QString AccountDLRELATION;
  QString AccountBALANCE;

  const QString& AccountWLHS() const { return wlhs_; }  // "True" or "False"
  bool SetAccountWLHS(const DbValue& value);
  void SetAccountWLHS(bool on) { wlhs_ = on ? QStringLiteral("True") : QStringLiteral("False"); }
  bool IsWLHS() const { return wlhs_.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

  const QString& AccountCode() const { return code_; }
  void SetAccountCode(const QString& code) { code_ = code; }
  const QString& AccountName() const { return name_; }
  void SetAccountName(const QString& name) { name_ = name; }
  int AccountLevel() const { return level_; }
  bool SetAccountLevel(const DbValue& value) { return SetShort(level_, value); }
  int AccountType() const { return type_; }
  bool SetAccountType(const DbValue& value) { return SetShort(type_, value); }
  int RateType() const { return rateType_; }
  bool SetRateType(const DbValue& value) { return SetShort(rateType_, value); }
  const QString& CurrencyType() const { return currency_; }
  // A null keeps the old currency code.
  void SetCurrencyType(const DbValue& value);
  int DebitCredit() const { return side_; }
  bool SetDebitCredit(const DbValue& value) { return SetShort(side_, value); }
  // True only when the stored number is exactly 1.
  bool IsQuantityCheck() const { return quantity_ == 1; }
  int QuantityValue() const { return quantity_; }
  bool SetIsQuantityCheck(const DbValue& value) { return SetShort(quantity_, value); }
  const QString& Unit() const { return unit_; }
  void SetUnit(const QString& unit) { unit_ = unit; }
  const QString& FZHS() const { return fzhs_; }
  void SetFZHS(const QString& flags) { fzhs_ = flags; }

  // Auxiliary dimensions: positions 1..4 of FZHS holding "1".
  bool IsCustomerCheck() const { return Flag(0); }
  bool IsDepartmentCheck() const { return Flag(1); }
  bool IsEmployeeCheck() const { return Flag(2); }
  bool IsProjectCheck() const { return Flag(3); }

  // Whether no other account code begins with this code (one query on the open set).
  bool IsLeave() const;

 private:
  static bool SetShort(int& field, const DbValue& value);
  bool Flag(int position) const { return fzhs_.size() > position && fzhs_.at(position) == QLatin1Char('1'); }

  QString wlhs_;
  QString code_;
  QString name_;
  int level_ = 0;
  int type_ = 0;
  int rateType_ = 0;
  QString currency_;
  int side_ = 0;
  int quantity_ = 0;
  QString unit_;
  QString fzhs_;
};
