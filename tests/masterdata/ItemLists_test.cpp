/*
 * Tests what the department, clerk and party lists return for given filters. Rows are stored
 * first, by the modules' saves or by plain SQL, and each list is then read back as ids or as whole
 * rows in order. Filters on id and name match anywhere in the text and must hold together. The
 * lists differ in two ways: clerk filters keep their blanks, and parties also filter by type and
 * are searched by the stored name with its type word.
 */
#include <gtest/gtest.h>

#include "masterdata/ClerkEntry.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ModDepartment.h"
#include "ItemFixture.h"

namespace {

using ItemLists = ItemFixture;

// Names holding the characters SQL treats specially go in through the dialogs' saves, come back
// exactly, and a filter of such a character matches only that character.
TEST_F(ItemLists, QuotesAndWildcardsAreStoredAndMatchedLiterally) {
  // The position gives the id, so O'Brien is K0 and [甲] is K3. The name aXb is there to catch an
  // underscore taken as a wildcard, since a_b would then match it too.
  const QStringList names{QStringLiteral("O'Brien"), QStringLiteral("100%纯"), QStringLiteral("a_b"),
                          QStringLiteral("[甲]"), QStringLiteral("plain"), QStringLiteral("aXb")};
  for (int i = 0; i < names.size(); ++i) {
    const QString id = QStringLiteral("K%1").arg(i);
    // The name also serves as memo and, for clerks, as description, so the special characters pass
    // through those columns as well.
    ASSERT_EQ(ModDepartment::SaveDepartment({id, names[i], names[i]}, true).result, ModMasterData::SaveResult::Saved);
    ASSERT_EQ(ModClerk::SaveClerk({id, names[i], names[i]}, true).result, ModMasterData::SaveResult::Saved);
    ASSERT_EQ(ModCustomer::SaveCustomer({id, names[i], 1}, true).result, ModMasterData::SaveResult::Saved);
  }
  EXPECT_EQ(ModDepartment::GetDepartment(QStringLiteral("K0"))->DepartmentName(), QStringLiteral("O'Brien"));
  EXPECT_EQ(ModClerk::GetClerk(QStringLiteral("K0"))->ClerkDesc(), QStringLiteral("O'Brien"));
  EXPECT_EQ(ModCustomer::GetCustomer(QStringLiteral("K0"))->CustomerName(), QStringLiteral("客户:O'Brien"));

  struct Case {
    const char* filter;
    QStringList ids;
  };
  // Taken as a wildcard, % would match all six names instead of K1 alone. The last filter is a
  // single backslash, which no name holds, so it has to find nothing.
  const std::vector<Case> cases{
      {"'", {QStringLiteral("K0")}},
      {"%", {QStringLiteral("K1")}},
      {"_", {QStringLiteral("K2")}},
      {"[", {QStringLiteral("K3")}},
      {"[甲]", {QStringLiteral("K3")}},
      {"a_b", {QStringLiteral("K2")}},
      {"\\", {}},
  };
  // Column 0 is the id in the three lists. A list without a value gives no ids, as one without
  // rows does.
  const auto ids = [](const std::optional<Recordset>& rs) {
    QStringList out;
    for (int r = 0; rs && r < rs->RecordCount(); ++r) out << rs->Value(r, 0).ToString();
    return out;
  };
  for (const Case& c : cases) {
    const QString filter = QString::fromUtf8(c.filter);
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ids(ModDepartment::ListDepartments(QString(), filter)), c.ids);
    EXPECT_EQ(ids(ModClerk::ListClerks(QString(), filter)), c.ids);
    // Type 0 stands for parties of every type. The word 客户: before each stored name holds none of
    // the filtered characters, so the same ids are expected as for the other lists.
    EXPECT_EQ(ids(ModCustomer::ListCustomers(QString(), 0, filter)), c.ids);
  }
}

