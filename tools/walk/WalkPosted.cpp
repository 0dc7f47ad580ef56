/*
 * Takes a snapshot of the open year's vouchers and tells what a step did to the posted ones. Read
 * runs one query for headers and one for lines and joins them in memory by voucher id, so a caller
 * reads once before the step and once after and hands both maps to Compare. Compare goes by the
 * earlier map, so a voucher found only in the later one is not looked at. Nothing is kept between
 * calls.
 */
#include "walk/WalkPosted.h"

#include <algorithm>

#include "data/Database.h"
#include "data/Recordset.h"

namespace WalkPosted {

namespace {
const QString kRule = QStringLiteral("过账不变");
}

std::optional<Posted> Read() {
  // quote() turns a NULL into the text NULL, so one missing field does not make the whole joined
  // header NULL and stays distinct from an empty string. The month is cut from the date's text:
  // 2024-03-15 gives 3, looked up among the ranges whose Flag is set.
  const auto masters = Database::GetRecordset(QStringLiteral(
      "SELECT m.VCH_MasterId, m.VCH_No, m.VCH_Status, ifnull(m.VCH_Post, ''), "
      "  EXISTS (SELECT 1 FROM TBL_Range WHERE Flag <> 0 AND Range = CAST(substr(m.VCH_EnterDate, 6, 2) AS INTEGER)), "
      "  ifnull(m.VCH_Checked, '') LIKE '机制%' OR m.VCH_AutoBillID <> 0 OR m.VCH_ServiceID IS NOT NULL, "
      "  quote(m.VCH_BillType) || '|' || quote(m.VCH_EnterDate) || '|' || quote(m.VCH_Attachment) || '|' || "
      "  quote(m.VCH_Remark) || '|' || quote(m.VCH_Enter) || '|' || quote(m.VCH_Checked) || '|' || quote(m.VCH_RedBlue) || '|' || "
      "  quote(m.VCH_RelatedID) FROM TBL_BillMaster m"));
  // Amounts are fixed to two decimals and quantities to four, so floating-point noise below that
  // is no change. The account stays out of the joined text because SameBooks compares it more
  // loosely.
  const auto lines = Database::GetRecordset(QStringLiteral(
      "SELECT DTL_MasterId, ifnull(DTL_AccountCode, ''), quote(DTL_Explanation) || ',' || "
      "  printf('%.2f,%.2f,%.2f,%.2f,%.4f,%.4f', DTL_DebitAmount, DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, "
      "  DTL_QuantityDebit, DTL_QuantityCredit) || ',' || quote(DTL_CustomerID) || ',' || quote(DTL_DepartmentID) || ',' || "
      "  quote(DTL_ClerkID) || ',' || quote(DTL_ProjectID) FROM TBL_BillDetail"));
  // An empty map here would make Compare report every posted voucher as gone.
  if (!masters || !lines) return std::nullopt;
  Posted posted;
  for (int r = 0; r < masters->RecordCount(); ++r) {
    Voucher v;
    v.number = masters->Value(r, 1).ToInt64();
    v.status = static_cast<int>(masters->Value(r, 2).ToInt64());
    v.poster = masters->Value(r, 3).ToString();
    v.closed = masters->Value(r, 4).ToInt64() != 0;
    v.machine = masters->Value(r, 5).ToInt64() != 0;
    v.header = masters->Value(r, 6).ToString();
    posted[masters->Value(r, 0).ToInt64()] = v;
  }
  for (int r = 0; r < lines->RecordCount(); ++r) {
    const auto found = posted.find(lines->Value(r, 0).ToInt64());
    // The account goes second in the pair, so sorting goes by figures and parties first. A line
    // without a header is dropped.
    if (found != posted.end()) found->second.lines.push_back({lines->Value(r, 2).ToString(), lines->Value(r, 1).ToString()});
  }
  // In an order of the lines' own content: the ids of rewritten rows say nothing of the books.
  for (auto& [id, v] : posted) std::sort(v.lines.begin(), v.lines.end());
  return posted;
}

namespace {

// The same header and lines, a line's account either kept or taken by a sub-account of it: a
// sub-account under a leaf takes the year's lines of the leaf, as the program asks first.
bool SameBooks(const Voucher& was, const Voucher& now) {
  if (was.header != now.header || was.lines.size() != now.lines.size()) return false;
  for (size_t i = 0; i < was.lines.size(); ++i) {
    // An account may only grow longer: 1001 to 100101 passes, 100101 to 1001 does not.
    if (was.lines[i].first != now.lines[i].first || !now.lines[i].second.startsWith(was.lines[i].second)) return false;
  }
  return true;
}

QString Text(const Voucher& v) {
  QStringList lines;
  for (const auto& [rest, code] : v.lines) lines << code + QLatin1Char(',') + rest;
  return v.header + QStringLiteral(" :: ") + lines.join(QStringLiteral(" ; "));
}

}  // namespace

QStringList Compare(const Posted& before, const Posted& after) {
  QStringList faults;
  for (const auto& [id, was] : before) {
    // Status 2 is posted; vouchers in another state before the step are free to change.
    if (was.status != 2) continue;
    // Made again, it may be gone or its id taken by the one made in its place.
    if (!was.closed && was.machine) continue;
    const auto found = after.find(id);
    const QString name = QStringLiteral("%1: 已过账凭证 %2 (%3号)").arg(kRule).arg(id).arg(was.number);
    if (found == after.end()) {
      faults << name + QStringLiteral(" 不见了");
      continue;
    }
    const Voucher& now = found->second;
    // The first branch that matches gives the voucher's only fault, so changed content hides a
    // changed number or state.
    if (!SameBooks(was, now)) {
      faults << name + QStringLiteral(" 被改动: ") + Text(was) + QStringLiteral(" => ") + Text(now);
    } else if (was.closed && now.closed && (now.number != was.number || now.status != 2 || now.poster != was.poster)) {
      faults << name + QStringLiteral(" 在已结账月份被改动: %1号 状态%2 → %3号 状态%4").arg(was.number).arg(was.status).arg(now.number).arg(now.status);
    } else if (was.closed && !now.closed && (now.number != was.number || (now.status != 2 && (now.status != 1 || !now.poster.isEmpty())))) {
      // After a reopen the number must stand. Status 2 passes, and so does status 1 with the
      // poster cleared; status 1 with a poster left, or status 0, is a fault.
      faults << name + QStringLiteral(" 反结账后 %1号 状态%2").arg(now.number).arg(now.status);
    } else if (!was.closed && now.status != 2) {
      faults << name + QStringLiteral(" 未经反结账变为状态%1").arg(now.status);
    }
  }
  return faults;
}

}  // namespace WalkPosted
