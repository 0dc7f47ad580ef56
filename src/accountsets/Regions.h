#pragma once

#include <QString>
#include <optional>
#include <vector>

// The region tables of the template database: provinces, their cities and the cities' areas,
// each keyed by its six-digit administrative-division code.
namespace ModRegion {

struct Region {
  QString code;
  QString name;
};
using RegionList = std::vector<Region>;

// The provinces; the cities of a province; the areas of a city. An empty parent code lists the
// whole table. Nothing when the template cannot be read.
std::optional<RegionList> GetProvinces();
std::optional<RegionList> GetCities(const QString& provinceCode);
std::optional<RegionList> GetAreas(const QString& cityCode);

struct AreaNames {
  QString province;
  QString city;
  QString area;
};
// The province, city and area of an area code, through the area's city and the city's province;
// three empty names when the tables do not hold the code. Nothing when the lookup failed.
std::optional<AreaNames> LookupArea(const QString& areaCode);

}  // namespace ModRegion