TEST_F(ItemLists, FiltersMatchAnywhereAndTogether) {
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name, Dpt_Mome) VALUES "
                      "('101', '财务部', '二楼'), ('020', '销售部', NULL), ('B3', '财务二部', NULL), ('a01', '仓库', NULL)"));
  // By character code B3 would come before a01, as capitals precede small letters; the list puts
  // a01 first.
  EXPECT_EQ(Rows(ModDepartment::ListDepartments(QString(), QString())),
            (QStringList{QStringLiteral("020|销售部|"), QStringLiteral("101|财务部|二楼"), QStringLiteral("a01|仓库|"),
                         QStringLiteral("B3|财务二部|")}));  // in id order, letters without regard to case
  const auto ids = [](const std::optional<Recordset>& rs) {
    QStringList out;
    for (int r = 0; rs && r < rs->RecordCount(); ++r) out << rs->Value(r, 0).ToString();
    return out;
  };
  // The 0 stands first in 020 and in the middle of 101 and a01, and B3 has none.
  EXPECT_EQ(ids(ModDepartment::ListDepartments(QStringLiteral("0"), QString())),
            (QStringList{QStringLiteral("020"), QStringLiteral("101"), QStringLiteral("a01")}));
  EXPECT_EQ(ids(ModDepartment::ListDepartments(QStringLiteral("A"), QString())), QStringList{QStringLiteral("a01")});
  // The id filter alone would give 101 and a01, the name filter alone 101 and B3; only 101 meets
  // both.
  EXPECT_EQ(ids(ModDepartment::ListDepartments(QStringLiteral("1"), QStringLiteral("财务"))),
            QStringList{QStringLiteral("101")});
  // Department and party filters are trimmed: blanks alone list everything.
  EXPECT_EQ(ids(ModDepartment::ListDepartments(QStringLiteral("  "), QStringLiteral(" 财务 "))),
            (QStringList{QStringLiteral("101"), QStringLiteral("B3")}));
}

TEST_F(ItemLists, ClerkFiltersKeepTheirBlanks) {
  // The first name has a blank inside and the third one at its end.
  Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('1', '张 三'), ('2', '李四'), ('3', '王五 ')"));
  const auto ids = [](const std::optional<Recordset>& rs) {
    QStringList out;
    for (int r = 0; rs && r < rs->RecordCount(); ++r) out << rs->Value(r, 0).ToString();
    return out;
  };
  // Were the filter trimmed, it would be empty and list all three clerks.
  EXPECT_EQ(ids(ModClerk::ListClerks(QString(), QStringLiteral(" "))), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  EXPECT_EQ(ids(ModClerk::ListClerks(QString(), QStringLiteral("五 "))), QStringList{QStringLiteral("3")});
  EXPECT_EQ(ids(ModClerk::ListClerks(QString(), QString())).size(), 3);
}

TEST_F(ItemLists, PartiesShowTheirTypeWordAndFilterByTypeAndPrefixedName) {
  ASSERT_EQ(ModCustomer::SaveCustomer({QStringLiteral("A1"), QStringLiteral("甲"), 1}, true).result,
            ModMasterData::SaveResult::Saved);
  ASSERT_EQ(ModCustomer::SaveCustomer({QStringLiteral("A2"), QStringLiteral("乙"), 2}, true).result,
            ModMasterData::SaveResult::Saved);
  // This name begins with the word of another type, to show below what a name filter really
  // searches.
  ASSERT_EQ(ModCustomer::SaveCustomer({QStringLiteral("A3"), QStringLiteral("供应商丙"), 3}, true).result,
            ModMasterData::SaveResult::Saved);
  // The table stores the type as a number, and the list puts the word in its place.
  EXPECT_EQ(Rows(ModCustomer::ListCustomers(QString(), 0, QString())),
            (QStringList{QStringLiteral("A1|客户|客户:甲"), QStringLiteral("A2|供应商|供应商:乙"),
                         QStringLiteral("A3|其他|其他:供应商丙")}));
  const std::optional<Recordset> rs = ModCustomer::ListCustomers(QString(), 0, QString());
  ASSERT_TRUE(rs.has_value());
  // The column with the type word keeps the name CTM_Type, so code that looks it up by that name
  // gets the word and not the number.
  EXPECT_EQ(rs->FieldNames(), (QStringList{QStringLiteral("CTM_Id"), QStringLiteral("CTM_Type"), QStringLiteral("CTM_Name")}));

  // A2 is found by its type word and A3 by its own name, because the filter searches the stored
  // name with its prefix.
  EXPECT_EQ(Rows(ModCustomer::ListCustomers(QString(), 0, QStringLiteral("供应商"))),
            (QStringList{QStringLiteral("A2|供应商|供应商:乙"), QStringLiteral("A3|其他|其他:供应商丙")}));
  // The id filter matches all three parties without regard to case, and the type narrows them to
  // A3.
  EXPECT_EQ(Rows(ModCustomer::ListCustomers(QStringLiteral("a"), 3, QString())),
            QStringList{QStringLiteral("A3|其他|其他:供应商丙")});
  // The only party of type 1 is stored as 客户:甲, which lacks the word, so type and name together
  // leave nothing.
  EXPECT_EQ(Rows(ModCustomer::ListCustomers(QString(), 1, QStringLiteral("供应商"))), QStringList{});
}

}  // namespace
