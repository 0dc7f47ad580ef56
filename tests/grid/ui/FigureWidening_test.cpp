// A figure of twelve digits before the point in a column too narrow for it. On screen the column
// widens into the room the view has to spare, and the figure is drawn at the sheet's own font; the
// other columns keep their widths; where the room is short, the figure shrinks less, and where there
// is none it shrinks as before. The printed page does the same with the room the paper leaves
// beside the grid. The drawing is watched through a paint device that records every text it draws.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "books/BalanceTable.h"
#include "books/ui/BookWindowFixture.h"
#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/GridQt.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "statements/BalanceSheet.h"
#include "statements/ui/StatementWindow.h"
#include "statements/ui/frmFinanceReport.h"
#include "support/DrawnTexts.h"

namespace {

// Twelve digits before the point, as the grid writes an amount.
bool IsLargeFigure(const QString& text) {
  static const QRegularExpression figure(QStringLiteral("^-?\\d{3},\\d{3},\\d{3},\\d{3}\\.\\d{2}$"));
  return figure.match(text.trimmed()).hasMatch();
}

// The point sizes at which the view draws the large figures.
std::vector<double> DrawnSizes(SpreadGrid& view) {
  DrawnTexts::RecordingDevice screen(view.size(), 96, 1);
  view.render(&screen);
  std::vector<double> sizes;
  for (const DrawnTexts::DrawnText& drawn : screen.Drawn()) {
    if (IsLargeFigure(drawn.text)) sizes.push_back(drawn.font.pointSizeF());
  }
  return sizes;
}

// The first printed page as paper at 96 dpi: what the preview shows and the printer prints.
QImage PrintedPage(const GridModel& grid) {
  const GridPageRenderer pages(grid, GridPageRenderer::OrientedPaper(grid, QSizeF(595.3, 841.9)));
  QImage page(int(pages.PaperSize().width() * 96 / 72), int(pages.PaperSize().height() * 96 / 72),
              QImage::Format_RGB32);
  page.setDotsPerMeterX(int(96 / 0.0254));
  page.setDotsPerMeterY(int(96 / 0.0254));
  page.fill(Qt::white);
  QPainter painter(&page);
  pages.Paint(painter, 0);
  return page;
}

// The columns that hold a large figure.
std::vector<int> FigureColumns(const GridModel& grid) {
  std::vector<int> columns;
  for (int c = 1; c <= grid.ColumnCount(); ++c) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
      if (IsLargeFigure(grid.Text(r, c))) {
        columns.push_back(c);
        break;
      }
    }
  }
  return columns;
}

// A view of the sheet with `room` pixels beyond the sheet's own column widths, once it has fitted
// its figures: each column's width, and the sizes the large figures are drawn at.
struct Fitted {
  std::vector<int> own;
  std::vector<int> widths;
  std::vector<double> sizes;
  int Widened(int col) const { return widths[size_t(col - 1)] - own[size_t(col - 1)]; }
};

Fitted ShowWithRoom(GridModel& sheet, int room) {
  SpreadGrid view;
  view.SetModel(&sheet);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Fitted fitted;
  int columns = 0;
  for (int col = 1; col <= sheet.ColumnCount(); ++col) {
    fitted.own.push_back(view.ColumnPixels(sheet.ColumnWidth(col)));
    columns += fitted.own.back();
  }
  view.resize(1400, 900);
  view.show();
  QApplication::processEvents();
  view.resize(columns + room + view.width() - view.viewport()->width(), 900);
  QApplication::processEvents();
  EXPECT_EQ(view.viewport()->width() - columns, room);
  for (int col = 1; col <= sheet.ColumnCount(); ++col) fitted.widths.push_back(view.columnWidth(col - 1));
  fitted.sizes = DrawnSizes(view);
  return fitted;
}

// Whether any cell of the column holds a figure of any size (line numbers count).
bool HoldsFigures(const GridModel& grid, int col) {
  for (int r = 1; r <= grid.RowCount(); ++r) {
    if (GridQt::IsFigure(grid.Text(r, col))) return true;
  }
  return false;
}

