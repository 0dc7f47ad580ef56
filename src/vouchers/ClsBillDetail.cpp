/*
 * Converts loosely typed values into the fields of a voucher line. Each setter here goes through
 * Required or Optional, which differ only in how they take a null. Both convert first and assign
 * afterwards, so a false answer leaves the field as it was, and the caller has to check it to
 * notice.
 */
#include "vouchers/ClsBillDetail.h"

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "vouchers/RecordValue.h"

namespace {

// A field that refuses a null: the value must convert.
template <typename T, typename Convert>
bool Required(T& field, const DbValue& value, Convert convert) {
  // Null is not tested here: refusing it rests on the converter giving no result for it.
  const auto converted = convert(value);
  if (!converted) return false;
  field = *converted;
  return true;
}

// A field that ignores a null: only a value that does not convert is refused.
template <typename T, typename Convert>
bool Optional(T& field, const DbValue& value, Convert convert) {
  // Success does not mean the field was set: a debit of 50 stays 50 after a null. Clearing it
  // takes an explicit 0.
  if (!value.HasValue()) return true;
  return Required(field, value, convert);
}

const auto kWhole = ModRecordValue::Whole;
const auto kNumber = ModRecordValue::Number;
const auto kText = ModRecordValue::Text;

}  // namespace

bool ClsBillDetail::SetDetailID(const DbValue& value) { return Required(detailId_, value, kWhole); }
bool ClsBillDetail::SetMasterId(const DbValue& value) { return Required(masterId_, value, kWhole); }
bool ClsBillDetail::SetExplanation(const DbValue& value) { return Required(explanation_, value, kText); }
bool ClsBillDetail::SetAccountCode(const DbValue& value) { return Optional(accountCode_, value, kText); }

std::optional<ClsAccount> ClsBillDetail::account() const {
  // A line without a code is answered here, without a lookup in the chart.
  if (accountCode_.isEmpty()) return std::nullopt;
  return ModAccount::GetAccount(accountCode_);
}

bool ClsBillDetail::SetDebitAmount(const DbValue& value) { return Optional(debitAmount_, value, kNumber); }
bool ClsBillDetail::SetCreditAmount(const DbValue& value) { return Optional(creditAmount_, value, kNumber); }
bool ClsBillDetail::SetCurrencyDebit(const DbValue& value) { return Optional(currencyDebit_, value, kNumber); }
bool ClsBillDetail::SetCurrencyCredit(const DbValue& value) { return Optional(currencyCredit_, value, kNumber); }
bool ClsBillDetail::SetRate(const DbValue& value) { return Optional(rate_, value, kNumber); }
bool ClsBillDetail::SetUnitPrice(const DbValue& value) { return Optional(unitPrice_, value, kNumber); }
bool ClsBillDetail::SetQuantityDebit(const DbValue& value) { return Optional(quantityDebit_, value, kNumber); }
bool ClsBillDetail::SetQuantityCredit(const DbValue& value) { return Optional(quantityCredit_, value, kNumber); }
bool ClsBillDetail::SetDepartmentID(const DbValue& value) { return Optional(departmentId_, value, kText); }
bool ClsBillDetail::SetClerkID(const DbValue& value) { return Optional(clerkId_, value, kText); }
bool ClsBillDetail::SetProjectID(const DbValue& value) { return Optional(projectId_, value, kText); }
bool ClsBillDetail::SetCustomerID(const DbValue& value) { return Optional(customerId_, value, kText); }
// The store writes an empty settlement or cheque number as null, and these two setters refuse
// null. For a line stored without them, false is therefore the normal answer, and on a fresh line
// the field simply stays empty.
bool ClsBillDetail::SetBankBillCode(const DbValue& value) { return Required(bankBillCode_, value, kText); }
bool ClsBillDetail::SetCheckNo(const DbValue& value) { return Required(checkNo_, value, kText); }
