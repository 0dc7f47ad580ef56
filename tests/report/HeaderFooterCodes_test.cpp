/*
 * Checks how a header or footer string with slash codes becomes printable lines. Parse splits the
 * string into lines, each with left, center and right runs that carry their own font, and PartText
 * gives the text of one such part for a page number and a page count. The tests look at the runs
 * themselves where fonts or splits matter. They share only constants, so their order is free.
 */
#include <gtest/gtest.h>

#include "report/HeaderFooterCodes.h"

using HeaderFooterCodes::Line;
using HeaderFooterCodes::Parse;
using HeaderFooterCodes::PartText;

namespace {

const Grid::FontSpec kDefault{QStringLiteral("宋体"), 10};

// The header every balance table prints: three fonts, the title, the period, the company line.
const QString kReportHeader = QStringLiteral(
    "/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1"
    "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2"
    "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3"
    "/f1/c科目余额表/n/n/f2/c会计期间：2009年1期—2009年3期/n/f2/n/f2/l    制表单位：测试账套/r单位：元    ");

TEST(HeaderFooterCodesTest, ReadsTheCommonReportHeader) {
  const std::vector<Line> lines = Parse(kReportHeader, kDefault);
  // Four /n codes with text after the last give five lines; the second and fourth hold no text.
  ASSERT_EQ(lines.size(), 5u);
  ASSERT_EQ(lines[0].center.size(), 1u);
  EXPECT_EQ(lines[0].center[0].text, QStringLiteral("科目余额表"));
  // The definitions leave Times 15 as the current font, so Arial 27 bold can only come from /f1
  // recalling what /fs1 stored.
  EXPECT_EQ(lines[0].center[0].font, (Grid::FontSpec{QStringLiteral("Arial"), 27, true}));
  EXPECT_TRUE(lines[1].IsEmpty());
  EXPECT_EQ(lines[1].endFont.pointSize, 27);  // an empty line is as high as the font it ends in
  EXPECT_EQ(PartText(lines[2].center, 1, 1), QStringLiteral("会计期间：2009年1期—2009年3期"));
  EXPECT_EQ(lines[2].center[0].font, (Grid::FontSpec{QStringLiteral("Times"), 15}));
  EXPECT_TRUE(lines[3].IsEmpty());
  EXPECT_EQ(PartText(lines[4].left, 1, 1), QStringLiteral("    制表单位：测试账套"));
  EXPECT_EQ(PartText(lines[4].right, 1, 1), QStringLiteral("单位：元    "));
  EXPECT_TRUE(lines[4].center.empty());
}

TEST(HeaderFooterCodesTest, TextBeforeAnyAlignmentIsLeftAndFontChangesSplitRuns) {
  const std::vector<Line> lines = Parse(QStringLiteral("制表人：/fb1张三/fb0/c中/r右"), kDefault);
  ASSERT_EQ(lines.size(), 1u);
  // The /fb0 just before /c has no text after it on the left, so it must not leave an empty third
  // run.
  ASSERT_EQ(lines[0].left.size(), 2u);
  EXPECT_EQ(lines[0].left[0].text, QStringLiteral("制表人："));
  EXPECT_FALSE(lines[0].left[0].font.bold);
  EXPECT_EQ(lines[0].left[1].text, QStringLiteral("张三"));
  EXPECT_TRUE(lines[0].left[1].font.bold);
  // /fb1 changes the weight alone; the family still comes from the default font.
  EXPECT_EQ(lines[0].left[1].font.family, QStringLiteral("宋体"));
  EXPECT_EQ(PartText(lines[0].center, 1, 1), QStringLiteral("中"));
  EXPECT_EQ(PartText(lines[0].right, 1, 1), QStringLiteral("右"));
}

TEST(HeaderFooterCodesTest, PageCodesAreFilledPerPage) {
  const std::vector<Line> lines = Parse(QStringLiteral("/c第/p页 共/pc页"), kDefault);
  ASSERT_EQ(lines.size(), 1u);
  // /pc has to be recognised before /p: otherwise page 3 of 12 would end in "共3c页".
  EXPECT_EQ(PartText(lines[0].center, 3, 12), QStringLiteral("第3页 共12页"));
}

TEST(HeaderFooterCodesTest, SlashesThatStartNoCodeArePrinted) {
  struct Case {
    QString codes;
    QString left;
  };
  const Case cases[] = {
      {QStringLiteral("2009/03/31"), QStringLiteral("2009/03/31")},
      {QStringLiteral("a/x"), QStringLiteral("a/x")},
      {QStringLiteral("/fz\"big\"x"), QStringLiteral("/fz\"big\"x")},  // a size must be a number
      {QStringLiteral("/fn\"Arial"), QStringLiteral("/fn\"Arial")},     // no closing quote
      {QStringLiteral("x/"), QStringLiteral("x/")},
      {QStringLiteral("/f9a"), QStringLiteral("/f9a")},
  };
  for (const Case& c : cases) {
    const std::vector<Line> lines = Parse(c.codes, kDefault);
    ASSERT_EQ(lines.size(), 1u) << c.codes.toStdString();
    EXPECT_EQ(PartText(lines[0].left, 1, 1), c.left) << c.codes.toStdString();
  }
}

TEST(HeaderFooterCodesTest, EmptyTextHasNoLinesAndATrailingLineEndAddsNone) {
  EXPECT_TRUE(Parse(QString(), kDefault).empty());
  // /n closes a line instead of separating two, so one /n after the title still makes one line.
  EXPECT_EQ(Parse(QStringLiteral("/c标题/n"), kDefault).size(), 1u);
  EXPECT_EQ(Parse(QStringLiteral("/n/n"), kDefault).size(), 2u);
}

// /fb1 makes the current font bold first, so the run equals kDefault only if /f2 really replaces
// that font instead of being ignored.
TEST(HeaderFooterCodesTest, StoredFontsNotYetDefinedAreTheDefault) {
  const std::vector<Line> lines = Parse(QStringLiteral("/fb1/f2x"), kDefault);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].left[0].font, kDefault);
}

}  // namespace