TEST(FigureWidening, AColumnWidensIntoTheRoomToSpareAndItsFigureShrinksOnlyWhereTheRoomIsShort) {
  // The balance sheet as it stands in a window 1440 wide, with and without the largest figure.
  GridModel plain;
  Statements::SetupBalanceSheetGrid(plain);
  GridModel sheet;
  Statements::SetupBalanceSheetGrid(sheet);
  const int column = 4;  // 期末数
  sheet.SetNumber(3, column, 999999999999.99);  // 货币资金
  const double sheetSize = GridQt::ToFont(sheet.Style(3, column).font, sheet.Font()).pointSizeF();
  const QImage printed = PrintedPage(sheet);
  int ownColumns = 0;
  for (int col = 1; col <= sheet.ColumnCount(); ++col) ownColumns += SpreadGrid().ColumnPixels(sheet.ColumnWidth(col));
  const int windowRoom = 1440 - 20 - 4 - ownColumns;
  ASSERT_GT(windowRoom, 500);

  // Room to spare: the column is as wide as its figure needs and draws it at the sheet's font; the
  // other columns are as wide as without the figure.
  const Fitted wide = ShowWithRoom(sheet, windowRoom);
  const Fitted without = ShowWithRoom(plain, windowRoom);
  EXPECT_GT(wide.Widened(column), 0);
  for (int col = 1; col <= sheet.ColumnCount(); ++col) {
    if (col == column) continue;
    EXPECT_EQ(wide.widths[size_t(col - 1)], without.widths[size_t(col - 1)]) << "column " << col;
  }
  ASSERT_EQ(wide.sizes.size(), 1u);
  EXPECT_DOUBLE_EQ(wide.sizes[0], sheetSize) << "the figure shrank";
  EXPECT_EQ(PrintedPage(sheet), printed) << "the printed page changed";

  // No room: every column as the sheet has it, and the figure shrinks to fit as before.
  const Fitted none = ShowWithRoom(sheet, 0);
  EXPECT_EQ(none.widths, none.own);
  ASSERT_EQ(none.sizes.size(), 1u);
  EXPECT_LT(none.sizes[0], sheetSize);

  // Half the room the columns lack: all of it is shared out, and the figure shrinks less.
  int lacking = 0;
  for (int col = 1; col <= sheet.ColumnCount(); ++col) lacking += wide.Widened(col);
  const Fitted some = ShowWithRoom(sheet, lacking / 2);
  int shared = 0;
  for (int col = 1; col <= sheet.ColumnCount(); ++col) shared += some.Widened(col);
  EXPECT_LE(shared, lacking / 2);
  EXPECT_GE(shared, lacking / 2 - sheet.ColumnCount()) << "room was left unused";
  EXPECT_GT(some.Widened(column), 0);
  EXPECT_LT(some.Widened(column), wide.Widened(column));
  ASSERT_EQ(some.sizes.size(), 1u);
  EXPECT_GT(some.sizes[0], none.sizes[0]);
  EXPECT_LT(some.sizes[0], sheetSize);
  EXPECT_EQ(PrintedPage(sheet), printed) << "the printed page changed";
}

// The point sizes at which the first printed page draws the texts, at the preview's resolution
// and the printer's.
std::vector<std::pair<QString, double>> PrintedSizes(const GridModel& grid, int dpi) {
  const GridPageRenderer pages(grid, GridPageRenderer::OrientedPaper(grid, QSizeF(595.3, 841.9)));
  DrawnTexts::RecordingDevice paper((pages.PaperSize() * (dpi / 72.0)).toSize(), dpi, 1);
  QPainter painter(&paper);
  pages.Paint(painter, 0);
  painter.end();
  std::vector<std::pair<QString, double>> sizes;
  for (const DrawnTexts::DrawnText& drawn : paper.Drawn()) sizes.emplace_back(drawn.text, drawn.font.pointSizeF());
  return sizes;
}

