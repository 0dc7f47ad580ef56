/*
 * Checks how a project record's setters take database values: a convertible value is stored and
 * answered with true, while a refused one is answered with false and changes nothing.
 */
#include <gtest/gtest.h>

#include "data/DbValue.h"
#include "masterdata/ClsProject.h"

namespace {

TEST(ClsProject, ANewRecordIsEmptyAndNumbersBecomeText) {
  ClsProject project;
  EXPECT_TRUE(project.ProjectID().isEmpty());
  EXPECT_TRUE(project.ProjectName().isEmpty());
  EXPECT_TRUE(project.ParentId().isEmpty());
  EXPECT_EQ(project.ProjectLayer(), 0);

  EXPECT_TRUE(project.SetProjectID(DbValue(12)));
  EXPECT_EQ(project.ProjectID(), QStringLiteral("12"));
  // A parent id of zero becomes the text "0", which stays distinct from the empty parent of a new
  // record.
  EXPECT_TRUE(project.SetParentId(DbValue(0)));
  EXPECT_EQ(project.ParentId(), QStringLiteral("0"));
  // Quotes and SQL wildcard characters must come back unchanged, with no escaping in the stored
  // name.
  EXPECT_TRUE(project.SetProjectName(QStringLiteral("O'Neil 50%_[x]")));
  EXPECT_EQ(project.ProjectName(), QStringLiteral("O'Neil 50%_[x]"));
}

// Each refused value leaves the field as it was.
TEST(ClsProject, ValuesThatCannotBeConvertedAreRefused) {
  ClsProject project;
  ASSERT_TRUE(project.SetProjectID(QStringLiteral("A1")));
  ASSERT_TRUE(project.SetProjectName(QStringLiteral("一期")));
  ASSERT_TRUE(project.SetParentId(QStringLiteral("0")));
  ASSERT_TRUE(project.SetProjectLayer(DbValue(2)));

  EXPECT_FALSE(project.SetProjectID(DbValue::Null()));
  EXPECT_FALSE(project.SetProjectName(DbValue::Null()));
  EXPECT_FALSE(project.SetParentId(DbValue::Null()));
  EXPECT_FALSE(project.SetProjectName(DbValue()));  // no row at all
  EXPECT_EQ(project.ProjectID(), QStringLiteral("A1"));
  EXPECT_EQ(project.ProjectName(), QStringLiteral("一期"));
  EXPECT_EQ(project.ParentId(), QStringLiteral("0"));

  const struct {
    DbValue value;
    bool accepted;
    // Layers fit a signed 16-bit range, so 32767 is accepted and 40000 refused. Text is converted
    // with its surrounding spaces ignored, and 2.5 is stored as 2.
    int layer;
  } layers[] = {
      {DbValue::Null(), false, 2},          {DbValue(QStringLiteral("abc")), false, 2},
      {DbValue(40000), false, 2},           {DbValue(-40000), false, 2},
      {DbValue(QStringLiteral(" 3 ")), true, 3}, {DbValue(1.0), true, 1},
      {DbValue(2.5), true, 2},              {DbValue(32767), true, 32767},
  };
  for (const auto& c : layers) {
    // Going back to 2 before each value means a refused one must show 2, not what the previous
    // case left. For 2.5 the layer is 2 either way, so the returned flag tells acceptance from
    // refusal.
    ASSERT_TRUE(project.SetProjectLayer(DbValue(2)));
    EXPECT_EQ(project.SetProjectLayer(c.value), c.accepted) << c.value.ToString().toStdString();
    EXPECT_EQ(project.ProjectLayer(), c.layer) << c.value.ToString().toStdString();
  }
}

}  // namespace
