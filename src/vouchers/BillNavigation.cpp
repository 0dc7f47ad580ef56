#include "vouchers/BillNavigation.h"

#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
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

// A step the damage keeps from being read tells the damage; the window then offers no step.
std::optional<Recordset> Read(const QString& sql, const DbParams& params) {
  std::optional<Recordset> rs = Database::GetRecordset(sql, params);
  if (!rs) ModCommon::ToldDamage(QStringLiteral("ModBill.navigation"));
  return rs;
}

// -1 for no such voucher; nothing when the table cannot be read.
std::optional<qint32> IdOf(const QString& sql, const DbParams& params = {}) {
  const std::optional<Recordset> rs = Read(sql, params);
  if (!rs) return std::nullopt;
  if (rs->RecordCount() == 0 || !rs->Value(0, 0).HasValue()) return -1;
  return static_cast<qint32>(rs->Value(0, 0).ToInt64());
}

// A voucher's place in the order.
struct Place {
  DbValue month;  // null for a voucher without a date
  DbValue no;
};

// The voucher's place in *place, none when no stored voucher has the id; false when the table
// cannot be read.
bool ReadPlace(qint32 masterId, std::optional<Place>* place) {
  const std::optional<Recordset> rs =
      Read(QStringLiteral("SELECT substr(VCH_EnterDate, 1, 7), VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
           {masterId});
  if (!rs) return false;
  if (rs->RecordCount() > 0) place->emplace(Place{rs->Value(0, 0), rs->Value(0, 1)});
  return true;
}

// A voucher stepped onto that cannot be read is said as its opening says it: the damage once, with
// its remedy; a value that cannot be taken, by voucher and value. The window then stays where it was.
std::optional<ClsBillMaster> BillOf(const std::optional<qint32>& masterId) {
  if (!masterId || *masterId == -1) return std::nullopt;
  const QString where = QStringLiteral("ModBill.navigation");
  const std::optional<std::optional<ClsBillMaster>> read = ReadBill(*masterId);
  if (!read) {
    if (!ModCommon::ToldDamage(where)) {
      ModCommon::ShowMsg(ModCommon::ReadFailureText(QStringLiteral("凭证无法打开。"), where), Msg::OKOnly + Msg::Exclamation);
    }
    return std::nullopt;
  }
  return *read;
}

}  // namespace

std::optional<qint32> GetFirstBillId() {
  return IdOf(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster") + kAscending);
}
std::optional<qint32> GetLastBillId() {
  return IdOf(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster") + kDescending);
}

std::optional<qint32> GetPreviousBillId(qint32 masterId) {
  std::optional<Place> place;
  if (!ReadPlace(masterId, &place)) return std::nullopt;
  if (!place) return GetLastBillId();
  std::optional<qint32> previous = IdOf(kSelect + kMonth + QStringLiteral(" IS ? AND (VCH_No, VCH_MasterId) < (?, ?) "
                                                                          "ORDER BY VCH_No DESC, VCH_MasterId DESC LIMIT 1"),
                                        {place->month, place->no, masterId});
  if (previous == -1 && !place->month.IsNull()) {
    previous = IdOf(kSelect + kMonth + QStringLiteral(" < ?") + kDescending, {place->month});
    if (previous == -1) previous = IdOf(kSelect + kMonth + QStringLiteral(" IS NULL") + kDescending);
  }
  return previous == -1 ? masterId : previous;
}

std::optional<qint32> GetNextBillId(qint32 masterId) {
  std::optional<Place> place;
  if (!ReadPlace(masterId, &place)) return std::nullopt;
  if (!place) return -1;
  const std::optional<qint32> next = IdOf(kSelect + kMonth + QStringLiteral(" IS ? AND (VCH_No, VCH_MasterId) > (?, ?) "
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