// 科目余额表 with a balance of eight digits before the point in 期初余额·贷方, its narrowest column,
// and in 期末余额·贷方. The paper has room beside the grid: the narrow column prints wider and the
// figure keeps the grid's font there as in the other, at the preview's resolution and the
// printer's. A grid that fills the paper's width leaves no room: there the figure shrinks as before.
TEST(FigureWidening, OnPaperAColumnWidensIntoTheRoomBesideTheGridAndItsFigureKeepsItsFont) {
  GridModel sheet;
  Books::SetupBalanceTableGrid(sheet);
  sheet.SetRowCount(2);
  sheet.SetText(1, 1, QStringLiteral("3101"));
  sheet.SetText(1, 2, QStringLiteral("实收资本"));
  sheet.SetNumber(1, 4, 23228695.59);
  sheet.SetNumber(1, 8, 23228695.59);
  sheet.Print().orientation = 2;  // landscape, as the window prints it
  const QString figure = QStringLiteral("23,228,695.59");
  const double sheetSize = GridQt::ToFont(sheet.Style(1, 4).font, sheet.Font()).pointSizeF();
  const auto figureSizes = [&](int dpi) {
    std::vector<double> sizes;
    for (const auto& [text, size] : PrintedSizes(sheet, dpi)) {
      if (text.trimmed() == figure) sizes.push_back(size);
    }
    return sizes;
  };
  for (const int dpi : {96, 1200}) {
    SCOPED_TRACE(dpi);
    const std::vector<double> sizes = figureSizes(dpi);
    ASSERT_EQ(sizes.size(), 2u);
    for (const double size : sizes) EXPECT_DOUBLE_EQ(size, sheetSize) << "the figure shrank";
  }

  // 科目名称 as wide as leaves the grid exactly the paper's width.
  const GridPageRenderer before(sheet, GridPageRenderer::OrientedPaper(sheet, QSizeF(595.3, 841.9)));
  double others = 0;
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    if (c != 2) others += PrintPagination::ColumnWidthPoints(sheet, c);
  }
  sheet.SetColumnWidth(2, (before.Frame().CellsWidth() - others) / GridModel::kPointsPerCharacter);
  const std::vector<double> sizes = figureSizes(96);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_LT(std::min(sizes[0], sizes[1]), sheetSize) << "a figure kept its font in a column too narrow for it";
}

// A long list writes its rows as they come into sight: the figures count from then, and fitting the
// columns writes no row the view has not shown.
TEST(FigureWidening, AListThatWritesItsRowsOnDemandWidensAsTheyComeIntoSight) {
  GridModel list(0, 3);
  for (int col = 1; col <= 3; ++col) list.SetColumnWidth(col, 10);
  list.SetNumberCells(Grid::CellRange::Column(3));
  const int rows = 5000;
  list.SetRowsOnDemand(rows, [rows](GridModel& into, int row) {
    into.SetText(row, 1, QStringLiteral("记-%1").arg(row));
    into.SetNumber(row, 3, row == rows ? 999999999999.99 : 100.0);
  });
  SpreadGrid view;
  view.SetModel(&list);
  view.resize(900, 400);
  view.show();
  QApplication::processEvents();
  const int own = view.ColumnPixels(10);
  EXPECT_EQ(view.columnWidth(2), own);
  EXPECT_GT(list.UnwrittenRowCount(), rows - 100) << "fitting the columns wrote the list";

  view.scrollToBottom();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GT(view.columnWidth(2), own);
  EXPECT_EQ(view.columnWidth(0), own);
  EXPECT_GT(list.UnwrittenRowCount(), rows - 200);
}

// A window that lets one column stretch over the room its others leave (the business entry's
// account column): that room is the room to spare, and the figure column widens into it, taking it
// from the stretched column. Made narrower again, the view gives the room back and the figure
// shrinks as before.
TEST(FigureWidening, AColumnWidensIntoTheRoomAStretchedColumnHolds) {
  GridModel sheet(2, 3);
  for (int col = 1; col <= 3; ++col) sheet.SetColumnWidth(col, 10);
  sheet.SetNumberCells(Grid::CellRange::Column(3));
  sheet.SetText(1, 2, QStringLiteral("银行存款"));
  sheet.SetNumber(1, 3, 999999999999.99);
  const double sheetSize = GridQt::ToFont(sheet.Style(1, 3).font, sheet.Font()).pointSizeF();
  SpreadGrid view;
  view.SetModel(&sheet);
  view.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int own = view.ColumnPixels(10);
  view.resize(900, 300);
  view.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GT(view.columnWidth(2), own) << "the figure column kept its own width";
  EXPECT_GE(view.columnWidth(1), own) << "the stretched column fell below its own width";
  const std::vector<double> wide = DrawnSizes(view);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_DOUBLE_EQ(wide[0], sheetSize) << "the figure shrank";

  // Narrower than the columns' own widths: no room, the figure column at its own width.
  view.resize(3 * own + view.width() - view.viewport()->width(), 300);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(view.columnWidth(2), own);
  const std::vector<double> narrow = DrawnSizes(view);
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_LT(narrow[0], sheetSize);

  // Wide again: widened again.
  view.resize(900, 300);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GT(view.columnWidth(2), own);
}

