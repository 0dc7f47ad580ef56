// The entry windows' trees, read from a year damaged while it is open: the simple entry's voucher
// types and their templates, the business entry's types and the year's businesses. The damage is
// told once, never shown as types without what hangs below them, or no types at all.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "entry/BusinessTypes.h"
#include "entry/SimpleEntryLists.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedSimpleEntry : public DamagedBooks {};

TEST_F(DamagedSimpleEntry, TheTemplateTreeTellsTheDamageOnceAndShowsNothing) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_SummaryAccountant (SMR_Content, SMR_BillTypeCode) "
                                                "VALUES ('提现', 1)")),
            1);
  const auto tree = [] {
    QStringList shown;
    for (const SimpleEntry::TypeNode& type : SimpleEntry::TemplateTree()) {
      shown << type.name + QLatin1Char(':') + type.templates.join(QLatin1Char('/'));
    }
    return shown.join(QLatin1Char(','));
  };
  const WalkRoad roads[] = {
      {"tbl_SummaryAccountant", "the templates", tree},
      {"sqlite_autoindex_TBL_BillType_1", "the voucher types", tree},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

TEST_F(DamagedSimpleEntry, TheBusinessTreeTellsTheDamageOnceAndShowsNothing) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Service (SVC_ID, SVC_Content, SVC_BillType, SVC_BusType) "
                                                "VALUES ('B1', '收房租', 1, '01')")),
            1);
  const auto tree = [] {
    QStringList shown;
    for (const BusinessTypes::Node& node : BusinessTypes::BuildTree()) shown << node.text;
    return shown.join(QLatin1Char(','));
  };
  const WalkRoad roads[] = {
      {"TBL_Service", "the year's businesses", tree},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
