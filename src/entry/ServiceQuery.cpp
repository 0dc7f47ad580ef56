/*
 * Searches the business definitions with one select that grows by a condition for each filter in
 * use.
 */
#include "entry/ServiceQuery.h"

#include "data/Database.h"
#include "data/SqlText.h"

namespace ModService {

std::optional<std::vector<ServiceListRow>> QueryServices(const QString& number, const QString& content, int kind) {
  // The condition that is always true lets each filter start with "and", whichever of them comes
  // first.
  QString sql = QStringLiteral("select SVC_ID,SVC_Content from TBL_Service where 1=1");
  DbParams params;
  // LikeContains must deliver a complete quoted pattern, since its result becomes part of the
  // statement instead of a bound value.
  if (!number.isEmpty()) sql += QStringLiteral(" and SVC_ID like ") + ModCommon::LikeContains(number);
  if (!content.isEmpty()) sql += QStringLiteral(" and SVC_Content like ") + ModCommon::LikeContains(content);
  if (kind >= 1 && kind <= 3) {
    sql += QStringLiteral(" and SVC_BillType=?");
    params.push_back(DbValue(kind));
  }
  sql += QStringLiteral(" order by SVC_ID");
  const auto rows = Database::GetRecordset(sql, params);
  if (!rows) return std::nullopt;
  std::vector<ServiceListRow> list;
  list.reserve(static_cast<size_t>(rows->RecordCount()));
  for (int r = 0; r < rows->RecordCount(); ++r) {
    list.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 1).ToString()});
  }
  return list;
}

}  // namespace ModService
