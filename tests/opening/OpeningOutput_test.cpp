/*
 * Pins the texts and page settings that the opening sheets take along when they are exported or
 * printed. Titles, column headers, the period line, the print header and the margins are computed
 * from the sheet kind and a few plain values, so no grid or database is set up. The export header
 * is a spec string, which the tests pass through ModExcel::ParseHeaderSpec to count and read its
 * cells. Tables of cases drive the tests of titles, headers and pages, so a new sheet kind needs a
 * row in each.
 */
#include <gtest/gtest.h>

#include "opening/OpeningOutput.h"
#include "report/ModExcel.h"

namespace {

using Opening::SheetKind;

// The Amount title says 人民币 whatever sheet name is passed, which is why its case passes 港币. The
// foreign title carries the name it is given.
TEST(OpeningOutput, TitlesNameTheSheet) {
  const struct {
    SheetKind kind;
    const char* sheet;
    const char* title;
  } cases[] = {
      {SheetKind::Amount, "港币", "科目初始余额表（人民币）"},
      {SheetKind::Combined, "综合本位币", "科目初始余额表（综合本位币）"},
      {SheetKind::Quantity, "-数量-", "科目初始余额表（数量）"},
      {SheetKind::TrialBalance, "-试算平衡表-", "科目初始余额表（试算平衡表）"},
      {SheetKind::Foreign, "美元", "科目初始余额表（美元）"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Opening::OutputTitle(c.kind, QString::fromUtf8(c.sheet)), QString::fromUtf8(c.title)) << c.sheet;
  }
}

// Each header names exactly the columns exported, in order: the January form drops the
// cumulative ones and nothing else.
TEST(OpeningOutput, HeadersNameTheExportedColumns) {
  const struct {
    SheetKind kind;
    bool january;
    int columns;
    const char* third;
    const char* last;
  } cases[] = {
      {SheetKind::Amount, false, 8, "年初余额", "核算项目"},
      {SheetKind::Amount, true, 6, "年初余额", "核算项目"},
      {SheetKind::Combined, true, 6, "年初余额", "核算项目"},
      {SheetKind::Quantity, false, 11, "年初数量余额", "期初金额余额"},
      {SheetKind::Quantity, true, 7, "年初数量余额", "期初金额余额"},
      {SheetKind::TrialBalance, false, 8, "年初借方", "期初贷方"},
      {SheetKind::TrialBalance, true, 6, "年初借方", "期初贷方"},
      {SheetKind::Foreign, false, 11, "原币年初余额", "本位币期初余额"},
      {SheetKind::Foreign, true, 7, "原币年初余额", "本位币期初余额"},
  };
  for (const auto& c : cases) {
    const auto cells = ModExcel::ParseHeaderSpec(Opening::ExportHeader(c.kind, c.january));
    // ASSERT, because the lines below dereference the optional. The size check that follows must
    // stop the test too, since cells are then read by position.
    ASSERT_TRUE(cells.has_value());
    ASSERT_EQ(int(cells->size()), c.columns) << int(c.kind) << " " << c.january;
    EXPECT_EQ(cells->at(0).text, QStringLiteral("科目代码"));
    EXPECT_EQ(cells->at(2).text, QString::fromUtf8(c.third));
    EXPECT_EQ(cells->back().text, QString::fromUtf8(c.last));
    int cumulative = 0;
    for (const ModExcel::HeaderCell& cell : *cells) cumulative += cell.text.contains(QStringLiteral("累计")) ? 1 : 0;
    // Without the cumulative columns a sheet has 6 columns, or 7 for quantity and foreign. Amount
    // from a later month has 8 − 6 = 2 cumulative columns and foreign has 11 − 7 = 4; a January
    // header must have 0.
    EXPECT_EQ(cumulative, c.january ? 0 : c.columns - (c.kind == SheetKind::Amount || c.kind == SheetKind::TrialBalance ? 6 : 7));
  }
}

TEST(OpeningOutput, PeriodLineAndPrintHeader) {
  EXPECT_EQ(Opening::PeriodLine(QStringLiteral("2009"), 5), QStringLiteral("会计期间：2009年5期"));
  EXPECT_EQ(Opening::PeriodLine(QStringLiteral("2010"), 12), QStringLiteral("会计期间：2010年12期"));
  const QString header =
      Opening::PrintHeader(QStringLiteral("科目初始余额表（数量）"), QStringLiteral("2009"), 5, QStringLiteral("星光"));
  // The three checks pin the start, the middle and the end of one string. Spaces inside the
  // literals count, including the run after 单位：元, so tidying them in the code breaks the match.
  EXPECT_TRUE(header.startsWith(QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1")));
  EXPECT_TRUE(header.contains(QStringLiteral("/f1/c科目初始余额表（数量）/n/f2/n/f2/c会计期间：2009年5期/n")));
  EXPECT_TRUE(header.endsWith(QStringLiteral("/f2  制表单位：星光/r单位：元        /n/f2")));
}

TEST(OpeningOutput, PagesOfEachSheet) {
  const struct {
    SheetKind kind;
    double left, right;
    int orientation;
  } cases[] = {
      {SheetKind::Amount, 0.25, 0.2, 0},     {SheetKind::Combined, 0.25, 0.2, 0},
      {SheetKind::TrialBalance, 0.45, 0.3, 1}, {SheetKind::Quantity, 0.45, 0.3, 2},
      {SheetKind::Foreign, 0.3, 0.5, 2},
  };
  for (const auto& c : cases) {
    const Opening::PrintPage page = Opening::PrintPageOf(c.kind);
    // Top and bottom margins are the same for the listed sheets; left, right and orientation
    // depend on the kind. Exact comparison of doubles holds as long as the page settings are plain
    // constants and not computed.
    EXPECT_EQ(page.top, 0.4);
    EXPECT_EQ(page.bottom, 0.8);
    EXPECT_EQ(page.left, c.left) << int(c.kind);
    EXPECT_EQ(page.right, c.right) << int(c.kind);
    EXPECT_EQ(page.orientation, c.orientation) << int(c.kind);
  }
}

}  // namespace
