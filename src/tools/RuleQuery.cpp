/*
 * Turns a rule's query into fault lines and works out the period the books open from, both through
 * the shared Database connection.
 */
#include "tools/RuleQuery.h"

#include "data/Database.h"
#include "data/Recordset.h"

namespace RuleQuery {

QStringList Faults(const QString& rule, const QString& sql, const DbParams& params) {
  const auto rows = Database::GetRecordset(sql, params);
  if (!rows) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  QStringList faults;
  for (int r = 0; r < rows->RecordCount(); ++r) faults << rule + QStringLiteral(": ") + rows->Value(r, 0).ToString();
  return faults;
}

// Period 0 for a set started in an earlier year, otherwise the month before the start: a start in
// April of the open year gives 3.
QString OpeningPeriodSql() {
  return QStringLiteral(
      "(SELECT CASE WHEN CAST(substr(AWI_ZTQYRQ, 1, 4) AS INTEGER) < CAST(AWI_KJND AS INTEGER) THEN 0 "
      "ELSE CAST(substr(AWI_ZTQYRQ, 6, 2) AS INTEGER) - 1 END FROM TBL_AccountWrapInfo)");
}

std::optional<int> OpeningPeriod() {
  const auto value = Database::GetValue(QStringLiteral("SELECT ") + OpeningPeriodSql());
  if (!value || !value->HasValue()) return std::nullopt;
  return static_cast<int>(value->ToInt64());
}

}  // namespace RuleQuery
