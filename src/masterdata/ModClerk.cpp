/*
 * Reads and writes the clerk table, one statement for each call except the guarded delete. Readers
 * answer nothing when a query fails, while the insert and update pass on the row count of
 * ExecuteSql. Trimming and length rules are left to the callers, so texts are stored as the record
 * holds them.
 */
#include "masterdata/ModClerk.h"

#include "data/Database.h"
#include "data/SqlText.h"
#include "masterdata/ItemGuards.h"

namespace ModClerk {

std::optional<ClsClerk> GetClerk(const QString& id) {
  const std::optional<Recordset> rs =
      Database::GetRecordset(QStringLiteral("SELECT CLK_Id, CLK_Name, CLK_Desc FROM TBL_Clerk WHERE CLK_Id = ?"), {id});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  ClsClerk c;
  if (!c.SetClerkID(rs->Field(0)) || !c.SetClerkName(rs->Field(1)) || !c.SetClerkDesc(rs->Field(2))) return std::nullopt;
  return c;
}

std::optional<int> CountClerks(const QString& id) {
  const std::optional<DbValue> n =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Clerk WHERE CLK_Id = ?"), {id});
  // A failed count stays distinct from 0; otherwise an unreadable table would look like a free id.
  if (!n) return std::nullopt;
  return n->ToInt();
}

int InsertClerk(const ClsClerk& c) {
  return Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name, CLK_Desc) VALUES (?, ?, ?)"),
                              {c.ClerkID(), c.ClerkName(), c.ClerkDesc()});
}

// The id only selects the row and is not changed, so it comes last in the values, in the order of
// the question marks.
int UpdateClerk(const ClsClerk& c) {
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_Clerk SET CLK_Name = ?, CLK_Desc = ? WHERE CLK_Id = ?"),
                              {c.ClerkName(), c.ClerkDesc(), c.ClerkID()});
}

// The id serves twice: the guard looks for its uses and the statement removes its row.
ModMasterData::GuardedDelete DeleteClerk(const QString& id) {
  return ModMasterData::DeleteUnlessUsed(ModMasterData::ItemKind::Clerk, id,
                                         {QStringLiteral("DELETE FROM TBL_Clerk WHERE CLK_Id = ?"), {id}});
}

std::optional<Recordset> ListClerks(const QString& idFilter, const QString& nameFilter) {
  // The condition that is always true lets each filter be appended with AND, whichever of them are
  // given.
  QString sql = QStringLiteral("SELECT CLK_Id, CLK_Name, CLK_Desc FROM TBL_Clerk WHERE 1 <> 2");
  if (!idFilter.isEmpty()) sql += QStringLiteral(" AND CLK_Id LIKE ") + ModCommon::LikeContains(idFilter);
  if (!nameFilter.isEmpty()) sql += QStringLiteral(" AND CLK_Name LIKE ") + ModCommon::LikeContains(nameFilter);
  sql += QStringLiteral(" ORDER BY CLK_Id");
  return Database::GetRecordset(sql);
}

}  // namespace ModClerk
