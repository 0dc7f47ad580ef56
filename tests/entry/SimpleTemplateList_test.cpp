// The simple template list: the content filter matches what was typed literally (% _ ' [ and
// the backslash are plain characters), the type filter restricts by position only when the
// three-type scheme has three or five types and never on "全部", type names come from the stored
// codes, and rows come in the order they were stored.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/Recordset.h"
#include "entry/SimpleTemplateList.h"
#include "entry/TemplateSamples.h"

namespace {

class SimpleTemplateListTest : public TemplateSetTest {
 protected:
  static void Add(const char* content, qint16 type) {
    TemplateSamples::AddSimple(QString::fromUtf8(content), type, QStringLiteral("1001"), QStringLiteral("1002"));
  }
  // Each listed row as "content|type name".
  static QStringList Listed(const QString& content, int typeIndex) {
    const std::optional<Recordset> rows = SimpleTemplateList::Query(content, typeIndex);
    if (!rows) return {QStringLiteral("<failed>")};
    QStringList listed;
    for (int r = 0; r < rows->RecordCount(); ++r) {
      listed << rows->Value(r, 0).ToString() + QLatin1Char('|') + rows->Value(r, 1).ToString();
    }
    return listed;
  }
};

TEST(SimpleTemplateTypeFilter, APositionRestrictsOnlyWithThreeOrFiveTypesAndNeverOnAll) {
  const struct {
    int count, index;
    std::optional<int> code;
  } cases[] = {
      {3, -1, std::nullopt}, {3, 0, 1}, {3, 2, 3}, {3, 3, std::nullopt},
      {5, 4, 5},             {5, 5, std::nullopt}, {5, 3, 4},
      {4, 0, std::nullopt},  {0, 0, std::nullopt}, {1, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleTemplateList::TypeFilterCode(c.count, c.index), c.code)
        << c.count << " types, position " << c.index;
  }
}

TEST_F(SimpleTemplateListTest, TheContentFilterMatchesWhatWasTypedLiterallyTogetherWithTheType) {
  Add("付'三月'房租", 2);
  Add("100% 提现", 1);
  Add("a_b", 3);
  Add("axb", 3);
  Add("[x] 备用", 1);
  Add("back\\slash", 2);
  Add("Pay rent", -1);
  const struct {
    const char* content;
    int typeIndex;
    QStringList listed;
  } cases[] = {
      {"", -1,
       {"付'三月'房租|付", "100% 提现|收", "a_b|转", "axb|转", "[x] 备用|收", "back\\slash|付", "Pay rent|"}},
      {"'", -1, {"付'三月'房租|付"}},
      {"'三月'", -1, {"付'三月'房租|付"}},
      {"%", -1, {"100% 提现|收"}},
      {"_", -1, {"a_b|转"}},
      {"[x]", -1, {"[x] 备用|收"}},
      {"\\", -1, {"back\\slash|付"}},
      {"PAY", -1, {"Pay rent|"}},
      {"房租x", -1, {}},
      {"", 0, {"100% 提现|收", "[x] 备用|收"}},
      {"", 1, {"付'三月'房租|付", "back\\slash|付"}},
      {"", 2, {"a_b|转", "axb|转"}},
      {"a", 2, {"a_b|转", "axb|转"}},
      {"b", 1, {"back\\slash|付"}},
      {"", 3, {"付'三月'房租|付", "100% 提现|收", "a_b|转", "axb|转", "[x] 备用|收", "back\\slash|付", "Pay rent|"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Listed(QString::fromUtf8(c.content), c.typeIndex), c.listed) << c.content << " / " << c.typeIndex;
  }
}

TEST_F(SimpleTemplateListTest, TheTypeFilterFollowsTheSizeOfTheThreeTypeScheme) {
  EXPECT_EQ(SimpleTemplateList::TypeNames(),
            (QStringList{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转")}));
  Add("收款", 1);
  Add("转账", 3);
  // Four types: no position restricts the list.
  Exec(QStringLiteral("INSERT INTO TBL_BillType (BillTypeCode, BillType, BillTypeWrap) VALUES (5, '银收', 1)"));
  EXPECT_EQ(SimpleTemplateList::TypeNames()->size(), 4);
  for (int index : {0, 2, 4}) EXPECT_EQ(Listed(QString(), index).size(), 2) << index;
  // Five: the fifth position is code 5, the sixth "全部".
  Exec(QStringLiteral("INSERT INTO TBL_BillType (BillTypeCode, BillType, BillTypeWrap) VALUES (4, '银付', 1)"));
  Add("银行收款", 5);
  EXPECT_EQ(Listed(QString(), 2), QStringList{QStringLiteral("转账|转")});
  // Codes beyond 转 have no name in the list.
  EXPECT_EQ(Listed(QString(), 4), QStringList{QStringLiteral("银行收款|")});
  EXPECT_EQ(Listed(QString(), 5).size(), 3);
}

TEST_F(SimpleTemplateListTest, AnUnreadableTableIsAFailureNotAnEmptyList) {
  EXPECT_EQ(Listed(QString(), -1), QStringList{});
  Exec(QStringLiteral("DROP TABLE tbl_SummaryAccountant"));
  EXPECT_EQ(Listed(QString(), -1), QStringList{QStringLiteral("<failed>")});
  Exec(QStringLiteral("DROP TABLE TBL_BillType"));
  EXPECT_EQ(SimpleTemplateList::TypeNames(), std::nullopt);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

}  // namespace
