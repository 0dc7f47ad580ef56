/*
 * Reads the simple template list and its type filter from the database, and deletes a template
 * once the user has agreed. Query counts the scheme's types itself and has TypeFilterCode turn the
 * filter position into a type code, so the position must come from a list filled in the order of
 * TypeNames. A failed read comes back as nothing, which callers must keep apart from an empty
 * list.
 */
#include "entry/SimpleTemplateList.h"

#include "admin/Rights.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SqlText.h"
#include "entry/SummaryAccountantStore.h"

namespace SimpleTemplateList {

std::optional<QStringList> TypeNames() {
  const std::optional<Recordset> rows = Database::GetRecordset(
      QStringLiteral("SELECT BillType FROM TBL_BillType WHERE BillTypeWrap = 1 ORDER BY BillTypeCode"));
  if (!rows) return std::nullopt;
  QStringList names;
  for (int r = 0; r < rows->RecordCount(); ++r) names << rows->Value(r, 0).ToString();
  return names;
}

// With 3 types, position 1 gives code 2, while position 3 is the entry after the types and gives
// no restriction.
std::optional<int> TypeFilterCode(int typeCount, int typeIndex) {
  if (typeIndex < 0) return std::nullopt;
  // "全部" stands after the types; a scheme of another size never restricts the list.
  if ((typeCount == 3 && typeIndex != 3) || (typeCount == 5 && typeIndex != 5)) return typeIndex + 1;
  return std::nullopt;
}

std::optional<Recordset> Query(const QString& content, int typeIndex) {
  const std::optional<DbValue> typeCount =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillType WHERE BillTypeWrap = 1"));
  if (!typeCount) return std::nullopt;
  // The condition that is true for every row lets each filter be appended with AND, whether one,
  // both or neither applies.
  QString sql = QStringLiteral(
      "SELECT SMR_Content, CASE SMR_BillTypeCode WHEN 1 THEN '收' WHEN 2 THEN '付' WHEN 3 THEN '转' END "
      "AS SMR_BillTypeCode FROM tbl_SummaryAccountant WHERE 1 > 0");
  DbParams params;
  if (!content.isEmpty()) sql += QStringLiteral(" AND SMR_Content LIKE ") + ModCommon::LikeContains(content);
  if (const std::optional<int> code = TypeFilterCode(typeCount->ToInt(), typeIndex)) {
    sql += QStringLiteral(" AND SMR_BillTypeCode = ?");
    params.push_back(*code);
  }
  sql += QStringLiteral(" ORDER BY SMR_ID");
  return Database::GetRecordset(sql, params);
}

DeleteResult DeleteAsked(const QString& content) {
  // The right is tested before the question, so a user without it is not asked to confirm.
  if (!ModRights::Check(ModRights::Operation::MasterData)) return DeleteResult::Failed;
  const QString question = QStringLiteral("确定删除 ") + content + QStringLiteral(" 这条模板吗 ？");
  if (ModCommon::ShowMsg(question, Msg::OKCancel + Msg::Question) != Msg::OK) return DeleteResult::Kept;
  if (!ModSummaryAccountant::DeleteSummaryAccountant(content)) {
    ModCommon::ShowMsg(QStringLiteral("删除失败 ！"), Msg::OKOnly + Msg::Exclamation);
    return DeleteResult::Failed;
  }
  return DeleteResult::Deleted;
}

}  // namespace SimpleTemplateList
