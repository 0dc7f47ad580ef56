/*
 * Reads region lists and names from the template database. The three list functions hand their
 * select to ReadList, while LookupArea runs its own join; both go through Read, which takes a
 * connection for a single query. A failed read travels up as nullopt, distinct from an empty
 * result.
 */
#include "accountsets/Regions.h"

#include "data/Database.h"

namespace ModRegion {
namespace {

std::optional<Recordset> Read(const QString& sql, const DbParams& params = {}) {
  auto connection = Database::GetTemplateConnect(Database::TemplateKind);
  if (!connection) return std::nullopt;
  auto rows = Database::GetTemplateRecordSet(sql, *connection, params);
  // Released before the result is checked, so a failed query gives its connection back too.
  Database::ReleaseConnection(connection);
  return rows;
}

std::optional<RegionList> ReadList(const QString& select, const QString& parentCode) {
  const bool all = parentCode.isEmpty();
  // The filter is appended as text, so `select` must carry no where clause of its own; the loop
  // below expects the code in column 0 and the name in column 1.
  const auto rows = all ? Read(select) : Read(select + QStringLiteral(" where father=?"), {DbValue(parentCode)});
  if (!rows) return std::nullopt;
  RegionList list;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    list.push_back({rows->Value(row, 0).ToString(), rows->Value(row, 1).ToString()});
  }
  return list;
}

}  // namespace

std::optional<RegionList> GetProvinces() {
  return ReadList(QStringLiteral("select provinceID as pID,province as pName from TBL_Province"), QString());
}

std::optional<RegionList> GetCities(const QString& provinceCode) {
  return ReadList(QStringLiteral("select cityID as cID,city as cName from TBL_City"), provinceCode);
}

std::optional<RegionList> GetAreas(const QString& cityCode) {
  return ReadList(QStringLiteral("select areaID as aID,area as aName from TBL_Area"), cityCode);
}

std::optional<AreaNames> LookupArea(const QString& areaCode) {
  // The code is compared exactly: a stored code never carries a blank.
  const auto rows = Read(QStringLiteral(
                             "select TBL_Province.province, TBL_City.city, TBL_Area.area "
                             "from TBL_Province, TBL_Area, TBL_City "
                             "where TBL_Area.father=TBL_City.cityID "
                             "and TBL_City.father=TBL_Province.provinceID "
                             "and TBL_Area.areaID=?"),
                         {DbValue(areaCode.trimmed())});
  if (!rows) return std::nullopt;
  // An area whose city or province row is missing drops out of the join and ends here too, like an
  // unknown code.
  if (rows->RecordCount() == 0) return AreaNames{};
  return AreaNames{rows->Value(0, 0).ToString(), rows->Value(0, 1).ToString(), rows->Value(0, 2).ToString()};
}

}  // namespace ModRegion
