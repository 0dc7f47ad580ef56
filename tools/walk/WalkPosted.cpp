#include "walk/WalkPosted.h"

#include "data/Database.h"
#include "data/Recordset.h"

namespace WalkPosted {

namespace {
const QString kRule = QStringLiteral("过账不变");
}

std::optional<Posted> Read() {
  // Lines in an order of their own content: the ids of rewritten rows say nothing of the books.
  const auto rows = Database::GetRecordset(QStringLiteral(
      "SELECT m.VCH_MasterId, m.VCH_No, m.VCH_Status, ifnull(m.VCH_Post, ''), "
      "  EXISTS (SELECT 1 FROM TBL_Range WHERE Flag <> 0 AND Range = CAST(substr(m.VCH_EnterDate, 6, 2) AS INTEGER)), "
      "  ifnull(m.VCH_Checked, '') LIKE '机制%', "
      "  quote(m.VCH_BillType) || '|' || quote(m.VCH_EnterDate) || '|' || quote(m.VCH_Attachment) || '|' || "
      "  quote(m.VCH_Remark) || '|' || quote(m.VCH_Enter) || '|' || quote(m.VCH_Checked) || '|' || quote(m.VCH_RedBlue) || '|' || "
      "  quote(m.VCH_RelatedID) || ' :: ' || ifnull((SELECT group_concat(line, ' ; ') FROM (SELECT "
      "    quote(DTL_AccountCode) || ',' || quote(DTL_Explanation) || ',' || printf('%.2f,%.2f,%.2f,%.2f,%.4f,%.4f', "
      "    DTL_DebitAmount, DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit) || ',' || "
      "    quote(DTL_CustomerID) || ',' || quote(DTL_DepartmentID) || ',' || quote(DTL_ClerkID) || ',' || quote(DTL_ProjectID) AS line "
      "    FROM TBL_BillDetail WHERE DTL_MasterId = m.VCH_MasterId ORDER BY 1)), '') "
      "FROM TBL_BillMaster m"));
  if (!rows) return std::nullopt;
  Posted posted;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    Voucher v;
    v.number = rows->Value(r, 1).ToInt64();
    v.status = static_cast<int>(rows->Value(r, 2).ToInt64());
    v.poster = rows->Value(r, 3).ToString();
    v.closed = rows->Value(r, 4).ToInt64() != 0;
    v.machine = rows->Value(r, 5).ToInt64() != 0;
    v.content = rows->Value(r, 6).ToString();
    posted[rows->Value(r, 0).ToInt64()] = v;
  }
  return posted;
}

QStringList Compare(const Posted& before, const Posted& after) {
  QStringList faults;
  for (const auto& [id, was] : before) {
    if (was.status != 2) continue;
    const auto found = after.find(id);
    const QString name = QStringLiteral("%1: 已过账凭证 %2 (%3号)").arg(kRule).arg(id).arg(was.number);
    if (found == after.end()) {
      if (was.closed || !was.machine) faults << name + QStringLiteral(" 不见了");
      continue;
    }
    const Voucher& now = found->second;
    if (now.content != was.content) {
      faults << name + QStringLiteral(" 被改动: ") + was.content + QStringLiteral(" => ") + now.content;
    } else if (was.closed && now.closed && (now.number != was.number || now.status != 2 || now.poster != was.poster)) {
      faults << name + QStringLiteral(" 在已结账月份被改动: %1号 状态%2 → %3号 状态%4").arg(was.number).arg(was.status).arg(now.number).arg(now.status);
    } else if (was.closed && !now.closed && (now.number != was.number || (now.status != 2 && (now.status != 1 || !now.poster.isEmpty())))) {
      faults << name + QStringLiteral(" 反结账后 %1号 状态%2").arg(now.number).arg(now.status);
    } else if (!was.closed && now.status != 2) {
      faults << name + QStringLiteral(" 未经反结账变为状态%1").arg(now.status);
    }
  }
  return faults;
}

}  // namespace WalkPosted
