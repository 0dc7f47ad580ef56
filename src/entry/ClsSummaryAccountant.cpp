/*
 * Guards what a simple template's record takes from table values and finds its accounts. The
 * setters here leave a field as it was when they pass over a value; the accounts are looked up by
 * the code held at that moment.
 */
#include "entry/ClsSummaryAccountant.h"

#include <limits>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "vouchers/RecordValue.h"

namespace {

void SetUnlessNull(QString& code, const DbValue& value) {
  if (!value.IsNull()) code = value.ToString();
}

std::optional<ClsAccount> AccountOf(const QString& code) {
  // An empty code is answered without asking the chart.
  if (code.isEmpty()) return std::nullopt;
  return ModAccount::GetAccount(code);
}

}  // namespace

bool ClsSummaryAccountant::SetSummaryBillTypeCode(const DbValue& value) {
  const std::optional<qint32> whole = ModRecordValue::Whole(value);
  // The range is checked before the narrowing cast, which would turn 40000 into -25536.
  if (!whole || *whole < std::numeric_limits<qint16>::min() || *whole > std::numeric_limits<qint16>::max()) {
    return false;
  }
  billTypeCode_ = static_cast<qint16>(*whole);
  return true;
}

void ClsSummaryAccountant::SetSummaryDebitAccountCode(const DbValue& value) { SetUnlessNull(debitCode_, value); }
void ClsSummaryAccountant::SetSummaryCreditAccountCode(const DbValue& value) { SetUnlessNull(creditCode_, value); }

std::optional<ClsAccount> ClsSummaryAccountant::SummaryDebitAccount() const { return AccountOf(debitCode_); }
std::optional<ClsAccount> ClsSummaryAccountant::SummaryCreditAccount() const { return AccountOf(creditCode_); }