// The balance sheet and the trial balance of a January that holds a figure of twelve digits, in the
// main window at 1440 x 900.
class FigureWideningWindows : public BookWindowFixture {
 protected:
  void SetUp() override {
    BookWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Store(4, QDate(2009, 1, 25), {{"1009", 999999000000.0, 0}, {"3101", 0, 999999000000.0}});
    CloseJanuary();
    ASSERT_TRUE(AppWindows::Resize(main, QSize(1440, 900)));
  }

  // Each large figure drawn at the sheet's font, its column widened, every other column as wide as
  // the sheet has it; the printed page as the sheet's own widths make it.
  static void ExpectWidenedAtOwnFont(QWidget* window) {
    auto* view = window->findChild<SpreadGrid*>();
    ASSERT_NE(view, nullptr);
    const GridModel& grid = view->Model();
    QImage printed = PrintedPage(grid);
    QApplication::processEvents();
    ASSERT_FALSE(view->horizontalScrollBar()->isVisible());
    const std::vector<int> figures = FigureColumns(grid);
    ASSERT_FALSE(figures.empty());
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
      const int own = view->ColumnPixels(grid.ColumnWidth(c));
      if (std::find(figures.begin(), figures.end(), c) != figures.end()) {
        EXPECT_GT(view->columnWidth(c - 1), own) << "column " << c;
      } else if (!HoldsFigures(grid, c)) {
        EXPECT_EQ(view->columnWidth(c - 1), own) << "column " << c;
      }
    }
    double sheetSize = 0;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      if (IsLargeFigure(grid.Text(r, figures[0]))) {
        sheetSize = GridQt::ToFont(grid.Style(r, figures[0]).font, grid.Font()).pointSizeF();
        break;
      }
    }
    const std::vector<double> sizes = DrawnSizes(*view);
    ASSERT_FALSE(sizes.empty());
    for (const double size : sizes) EXPECT_DOUBLE_EQ(size, sheetSize) << "a figure shrank";
    EXPECT_EQ(PrintedPage(grid), printed) << "the printed page changed";
  }
};

TEST_F(FigureWideningWindows, TheBalanceSheetAndTheTrialBalanceDrawTheLargestFiguresAtTheirOwnFont) {
  OnMenuDialog<frmFinanceReport>("MenuAsset", [](frmFinanceReport* chooser) { chooser->Confirm(); });
  QWidget* sheet = LoadedAs<QWidget>("frmAsset");
  ASSERT_NE(sheet, nullptr);
  {
    SCOPED_TRACE("资产负债表");
    ExpectWidenedAtOwnFont(sheet);
  }
  BookWindow* trial = OpenFromMenu(kTrial);
  ASSERT_NE(trial, nullptr);
  {
    SCOPED_TRACE("试算平衡表");
    ExpectWidenedAtOwnFont(trial);
  }
}

}  // namespace

// Pictures of the balance sheet, the trial balance and the preview of each, in the main window at
// 1440 x 900 and at 1000 x 667, saved when QUORVANE_SCREENSHOTS names a folder. They are for
// looking at, not assertions.
TEST_F(FigureWideningWindows, Screenshots) {
  PrintDevice::SetPrinterProbe([] { return true; });
  for (const QSize size : {QSize(1440, 900), QSize(1000, 667)}) {
    ASSERT_TRUE(AppWindows::Resize(main, size));
    const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
    OnMenuDialog<frmFinanceReport>("MenuAsset", [](frmFinanceReport* chooser) { chooser->Confirm(); });
    BookWindow* trial = OpenFromMenu(kTrial);
    for (QWidget* window : {LoadedAs<QWidget>("frmAsset"), static_cast<QWidget*>(trial)}) {
      ASSERT_NE(window, nullptr);
      ModWindows::BringToFront(ModWindows::FrameOf(window));
      QApplication::processEvents();
      AppWindows::Screenshot(main, QStringLiteral("FigureWidening_") + window->objectName() + suffix);
      WhenPreview([&](QWidget* preview) {
        preview->resize(size);
        QApplication::processEvents();
        const QString name = QStringLiteral("FigureWidening_") + window->objectName() + QStringLiteral("_preview");
        AppWindows::Screenshot(preview, name + suffix);
        preview->close();
      });
      Click(window, "cmdPrint");
    }
    for (const char* name : {"frmAsset", "frmTrialBalance"}) ModWindows::Unload(LoadedAs<QWidget>(name));
  }
  SUCCEED();
}
