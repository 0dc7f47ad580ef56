#include "vouchers/BillNavigation.h"

#include "data/Database.h"
#include "vouchers/BillLoad.h"
#include "vouchers/ClsBillMaster.h"

namespace ModBill {
namespace {

// The voucher order, in the expressions of its index. A step seeks within the voucher's own
// month first and then into the months around it, so that each query reads a single index
// entry (a row value over the month expression would scan the index instead). Vouchers without
// a date have a null month and come first.
const QString kMonth = QStringLiteral("substr(VCH_EnterDate, 1, 7)");
const QString kSelect = QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE ");
const QString kAscending = QStringLiteral(" ORDER BY substr(VCH_EnterDate, 1, 7), VCH_No, VCH_MasterId LIMIT 1");
const QString kDescending =
    QStringLiteral(" ORDER BY substr(VCH_EnterDate, 1, 7) DESC, VCH_No DESC, VCH_MasterId DESC LIMIT 1");

qint32 IdOf(const QString& sql, const DbParams& params = {}) {
  const std::optional<DbValue> id = Database::GetValue(sql, params);
  if (!id || !id->HasValue()) return -1;
  return static_cast<qint32>(id->ToInt64());
}

// A voucher's place in the order.
struct Place {
  DbValue month;  // null for a voucher without a date
  DbValue no;
};

// Nothing when no stored voucher has the id.
std::optional<Place> PlaceOf(qint32 masterId) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT substr(VCH_EnterDate, 1, 7), VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
      {masterId});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  return Place{rs->Value(0, 0), rs->Value(0, 1)};
}

std::optional<ClsBillMaster> BillOf(qint32 masterId) {
  if (masterId == -1) return std::nullopt;
  return GetBill(masterId);
}

}  // namespace

qint32 GetFirstBillId() { return IdOf(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster") + kAscending); }
qint32 GetLastBillId() { return IdOf(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster") + kDescending); }

qint32 GetPreviousBillId(qint32 masterId) {
  const std::optional<Place> place = PlaceOf(masterId);
  if (!place) return GetLastBillId();
  qint32 previous = IdOf(kSelect + kMonth + QStringLiteral(" IS ? AND (VCH_No, VCH_MasterId) < (?, ?) "
                                                           "ORDER BY VCH_No DESC, VCH_MasterId DESC LIMIT 1"),
                         {place->month, place->no, masterId});
  if (previous == -1 && !place->month.IsNull()) {
    previous = IdOf(kSelect + kMonth + QStringLiteral(" < ?") + kDescending, {place->month});
    if (previous == -1) previous = IdOf(kSelect + kMonth + QStringLiteral(" IS NULL") + kDescending);
  }
  return previous == -1 ? masterId : previous;
}

qint32 GetNextBillId(qint32 masterId) {
  const std::optional<Place> place = PlaceOf(masterId);
  if (!place) return -1;
  const qint32 next = IdOf(kSelect + kMonth + QStringLiteral(" IS ? AND (VCH_No, VCH_MasterId) > (?, ?) "
                                                             "ORDER BY VCH_No, VCH_MasterId LIMIT 1"),
                           {place->month, place->no, masterId});
  if (next != -1) return next;
  if (place->month.IsNull()) return IdOf(kSelect + kMonth + QStringLiteral(" IS NOT NULL") + kAscending);
  return IdOf(kSelect + kMonth + QStringLiteral(" > ?") + kAscending, {place->month});
}

std::optional<qint32> GetRedBillIdChecked(qint32 masterId) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_RelatedID = ? ORDER BY VCH_MasterId LIMIT 1"),
      {masterId});
  if (!rs) return std::nullopt;
  if (rs->RecordCount() == 0 || !rs->Value(0, 0).HasValue()) return -1;
  return static_cast<qint32>(rs->Value(0, 0).ToInt64());
}

qint32 GetRedBillId(qint32 masterId) { return GetRedBillIdChecked(masterId).value_or(-1); }

std::optional<ClsBillMaster> GetFirstBill() { return BillOf(GetFirstBillId()); }
std::optional<ClsBillMaster> GetLastBill() { return BillOf(GetLastBillId()); }
std::optional<ClsBillMaster> GetPreviousBill(qint32 masterId) { return BillOf(GetPreviousBillId(masterId)); }
std::optional<ClsBillMaster> GetNextBill(qint32 masterId) { return BillOf(GetNextBillId(masterId)); }
std::optional<ClsBillMaster> GetRedBill(qint32 masterId) { return BillOf(GetRedBillId(masterId)); }

}  // namespace ModBill
