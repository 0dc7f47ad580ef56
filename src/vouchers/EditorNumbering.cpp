#include "vouchers/EditorNumbering.h"

#include "data/Database.h"
#include "vouchers/BillMonth.h"

namespace EditorNumbering {
namespace {

bool SameMonth(const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }

// Moves the numbers of the place's type and month from `from` upward by `delta`, every voucher but
// `except`.
DbStatement Shift(const Place& place, qint32 from, int delta, qint32 except) {
  const BillMonth month(place.date);
  return DbStatement(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = VCH_No + ? WHERE VCH_BillType = ? "
                                    "AND VCH_EnterDate >= ? AND VCH_EnterDate < ? AND VCH_No >= ? "
                                    "AND VCH_MasterId <> ?"),
                     {delta, place.type, month.first, month.next, from, except});
}

struct Target {
  qint64 others = 0;  // vouchers of the type and month besides the one saved
  bool taken = false;  // one of them carries the number once the old gap is closed
};

// What the target month holds once `closing` (the old place of a moved voucher, if any) is closed.
std::optional<Target> ReadTarget(const Place& to, qint32 except, const std::optional<Place>& closing) {
  const BillMonth month(to.date);
  const bool closesHere = closing && closing->type == to.type && SameMonth(closing->date, to.date);
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT count(*), ifnull(sum(CASE WHEN ? AND VCH_No > ? THEN VCH_No - 1 ELSE VCH_No END = ?), 0) "
                     "FROM TBL_BillMaster WHERE VCH_BillType = ? AND VCH_EnterDate >= ? AND VCH_EnterDate < ? "
                     "AND VCH_MasterId <> ?"),
      {closesHere, closing ? closing->no : 0, to.no, to.type, month.first, month.next, except});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  return Target{rs->Value(0, 0).ToInt64(), rs->Value(0, 1).ToInt64() > 0};
}

}  // namespace

bool SamePlace(const Place& a, const Place& b) {
  return a.type == b.type && a.no == b.no && SameMonth(a.date, b.date);
}

std::optional<Plan> PlanInsert(const Place& to) {
  if (to.no < 1) return std::nullopt;
  const std::optional<Target> target = ReadTarget(to, 0, std::nullopt);
  if (!target) return std::nullopt;
  Plan plan;
  plan.no = to.no;
  if (target->taken) plan.statements.push_back(Shift(to, to.no, 1, 0));
  return plan;
}

std::optional<Plan> PlanMove(qint32 masterId, const Place& from, const Place& to) {
  if (to.no < 1) return std::nullopt;
  Plan plan;
  plan.no = to.no;
  if (SamePlace(from, to)) return plan;
  // A voucher stored below 1 sits outside the numbering: leaving it opens no gap.
  const std::optional<Place> closing = from.no >= 1 ? std::optional<Place>(from) : std::nullopt;
  Place target = to;
  std::optional<Target> read = ReadTarget(target, masterId, closing);
  if (!read) return std::nullopt;
  if (target.no > read->others + 1) {
    target.no = qint32(read->others + 1);
    read = ReadTarget(target, masterId, closing);
    if (!read) return std::nullopt;
  }
  plan.no = target.no;
  if (closing) plan.statements.push_back(Shift(from, from.no + 1, -1, masterId));
  if (read->taken) plan.statements.push_back(Shift(target, target.no, 1, masterId));
  return plan;
}

}  // namespace EditorNumbering
