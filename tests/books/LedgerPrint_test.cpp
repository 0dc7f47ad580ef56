// The print of a detail-ledger query: each account a block of title, heading and ledger rows in
// one print grid, page breaks between accounts, the voucher id kept off paper, and rows as high
// as their texts need on paper, never vanishing.

#include <gtest/gtest.h>

#include <memory>

#include "books/LedgerPrint.h"
#include "report/GridLayout.h"
#include "report/GridModel.h"

using Grid::CellRange;

namespace {

// A ledger as the window's grid holds it: nine columns, the ninth the voucher id.
std::unique_ptr<GridModel> Ledger(const std::vector<QStringList>& rows) {
  auto ledger = std::make_unique<GridModel>(int(rows.size()), 9);
  GridModel& grid = *ledger;
  grid.SetNumberCells(CellRange::Column(5));
  grid.SetNumberCells(CellRange::Column(6));
  grid.SetNumberCells(CellRange::Column(8));
  for (int r = 1; r <= int(rows.size()); ++r) {
    for (int c = 1; c <= rows[size_t(r - 1)].size(); ++c) grid.SetText(r, c, rows[size_t(r - 1)].at(c - 1));
  }
  return ledger;
}

// The print grid as the print button prepares it: the ledger print layout, no rows.
void LoadPrintLayout(GridModel& print) {
  QString error;
  EXPECT_TRUE(GridLayout::Load(GridLayout::ForSavedLayout(QStringLiteral("\\Dat\\Number.ss6")), print, &error))
      << error.toStdString();
  print.SetRowCount(0);
}

TEST(LedgerPrintTest, RowHeightsFollowTheBytesOfTheExplanationAndTheCounterAccountsWithOneLineAtLeast) {
  const QString han = QStringLiteral("现");
  const struct {
    QString explanation;
    QString counter;
    double height;
  } cases[] = {
      {"", "", 12},                                   // a line without 摘要 still prints
      {QString(23, u'a'), "", 12},
      {QString(24, u'a'), "", 24},
      {han.repeated(11), "", 12},                     // 22 bytes
      {han.repeated(12), "", 24},                     // 24 bytes
      {"", QString(60, u'a'), 12},                    // the printed 对方科目 holds 60 bytes a line
      {QString(5, u'a'), QString(61, u'a'), 24},
      {QString(47, u'a'), QString(61, u'a'), 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.explanation.toStdString() + " / " + c.counter.toStdString());
    EXPECT_DOUBLE_EQ(Books::LedgerPrintRowHeight(c.explanation, c.counter), c.height);
  }
}

TEST(LedgerPrintTest, EachAccountIsATitleAHeadingAndItsRowsTheSecondOnANewPage) {
  GridModel print;
  LoadPrintLayout(print);
  ASSERT_EQ(print.ColumnCount(), 10);
  const auto cash = Ledger({{"2009-01-01", "", "期初余额", "", "", "", "平", "", ""},
                                 {"2009-01-10", "记账-1", "提取现金", "1002：银行存款 ", "100", "", "借", "100", "7"},
                                 {"2009-01-10", "", "本日合计", "", "100", "", "借", "100", ""}});
  const auto expense = Ledger({{"2009-01-01", "", "期初余额", "", "", "", "平", "", ""},
                                    {"2009-01-12", "记账-2", "", "", "300", "", "借", "300", "8"}});

  const int next = Books::AppendLedgerPrintBlock(print, *cash, QStringLiteral("（1001）现金 "), false);
  EXPECT_EQ(next, 6) << "three ledger rows take five print rows";
  const int end = Books::AppendLedgerPrintBlock(print, *expense, QStringLiteral("（550204）管理费用 - 差旅费 "), true);
  EXPECT_EQ(end, 10);
  ASSERT_EQ(print.RowCount(), 9);

  for (const int title : {1, 6}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(print.SpanAt(title, 1), CellRange::Block(title, 1, title, 10)) << "the title spans every column";
    EXPECT_EQ(print.SpanAt(title + 1, 8), CellRange::Block(title + 1, 7, title + 1, 8)) << "余额 over 7 and 8";
    QStringList heading;
    for (int c = 1; c <= 7; ++c) heading << print.Text(title + 1, c);
    EXPECT_EQ(heading.join(u'|'), QStringLiteral("日期|凭证字号|摘要|对方科目|借方金额|贷方金额|余额"));
    EXPECT_TRUE(print.Style(title + 1, 5).font.bold);
  }
  EXPECT_EQ(print.Text(1, 1), QStringLiteral("科目名称：（1001）现金 "));
  EXPECT_EQ(print.Text(6, 1), QStringLiteral("科目名称：（550204）管理费用 - 差旅费 "));
  EXPECT_FALSE(print.PageBreakBefore(1));
  EXPECT_TRUE(print.PageBreakBefore(6));
  for (int r = 2; r <= 9; ++r) {
    if (r != 6) {
      EXPECT_FALSE(print.PageBreakBefore(r)) << r;
    }
  }

  EXPECT_EQ(print.Text(4, 4), QStringLiteral("1002：银行存款 "));
  EXPECT_DOUBLE_EQ(print.Value(4, 5), 100);
  EXPECT_EQ(print.Text(5, 3), QStringLiteral("本日合计"));
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(print.RawText(r, 9), QString()) << "no voucher id on paper, row " << r;
  EXPECT_DOUBLE_EQ(print.RowHeight(9), 12) << "a line without 摘要 keeps one line";
  EXPECT_TRUE(print.Style(9, 3).multiLine);
}

TEST(LedgerPrintTest, ALedgerWithoutRowsLeavesItsTitleAndHeadingAlone) {
  GridModel print;
  LoadPrintLayout(print);
  EXPECT_EQ(Books::AppendLedgerPrintBlock(print, *Ledger({}), QStringLiteral("（1001）现金 "), false), 3);
  EXPECT_EQ(print.RowCount(), 2);
}

}  // namespace
