// The largest figure the books hold, 999,999,999,999.99 (the voucher limit), in every figure
// cell of every statement, book and opening sheet: each time it is drawn, on screen and on a page
// of the preview, print and PDF, its whole text lies inside its cell, at the normal scale and at
// twice it. The drawing is watched through a paint device that records every text it is asked to
// draw, where it starts and ends and which clip the painter held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <functional>
#include <vector>

#include "books/BalanceTable.h"
#include "books/CurrencyLedger.h"
#include "books/DetailLedger.h"
#include "books/GeneralLedger.h"
#include "books/QuantityLedger.h"
#include "books/TrialBalance.h"
#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/AssetSheet.h"
#include "opening/CurrentItems.h"
#include "opening/ItemSheet.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"
#include "report/GridNumbers.h"
#include "statements/Analyses.h"
#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "statements/TaxStatement.h"
#include "support/AppTestFolder.h"
#include "support/DrawnTexts.h"

namespace {

const QString kLargest = QStringLiteral("999,999,999,999.99");

using DrawnTexts::DrawnText;
using DrawnTexts::RecordingDevice;

struct Sheet {
  const char* name;
  std::function<void(GridModel&)> layOut;
};

// Every figure cell gets the largest figure: the number cells as numbers, the right-aligned
// text cells (books write some figures as text) as its text. A sheet with no data row gets three.
int FillWithLargest(GridModel& grid) {
  if (grid.RowCount() == 0) grid.SetRowCount(3);
  int figures = 0;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
      const Grid::CellStyle& style = grid.Style(r, c);
      if (style.type == Grid::CellType::Number) {
        grid.SetNumber(r, c, 999999999999.99);
      } else if (style.type == Grid::CellType::Edit && style.hAlign == Grid::HAlign::Right) {
        grid.SetText(r, c, kLargest);
      } else {
        continue;
      }
      ++figures;
    }
  }
  return figures;
}

// Each drawing of a figure holding the largest one's digits, whole inside its clip.
void ExpectFiguresInside(const std::vector<DrawnText>& drawn, const std::string& where) {
  int seen = 0;
  for (const DrawnText& d : drawn) {
    if (!d.text.contains(QStringLiteral("999,999"))) continue;
    ++seen;
    EXPECT_FALSE(d.clip.isEmpty()) << where;
    EXPECT_GE(d.left, d.clip.left() - 0.01) << where << " " << d.text.toStdString();
    EXPECT_LE(d.right, d.clip.right() + 0.01) << where << " " << d.text.toStdString();
  }
  EXPECT_GT(seen, 0) << where << ": no figure was drawn";
}

class FiguresFit : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    OpenSet(QStringLiteral("数字"), 2009);
    LogOn(QStringLiteral("主管"));
  }
};

TEST_F(FiguresFit, TheLargestFigureIsDrawnWholeInEveryStatementBookAndOpeningSheet) {
  using namespace Opening;
  const std::vector<Sheet> sheets = {
      {"资产负债表", Statements::SetupBalanceSheetGrid},
      {"利润表", Statements::SetupProfitGrid},
      {"主要税金应交明细表", Statements::SetupTaxGrid},
      {"应收账款分析表", [](GridModel& g) { Analyses::SetupGrid(Analyses::Kind::Receivable, g); }},
      {"应付账款分析表", [](GridModel& g) { Analyses::SetupGrid(Analyses::Kind::Payable, g); }},
      {"营业费用分析表", [](GridModel& g) { Analyses::SetupGrid(Analyses::Kind::Business, g); }},
      {"管理费用分析表", [](GridModel& g) { Analyses::SetupGrid(Analyses::Kind::Overhead, g); }},
      {"财务费用分析表", [](GridModel& g) { Analyses::SetupGrid(Analyses::Kind::Financial, g); }},
      {"科目余额表", Books::SetupBalanceTableGrid},
      {"试算平衡表", Books::SetupTrialBalanceGrid},
      {"总分类账", Books::SetupGeneralLedgerGrid},
      {"明细分类账", Books::SetupDetailGrid},
      {"外币明细账", Books::SetupCurrencyGrid},
      {"数量明细账", Books::SetupQuantityGrid},
      {"期初余额", [](GridModel& g) { LayOutSheet(g, SheetKind::Amount); }},
      {"外币期初余额", [](GridModel& g) { LayOutSheet(g, SheetKind::Foreign); }},
      {"数量期初余额", [](GridModel& g) { LayOutSheet(g, SheetKind::Quantity); }},
      {"期初试算平衡表", [](GridModel& g) { LayOutSheet(g, SheetKind::TrialBalance); }},
      {"综合本位币", [](GridModel& g) { LayOutSheet(g, SheetKind::Combined); }},
      {"固定资产期初", LayOutAssetSheet},
      {"往来初始化", LayOutCurrentItemsSheet},
      {"辅助核算期初 (一月启用)", [](GridModel& g) { LayOutItemSheet(g, true); }},
      {"辅助核算期初 (年中启用)", [](GridModel& g) { LayOutItemSheet(g, false); }},
  };
  for (const Sheet& sheet : sheets) {
    GridModel grid;
    sheet.layOut(grid);
    ASSERT_GT(FillWithLargest(grid), 0) << sheet.name;

    // On screen: the grid as a window shows it, every column and row in sight.
    SpreadGrid view;
    view.SetModel(&grid);
    view.resize(view.verticalHeader()->width() + view.horizontalHeader()->length() + 40,
                view.horizontalHeader()->height() + std::min(view.verticalHeader()->length(), 1500) + 40);
    view.show();
    QApplication::processEvents();
    for (const double ratio : {1.0, 2.0}) {
      RecordingDevice screen(view.size(), 96, ratio);
      view.render(&screen);
      ExpectFiguresInside(screen.Drawn(), std::string(sheet.name) + " on screen at scale " + std::to_string(int(ratio)));
    }

    // On paper: the preview and the print draw the pages at their device's resolution.
    const GridPageRenderer pages(grid, GridPageRenderer::OrientedPaper(grid, QSizeF(595.3, 841.9)));
    for (const int dpi : {96, 192}) {
      const QSize paper(int(pages.PaperSize().width() * dpi / 72), int(pages.PaperSize().height() * dpi / 72));
      RecordingDevice page(paper, dpi, 1);
      for (int index = 0; index < pages.PageCount(); ++index) {
        QPainter painter(&page);
        pages.Paint(painter, index);
      }
      ExpectFiguresInside(page.Drawn(), std::string(sheet.name) + " on paper at " + std::to_string(dpi) + " dpi");
    }
  }
}

}  // namespace
