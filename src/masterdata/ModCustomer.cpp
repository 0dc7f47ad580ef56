/*
 * Keeps parties in their table and defines how a party's name is stored: type word, colon, then
 * the plain name. StoredName builds that form and NamePart takes it apart, so the two must change
 * together. The writers reduce the row count to a bool, and the lookups keep a failed query apart
 * from an empty answer.
 */
#include "masterdata/ModCustomer.h"

#include "data/Database.h"
#include "data/SqlText.h"
#include "masterdata/ItemGuards.h"

namespace ModCustomer {
namespace {

// An empty name is written as NULL; a name built by StoredName has at least its colon and so is
// stored as text.
DbValue NameValue(const clsCustomer& c) {
  return c.CustomerName().isEmpty() ? DbValue::Null() : DbValue(c.CustomerName());
}

}  // namespace

std::optional<clsCustomer> GetCustomer(const QString& id) {
  const std::optional<Recordset> rs =
      Database::GetRecordset(QStringLiteral("SELECT CTM_Id, CTM_Type, CTM_Name FROM tbl_Customer WHERE CTM_Id = ?"), {id});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  clsCustomer c;
  if (!c.SetCustomerID(rs->Field(0))) return std::nullopt;
  // A NULL name or type is skipped and the party is still returned, whereas an id that cannot be
  // set gives up the whole record.
  if (!rs->Field(2).IsNull()) c.SetCustomerName(rs->Field(2));
  if (!rs->Field(1).IsNull()) c.SetCustomerType(rs->Field(1));
  return c;
}

std::optional<bool> CustomerExists(const QString& id) {
  const std::optional<DbValue> n =
      Database::GetValue(QStringLiteral("SELECT count(*) AS i FROM tbl_Customer WHERE CTM_Id = ?"), {id});
  if (!n) return std::nullopt;
  return n->ToInt64() > 0;
}

bool InsertCustomer(const clsCustomer& c) {
  // A failed statement and one that wrote no row both give false.
  return Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES (?, ?, ?)"),
                              {c.CustomerID(), c.CustomerType(), NameValue(c)}) > 0;
}

bool UpdateCustomer(const clsCustomer& c) {
  return Database::ExecuteSql(QStringLiteral("UPDATE tbl_Customer SET CTM_Type = ?, CTM_Name = ? WHERE CTM_Id = ?"),
                              {c.CustomerType(), NameValue(c), c.CustomerID()}) > 0;
}

ModMasterData::GuardedDelete DeleteCustomer(const QString& id) {
  return ModMasterData::DeleteUnlessUsed(ModMasterData::ItemKind::Customer, id,
                                         {QStringLiteral("DELETE FROM tbl_Customer WHERE CTM_Id = ?"), {id}});
}

QString TypeName(const QString& type) {
  if (type == QLatin1String("1")) return QStringLiteral("客户");
  if (type == QLatin1String("2")) return QStringLiteral("供应商");
  if (type == QLatin1String("3")) return QStringLiteral("其他");
  return QString();
}

// A type outside "1" to "3" has no word, so "ABC" would become ":ABC", which NamePart still splits
// correctly.
QString StoredName(const QString& type, const QString& name) { return TypeName(type) + QLatin1Char(':') + name; }

QString NamePart(const QString& storedName) {
  // The first colon ends the type word, so later ones stay in the name: "供应商:A:B" gives "A:B". A
  // text without a colon gives an empty name, not the whole text.
  const qsizetype colon = storedName.indexOf(QLatin1Char(':'));
  return colon < 0 ? QString() : storedName.mid(colon + 1);
}

std::optional<Recordset> ListCustomers(const QString& idFilter, int type, const QString& nameFilter) {
  const QString id = idFilter.trimmed();
  const QString name = nameFilter.trimmed();
  // The CASE repeats the words of TypeName and has to be kept equal to it; another type shows as
  // NULL.
  QString sql = QStringLiteral(
      "SELECT c.CTM_Id AS CTM_Id, CASE c.CTM_Type WHEN '1' THEN '客户' WHEN '2' THEN '供应商' WHEN '3' THEN '其他' END AS CTM_Type, "
      "c.CTM_Name AS CTM_Name FROM tbl_Customer c WHERE 1 > 0");
  DbParams params;
  if (!id.isEmpty()) sql += QStringLiteral(" AND c.CTM_Id LIKE ") + ModCommon::LikeContains(id);
  // Any number outside 1 to 3 means no type filter. Only this filter binds a value, so params
  // holds at most one entry.
  if (type >= 1 && type <= 3) {
    sql += QStringLiteral(" AND c.CTM_Type = ?");
    params.emplace_back(QString::number(type));
  }
  // The filter runs over the stored form, so it can match the type word too: "供应" finds parties
  // whose own name lacks it.
  if (!name.isEmpty()) sql += QStringLiteral(" AND c.CTM_Name LIKE ") + ModCommon::LikeContains(name);
  sql += QStringLiteral(" ORDER BY c.CTM_Id");
  return Database::GetRecordset(sql, params);
}

}  // namespace ModCustomer
