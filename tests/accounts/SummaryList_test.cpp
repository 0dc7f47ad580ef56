/*
 * Checks that explanations come back once each, ordered by use, and that the filter respects case.
 */
#include <gtest/gtest.h>

#include "accounts/SummaryList.h"
#include "ChartFixture.h"

namespace {

using ExplanationList = ChartFixture;

TEST_F(ExplanationList, MostUsedFirstAndTheEmptyOneLast) {
  for (const char* e : {"X", "Y", "Z", "X", "Z", "X"}) AddLine(QStringLiteral("1001"), 1, QString::fromLatin1(e));
  // Detail 2 is the line with Y, so Y vanishes from the list. Its NULL and the empty text added
  // next share one entry, last although Z is also used twice.
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = NULL WHERE DTL_DetailId = 2"));
  AddLine(QStringLiteral("1001"), 1, QString());
  const std::optional<QStringList> list = ModSummaryList::LoadExplanations();
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (QStringList{QStringLiteral("X"), QStringLiteral("Z"), QString()}));
  EXPECT_EQ(ModSummaryList::Filter(*list, QStringLiteral("Z")), QStringList{QStringLiteral("Z")});
  EXPECT_EQ(ModSummaryList::Filter(*list, QString()).size(), 3);
  EXPECT_TRUE(ModSummaryList::Filter(*list, QStringLiteral("x")).isEmpty());
}

}  // namespace
