// The width a list needs for its widest entry.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListWidget>

#include "vouchers/ui/ListWidth.h"

namespace {

// An empty list gives 0, without the 8 added. The larger font shows that the list's own font is
// measured, and the widest entry stands in the middle, neither first nor last.
TEST(ListWidthTest, TheWidestEntryInTheListsFontPlusEight) {
  QListWidget list;
  EXPECT_EQ(ModBill::GetListWidth(list), 0);
  QFont font = list.font();
  font.setPointSize(20);
  list.setFont(font);
  const QString widest = QStringLiteral("2009-04-20 收-12 提取备用金 1,234,567.89");
  list.addItems({QStringLiteral("短"), widest, QStringLiteral("2009-04-20 收-1")});
  EXPECT_EQ(ModBill::GetListWidth(list), QFontMetrics(font).horizontalAdvance(widest) + 8);
}

}  // namespace
