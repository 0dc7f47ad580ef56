/*
 * Stores and looks up the entries of the code lists in TBL_Kind. Lists are read from the open
 * year's file or, for industries, from the template database, through one shared query and one row
 * reader. The searches then work on the loaded list in memory, without going back to the database.
 */
#include "assets/CommonKind.h"

#include "data/Database.h"

ClsCommonKind& ClsCommonKind::Create(int index, const QString& name, const QString& value, const QString& ext,
                                     int id) {
  // Fills the object only; nothing is stored until Save.
  ID = id;
  Index = index;
  KeyName = name;
  VALUE = value;
  Ext = ext;
  return *this;
}

bool ClsCommonKind::Save() {
  // Values are bound: a quote in a name must be stored, not break the statement.
  if (ID == 0) {
    const int affected = Database::ExecuteSql(
        QStringLiteral("insert into TBL_Kind(KND_Index,KND_Name,KND_Value,KND_Ext) values(?,?,?,?)"),
        {DbValue(Index), DbValue(KeyName), DbValue(VALUE), DbValue(Ext)});
    if (affected < 0) return false;
    // SQLite keeps this id per connection, so it must be read before another insert runs there.
    const auto id = Database::GetValue(QStringLiteral("SELECT last_insert_rowid()"));
    if (!id) return false;
    ID = id->ToInt();
    return true;
  }
  // An id that matches no row gives false too, not just a failed statement.
  return Database::ExecuteSql(
             QStringLiteral("update TBL_Kind set KND_Index=?,KND_Name=?,KND_Value=?,KND_Ext=? where KND_ID=?"),
             {DbValue(Index), DbValue(KeyName), DbValue(VALUE), DbValue(Ext), DbValue(ID)}) > 0;
}

bool ClsCommonKind::Delete() const {
  // The object keeps its ID, so a Save after this tries an update and does not insert the entry
  // again.
  return Database::ExecuteSql(QStringLiteral("delete from TBL_Kind where KND_ID=?"), {DbValue(ID)}) > 0;
}

namespace ModCommonKind {
namespace {

// Ordering by key fixes the positions PositionOfId reports.
const QString kSelect = QStringLiteral(
    "select TBL_Kind.KND_ID, TBL_Kind.KND_Index, TBL_Kind.KND_Name, TBL_Kind.KND_Value, TBL_Kind.KND_Ext "
    "from TBL_Kind where KND_Index = ? order by KND_ID");

std::optional<KindList> FromRows(const std::optional<Recordset>& rows, int index) {
  if (!rows) return std::nullopt;
  KindList list;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    ClsCommonKind kind;
    // The index comes from the caller, as the query's filter makes it the same for every row.
    kind.Create(index, rows->Value(row, QStringLiteral("KND_Name")).ToString(),
                rows->Value(row, QStringLiteral("KND_Value")).ToString(),
                rows->Value(row, QStringLiteral("KND_Ext")).ToString(),
                rows->Value(row, QStringLiteral("KND_ID")).ToInt());
    list.push_back(kind);
  }
  return list;
}

}  // namespace

std::optional<KindList> GetKindColl(int index) { return FromRows(Database::GetRecordset(kSelect, {DbValue(index)}), index); }

KindList GetIndustryKindColl() {
  auto connection = Database::GetTemplateConnect(Database::TemplateKind);
  if (!connection) return {};
  std::optional<KindList> list = FromRows(
      Database::GetTemplateRecordSet(kSelect, *connection, {DbValue(ClsCommonKind::Industries)}),
      ClsCommonKind::Industries);
  // The rows are already copied into the list, so the connection can go back before the return.
  Database::ReleaseConnection(connection);
  return list.value_or(KindList{});
}

const ClsCommonKind* FindKindByName(const QString& name, const KindList& coll) {
  for (const ClsCommonKind& kind : coll) {
    // The pointer leads into the caller's list and holds only while that list lives unchanged. Of
    // duplicate names, the first wins.
    if (kind.KeyName == name) return &kind;
  }
  return nullptr;
}

const ClsCommonKind* FindKindById(int id, const KindList& coll) {
  for (const ClsCommonKind& kind : coll) {
    if (kind.ID == id) return &kind;
  }
  return nullptr;
}

int PositionOfId(int id, const KindList& coll) {
  for (std::size_t i = 0; i < coll.size(); ++i) {
    // With ids 3, 7 and 9, id 7 gives position 1.
    if (coll[i].ID == id) return static_cast<int>(i);
  }
  return -1;
}

QString GetIndustryValue(int kindId) {
  auto connection = Database::GetTemplateConnect(Database::TemplateKind);
  if (!connection) return QString();
  const DbValue value = Database::GetTemplateValue(
      QStringLiteral("select KND_Value from TBL_Kind where KND_Index=1 and KND_ID=?"), *connection,
      {DbValue(kindId)});
  Database::ReleaseConnection(connection);
  return value.ToString();
}

QString GetWrapIndustryValue() {
  const auto industry = Database::GetValue(QStringLiteral("select AWI_HY from TBL_AccountWrapInfo"));
  // A set without an industry stops here; otherwise its null would be looked up as a number.
  if (!industry || !industry->HasValue()) return QString();
  // The id is stored in the year's file but names a row of the template database.
  return GetIndustryValue(industry->ToInt());
}

}  // namespace ModCommonKind
