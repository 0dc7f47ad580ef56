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

}  // namespace RuleQuery
