// The auxiliary items of a voucher line: which one is missing, the summary of their names, and
// the row they are written into.

#include <gtest/gtest.h>

#include "masterdata/AssistantItems.h"
#include "report/GridModel.h"

namespace {

using namespace ModAssistantItems;

// Both arrays are indexed party, department, clerk, project. The ids stay at their defaults, and a
// test that needs them sets them itself.
Items With(std::array<bool, kDimensions> carried, std::array<QString, kDimensions> names) {
  Items items;
  items.carried = carried;
  items.names = names;
  return items;
}

TEST(AssistantItemsTest, TheFirstCarriedDimensionWithoutANameIsMissing) {
  struct Case {
    std::array<bool, kDimensions> carried;
    std::array<QString, kDimensions> names;
    std::optional<Dimension> missing;
  };
  // A dimension that is not carried is skipped even when its name is empty. In the fourth case
  // department is not carried and the clerk has a name, so project is the first one missing.
  const Case cases[] = {
      {{false, true, false, false}, {"", "", "", ""}, Department},
      {{false, true, false, false}, {"", "财务部", "", ""}, std::nullopt},
      {{true, true, true, true}, {"华信", "", "", ""}, Department},
      {{true, false, true, true}, {"华信", "", "张三", ""}, Project},
      {{false, false, false, false}, {"", "", "", ""}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstMissing(With(c.carried, c.names)), c.missing);
  EXPECT_EQ(MissingMessage(Department), QStringLiteral("请选择部门。"));
  EXPECT_EQ(MissingMessage(Clerk), QStringLiteral("请选择员工。"));
  EXPECT_EQ(MissingMessage(Project), QStringLiteral("请选择项目。"));
  EXPECT_EQ(NotFoundMessage(Party), QStringLiteral("往来单位或个人不存在！"));
}

TEST(AssistantItemsTest, TheSummaryNamesProjectPartyDepartmentClerkOnceEach) {
  struct Case {
    std::array<QString, kDimensions> names;  // party, department, clerk, project
    QString summary;
  };
  // The summary's order differs from the array's: project comes first, then party, department and
  // clerk. Every dimension is carried here, so an empty name must add neither text nor a " ---"
  // separator.
  const Case cases[] = {
      {{"", "财务部", "", ""}, " ---财务部"},
      {{"华信", "", "", "新厂房"}, " ---新厂房 ---华信"},
      {{"华信", "财务部", "张三", "新厂房"}, " ---新厂房 ---华信 ---财务部 ---张三"},
      // A clerk named like a piece of the project's name is not appended again.
      {{"", "", "厂房", "新厂房"}, " ---新厂房"},
      {{"", "", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Summary(With({true, true, true, true}, c.names)), c.summary);
}

TEST(AssistantItemsTest, TheRowGetsEveryIdAsTypedAndBlanksTheOthers) {
  GridModel grid;
  grid.SetColumnCount(17);
  grid.SetRowCount(3);
  // Old text in all four cells shows that WriteRow blanks those without an id instead of leaving
  // them.
  for (int col = 14; col <= 17; ++col) grid.SetText(2, col, QStringLiteral("old"));
  Items items = With({false, true, false, false}, {"", "财务部", "", ""});
  items.ids = {QString(), QStringLiteral("d01 "), QString(), QString()};
  WriteRow(items, grid, 2);
  EXPECT_EQ(grid.RawText(2, 14), QString());
  EXPECT_EQ(grid.RawText(2, 15), QString());
  // The department's id, at index 1, lands in column 16, so the columns do not follow the array's
  // order. Its trailing space must survive.
  EXPECT_EQ(grid.RawText(2, 16), QStringLiteral("d01 "));
  EXPECT_EQ(grid.RawText(2, 17), QString());
  EXPECT_EQ(grid.RawText(1, 16), QString());
}

}  // namespace
