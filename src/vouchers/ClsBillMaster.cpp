/*
 * Adds up the two sides of a voucher from its lines and converts loosely typed values into the
 * fields of an invoice. The setters change a field only after the value has proved usable.
 */
#include "vouchers/ClsBillMaster.h"

#include "vouchers/RecordValue.h"

// Added afresh on each call and not rounded, so compare it with CreditSum through a rounded
// difference, not with ==. Without lines it is 0.
double ClsBillMaster::DebitSum() const {
  double sum = 0;
  for (const Line& line : lines_) sum += line->DebitAmount();
  return sum;
}

double ClsBillMaster::CreditSum() const {
  double sum = 0;
  for (const Line& line : lines_) sum += line->CreditAmount();
  return sum;
}

namespace {

template <typename T, typename Convert>
bool Assign(T& field, const DbValue& value, Convert convert) {
  const auto converted = convert(value);
  if (!converted) return false;
  field = *converted;
  return true;
}

}  // namespace

bool ClsInvoice::SetInvoiceNo(const DbValue& value) { return Assign(invoiceNo_, value, ModRecordValue::Text); }
bool ClsInvoice::SetInvoiceType(const DbValue& value) { return Assign(invoiceType_, value, ModRecordValue::Text); }
bool ClsInvoice::SetAmount(const DbValue& value) { return Assign(amount_, value, ModRecordValue::Number); }
bool ClsInvoice::SetDescription(const DbValue& value) { return Assign(description_, value, ModRecordValue::Text); }
bool ClsInvoice::SetBillMasterId(const DbValue& value) { return Assign(billMasterId_, value, ModRecordValue::Whole); }
// A null and an invalid date are both refused before the assignment, so the earlier date stays.
bool ClsInvoice::SetInvoiceDate(const DbValue& value) {
  if (!value.HasValue()) return false;
  const QDate date = value.ToDate();
  if (!date.isValid()) return false;
  invoiceDate_ = date;
  return true;
}
