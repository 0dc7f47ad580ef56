/*
 * Reads, writes and lists the rows of TBL_Department, one statement per call and with no state
 * kept between calls. The single-row functions bind their values, while the list builds its
 * filters into the SQL text as LIKE patterns. The delete hands its statement to the shared guard
 * instead of running it itself.
 */
#include "masterdata/ModDepartment.h"

#include "data/Database.h"
#include "data/SqlText.h"
#include "masterdata/ItemGuards.h"

namespace ModDepartment {
namespace {

// Shared by the insert and the update, so an empty memo ends up as NULL whichever way the row was
// written.
DbValue MemoValue(const clsDepartment& d) {
  return d.DepartmentMome().isEmpty() ? DbValue::Null() : DbValue(d.DepartmentMome());
}

}  // namespace

std::optional<clsDepartment> GetDepartment(const QString& id) {
  const std::optional<Recordset> rs =
      Database::GetRecordset(QStringLiteral("SELECT Dpt_Id, Dpt_Name, Dpt_Mome FROM TBL_Department WHERE Dpt_Id = ?"), {id});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  clsDepartment d;
  // An id or name the record refuses makes the whole read come back as nothing, just like a
  // missing row.
  if (!d.SetDepartmentID(rs->Field(0)) || !d.SetDepartmentName(rs->Field(1))) return std::nullopt;
  // A NULL memo skips the setter, so the field keeps the value a new record starts with.
  if (!rs->Field(2).IsNull()) d.SetDepartmentMome(rs->Field(2));
  return d;
}

std::optional<bool> DepartmentExists(const QString& id) {
  const std::optional<DbValue> n =
      Database::GetValue(QStringLiteral("SELECT count(*) AS i FROM TBL_Department WHERE Dpt_Id = ?"), {id});
  // count(*) yields a row even when nothing matches, so a missing value means the query failed and
  // must not be taken as "free".
  if (!n) return std::nullopt;
  return n->ToInt64() > 0;
}

bool InsertDepartment(const clsDepartment& d) {
  return Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name, Dpt_Mome) VALUES (?, ?, ?)"),
                              {d.DepartmentID(), d.DepartmentName(), MemoValue(d)}) > 0;
}

bool UpdateDepartment(const clsDepartment& d) {
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_Department SET Dpt_Name = ?, Dpt_Mome = ? WHERE Dpt_Id = ?"),
                              {d.DepartmentName(), MemoValue(d), d.DepartmentID()}) > 0;
}

ModMasterData::GuardedDelete DeleteDepartment(const QString& id) {
  return ModMasterData::DeleteUnlessUsed(ModMasterData::ItemKind::Department, id,
                                         {QStringLiteral("DELETE FROM TBL_Department WHERE Dpt_Id = ?"), {id}});
}

std::optional<Recordset> ListDepartments(const QString& idFilter, const QString& nameFilter) {
  const QString id = idFilter.trimmed();
  const QString name = nameFilter.trimmed();
  // The condition that is always true lets each filter be appended with AND, whether or not
  // another came before it. With both filters blank, the whole table is listed.
  QString sql = QStringLiteral("SELECT Dpt_ID, Dpt_Name, Dpt_Mome FROM TBL_Department WHERE 1 > 0");
  if (!id.isEmpty()) sql += QStringLiteral(" AND Dpt_Id LIKE ") + ModCommon::LikeContains(id);
  if (!name.isEmpty()) sql += QStringLiteral(" AND Dpt_Name LIKE ") + ModCommon::LikeContains(name);
  sql += QStringLiteral(" ORDER BY Dpt_ID");
  return Database::GetRecordset(sql);
}

}  // namespace ModDepartment
