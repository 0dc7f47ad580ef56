/*
 * Prints grids to PDF files and reads the files back, checking page counts, page texts, paper
 * orientation and where the ink lands. Each test fills a GridModel, sets its print style, and
 * prints it either through a PDF printer, straight to a file or as part of a job. Where the page
 * split matters, a GridPageRenderer built from the same grid and paper supplies the expected
 * pages. The grid must therefore have its style and margins before that renderer is made. Files go
 * into a temporary folder that belongs to one test, so a test can also check what else was left in
 * it.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/PdfPrintJob.h"
#include "grid/ui/PrintDevice.h"
#include "report/GridLayout.h"
#include "report/GridModel.h"
#include "report/ReportPrintStyle.h"
#include "support/PdfText.h"
#include "support/ReportGridSample.h"
#include "support/ShippedResources.h"

namespace {

// The header of the balance table: three fonts, the title, the period and the company line.
const QString kHeader = QStringLiteral(
    "/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1"
    "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2"
    "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3"
    "/f1/c科目余额表/n/n/f2/c会计期间：2009年1期—2009年3期/n/f2/n/f2/l    制表单位：测试账套/r单位：元    ");
// /p must give the current page and /pc the page total: the first test expects "第1页 共N页" on the
// first page, so /pc has to be taken whole and not as /p followed by a c.
const QString kFooter = QStringLiteral("    制表人：/r第/p页 共/pc页    ");

// Where the ink of a PDF's first page begins, in points from the paper's left, right and top
// edges, as poppler's rasteriser (pdftoppm, from poppler-utils) draws it. Nothing when the page
// could not be drawn.
struct Ink {
  // Distances of blank paper, not coordinates: right is measured inward from the right edge, so
  // equal left and right mean centred ink.
  double left = 0;
  double right = 0;
  double top = 0;
};

// Draws page one as a grey picture, then finds the outermost dark dots by looking at every pixel.
// At 144 dots per inch a dot is half a point, so 72 blank columns on the left give left = 36.
std::optional<Ink> FirstPageInk(const QString& pdf) {
  constexpr int kDpi = 144;
  // This is only the stem of the name: with -singlefile and -gray pdftoppm appends .pgm itself and
  // adds no page number, which is why the picture is loaded under that ending below.
  const QString picture = pdf + QStringLiteral(".page");
  QProcess rasteriser;
  rasteriser.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), pdf, picture});
  // A rasteriser that cannot start or runs past a minute makes waitForFinished return false; one
  // that ran but failed shows in its exit code.
  if (!rasteriser.waitForFinished(60000) || rasteriser.exitCode() != 0) return std::nullopt;
  // One byte per pixel lets the scan below compare line[x] directly with a grey level.
  const QImage page = QImage(picture + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
  if (page.isNull()) return std::nullopt;
  // The starting values lie outside the picture, so the first dark dot replaces all three; right
  // still at -1 after the scan means a page without ink.
  int left = page.width(), right = -1, top = page.height();
  for (int y = 0; y < page.height(); ++y) {
    const uchar* line = page.constScanLine(y);
    for (int x = 0; x < page.width(); ++x) {
      // Only dots darker than middle grey count, so the pale fringe of a smoothed line does not
      // move the edge outward.
      if (line[x] >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
    }
  }
  if (right < 0) return std::nullopt;
  const double points = 72.0 / kDpi;
  // The -1 makes both sides count blank dots: if the last column of the picture is dark, right is
  // 0, just as left is 0 when the first one is.
  return Ink{left * points, (page.width() - 1 - right) * points, top * points};
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own.
class GridPrintTest : public ::testing::Test {
 protected:
  QString PdfPath(const QString& name) const { return dir_.filePath(name); }

  // Sets only the paper and the file on the printer; orientation, margins and page range are set
  // on the grid and not here.
  PrintDevice::Outcome PrintToPdf(const GridModel& grid, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
    return PrintDevice::PrintGrid(grid, printer);
  }

  // A file that cannot be opened gives -1, which matches no expected page count, so the comparison
  // itself reports it.
  static int PdfPages(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? PdfText::PageCount(file.readAll()) : -1;
  }

  // Deletes the folder and the files in it when the fixture goes.
  QTemporaryDir dir_;
};

TEST_F(GridPrintTest, AReportOfTwoHundredRowsPrintsEveryRowUnderRepeatedHeadersWithPageNumbers) {
  GridModel grid;
  ReportGridSample::Fill(grid);
  // The last argument is the orientation: 2 lays the page across, 1 stands it upright.
  ModPrintReport::ApplyReportStyle(grid, kHeader, kFooter, true, 2);
  ModPrintReport::SetMarginsInches(grid, 0.5, 0.5, 0.5, 0.5);

  const QString path = PdfPath(QStringLiteral("balance.pdf"));
  const PrintDevice::Outcome outcome = PrintToPdf(grid, path);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();

  // Splits the same grid on the same paper without printing, which gives the page count and the
  // row bands the file is held against. OrientedPaper turns the A4 size as the grid asks; upright
  // paper would yield other bands.
  const GridPageRenderer layout(grid, GridPageRenderer::OrientedPaper(grid, QPageSize(QPageSize::A4).size(QPageSize::Point)));
  const int pages = layout.PageCount();
  EXPECT_GE(pages, 5);  // 200 rows cannot share fewer pages of landscape A4
  // The row count below relies on this: with the columns split over two bands, each row would be
  // met twice.
  EXPECT_EQ(layout.Pages().front().lastColumn, ReportGridSample::kColumns);  // one band of columns
  EXPECT_EQ(outcome.pages, pages);
  EXPECT_EQ(PdfPages(path), pages);

  const auto texts = PdfText::Pages(path);
  ASSERT_TRUE(texts.has_value());
  // Stops the test on a mismatch, since the loop indexes texts by the layout's page numbers.
  ASSERT_EQ(texts->size(), pages);
  int rowsSeen = 0;
  for (int p = 0; p < pages; ++p) {
    SCOPED_TRACE(p + 1);
    const QString& text = (*texts)[p];
    // Header and footer on every page, codes resolved, the page numbers filled in.
    EXPECT_TRUE(text.contains(QStringLiteral("科目余额表")));
    EXPECT_TRUE(text.contains(QStringLiteral("会计期间：2009年1期—2009年3期")));
    EXPECT_TRUE(text.contains(QStringLiteral("制表单位：测试账套")));
    EXPECT_TRUE(text.contains(QStringLiteral("单位：元")));
    EXPECT_TRUE(text.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages)));
    // A font code left in the text would mean that the header was printed without being
    // interpreted.
    EXPECT_FALSE(text.contains(QStringLiteral("/f")));
    // The two header rows repeat on every page.
    for (const char* heading : {"科目代码", "科目名称", "期初余额", "本期发生额", "期末余额", "借方", "贷方"}) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    }
    // The page holds exactly its band of rows, with their amounts as the grid shows them.
    const PrintPagination::Page& band = layout.Pages()[size_t(p)];
    for (int r = band.firstRow; r <= band.lastRow; ++r) {
      // The space closes the name, so a longer name that merely begins with this one does not
      // count as a match.
      EXPECT_TRUE(text.contains(ReportGridSample::Name(r) + QLatin1Char(' '))) << r;
      EXPECT_TRUE(text.contains(grid.Text(r, 5))) << r;
      ++rowsSeen;
    }
    // On the last page there is no following row to look for.
    if (band.lastRow < ReportGridSample::kRows) {
      EXPECT_FALSE(text.contains(ReportGridSample::Name(band.lastRow + 1) + QLatin1Char(' ')));
    }
  }
  // A different total would mean that the bands drop or repeat rows between pages.
  EXPECT_EQ(rowsSeen, ReportGridSample::kRows);
  EXPECT_EQ(layout.Pages().back().lastRow, ReportGridSample::kRows);
}

TEST_F(GridPrintTest, APageRangePrintsOnlyThosePages) {
  GridModel grid;
  ReportGridSample::Fill(grid);
  ModPrintReport::ApplyReportStyle(grid, kHeader, kFooter, true, 2);
  ModPrintReport::SetMarginsInches(grid, 0.3, 0.3, 0.3, 0.3);
  grid.Print().range = Grid::PrintSettings::Range::Pages;
  // Page numbers count from 1 and both ends are included, so 2 to 3 makes two pages.
  grid.Print().firstPage = 2;
  grid.Print().lastPage = 3;
  const QString path = PdfPath(QStringLiteral("range.pdf"));
  ASSERT_TRUE(PrintToPdf(grid, path).ok);
  EXPECT_EQ(PdfPages(path), 2);
  // The renderer still lays out the whole report: the range narrows what is printed, not Pages()
  // or PageCount().
  const GridPageRenderer layout(grid, GridPageRenderer::OrientedPaper(grid, QPageSize(QPageSize::A4).size(QPageSize::Point)));
  const auto texts = PdfText::Pages(path);
  ASSERT_TRUE(texts.has_value());
  ASSERT_EQ(texts->size(), 2);
  // The first printed page keeps its number 2 and the total of the full report; numbering does not
  // restart with the range.
  EXPECT_TRUE((*texts)[0].contains(QStringLiteral("第2页 共%1页").arg(layout.PageCount())));
  // Pages() counts from 0, so the report's page 2 is entry 1 there but entry 0 in the printed
  // file.
  EXPECT_TRUE((*texts)[0].contains(ReportGridSample::Name(layout.Pages()[1].firstRow)));
  EXPECT_TRUE((*texts)[1].contains(ReportGridSample::Name(layout.Pages()[2].lastRow)));
}

// Breaks before rows 3 and 5 cut six rows into 1-2, 3-4 and 5-6, hence three pages although all
// the rows would fit on one.
TEST_F(GridPrintTest, PageBreaksAndHiddenColumnsShapeThePages) {
  GridModel grid(6, 3);
  grid.SetColumnHeaderRows(0);
  for (int r = 1; r <= 6; ++r) {
    grid.SetText(r, 1, QStringLiteral("第%1行").arg(r));
    grid.SetText(r, 3, QStringLiteral("隐藏%1").arg(r));
  }
  grid.SetColumnHidden(3, true);
  grid.SetPageBreakBefore(3, true);
  grid.SetPageBreakBefore(5, true);
  grid.Print().pageBorder = false;
  const QString path = PdfPath(QStringLiteral("breaks.pdf"));
  ASSERT_TRUE(PrintToPdf(grid, path).ok);
  const auto texts = PdfText::Pages(path);
  ASSERT_TRUE(texts.has_value());
  ASSERT_EQ(texts->size(), 3);
  EXPECT_TRUE((*texts)[1].contains(QStringLiteral("第3行")));
  EXPECT_TRUE((*texts)[1].contains(QStringLiteral("第4行")));
  EXPECT_FALSE((*texts)[1].contains(QStringLiteral("第5行")));
  // All pages are joined first, so the hidden column's text may turn up on none of them.
  EXPECT_FALSE(texts->join(QString()).contains(QStringLiteral("隐藏")));
}

// Three voucher pages of 24 rows each are stacked in one grid: rows 1-48 fill the first sheet and
// rows 49-72 the second.
TEST_F(GridPrintTest, TwoVoucherPagesShareOnePrintedSheet) {
  GridModel sheet;
  const QString layout = ShippedResourcesDir() + QStringLiteral("/layouts/voucher_page.json");
  QString error;
  ASSERT_TRUE(GridLayout::Load(layout, sheet, &error)) << error.toStdString();
  // The layout is copied while it is still blank, so each copy then receives its own texts.
  sheet.CopyRange(Grid::CellRange::Rows(1, 24), 25, 1);
  sheet.CopyRange(Grid::CellRange::Rows(1, 24), 49, 1);
  for (int page = 0; page < 3; ++page) {
    // Rows before this voucher page: 0, 24 and 48, so its title lands in row 1, 25 or 49.
    const int top = page * 24;
    sheet.SetText(top + 1, 5, QStringLiteral("记  账  凭  证"));
    sheet.SetText(top + 5, 4, QStringLiteral("       2009 年 03 月 31 日"));
    sheet.SetText(top + 5, 10, QStringLiteral("凭证号： 007--%1/3").arg(page + 1));
    sheet.SetText(top + 8, 1, QStringLiteral("提取现金"));
    sheet.SetText(top + 8, 3, QStringLiteral("库存现金"));
    sheet.SetText(top + 8, 9, QStringLiteral("1,000.00"));
    sheet.SetText(top + 10, 3, QStringLiteral("银行存款-----工商银行"));
    sheet.SetText(top + 10, 11, QStringLiteral("1,000.00"));
    sheet.SetText(top + 12, 13, QStringLiteral("2"));
    sheet.SetText(top + 18, 9, QStringLiteral("1,000.00"));
    sheet.SetText(top + 18, 11, QStringLiteral("1,000.00"));
    sheet.SetText(top + 20, 1, QStringLiteral("      审核: 李四                           记账: 王五                           制表: 张三"));
  }
  // Row 24 ends the first voucher page, so this line of fullwidth hyphens stands between the two
  // that share a sheet. Being set after the copies, it does not appear in rows 48 and 72.
  for (int c = 1; c <= 6; ++c) sheet.SetText(24, c, QString(100, QChar(0xFF0D)));
  sheet.SetPageBreakBefore(49, true);  // the third voucher page starts a new sheet

  const QString path = PdfPath(QStringLiteral("voucher.pdf"));
  ASSERT_TRUE(PrintToPdf(sheet, path).ok);
  EXPECT_EQ(PdfPages(path), 2);
  const auto texts = PdfText::Pages(path);
  ASSERT_TRUE(texts.has_value());
  ASSERT_EQ(texts->size(), 2);
  EXPECT_TRUE(texts->front().contains(QStringLiteral("凭证号： 007--1/3")));
  EXPECT_TRUE(texts->front().contains(QStringLiteral("凭证号： 007--2/3")));
  EXPECT_TRUE(texts->front().contains(QStringLiteral("银行存款-----工商银行")));
  EXPECT_TRUE(texts->back().contains(QStringLiteral("凭证号： 007--3/3")));

  // A picture of the sheet for people to look at.
  const GridPageRenderer renderer(sheet, QPageSize(QPageSize::A4).size(QPageSize::Point));
  // A4 is 595 by 842 points; at 1.5 dots per point the picture is 892 by 1263 dots. That is 108
  // dots per inch, given below in dots per metre (an inch is 0.0254 m), so that the picture's
  // scale agrees with its size.
  QImage image(int(595 * 1.5), int(842 * 1.5), QImage::Format_RGB32);
  image.setDotsPerMeterX(int(108 / 0.0254));
  image.setDotsPerMeterY(int(108 / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.Paint(painter, 0);
  // Painting has to end before the image is saved.
  painter.end();
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  // save does not create missing folders.
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + QStringLiteral("/voucher_page.png")));
}

TEST_F(GridPrintTest, AnEmptyPrintRangeIsReportedNotPrinted) {
  // Three rows but no columns leave nothing to print.
  GridModel grid(3, 0);
  const PrintDevice::Outcome outcome = PrintToPdf(grid, PdfPath(QStringLiteral("none.pdf")));
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(outcome.pages, 0);
}

TEST_F(GridPrintTest, OneJobPutsSeveralGridsIntoOneFileEachInItsOwnOrientation) {
  GridModel report;  // landscape, several pages
  ReportGridSample::Fill(report);
  ModPrintReport::ApplyReportStyle(report, kHeader, kFooter, true, 2);
  GridModel note(2, 2);  // portrait, one page
  note.SetText(1, 1, QStringLiteral("附注"));
  // Reckoned ahead of the job, so the page totals below are checked against a count the job did
  // not supply.
  const int reportPages =
      GridPageRenderer(report, GridPageRenderer::OrientedPaper(report, QPageSize(QPageSize::A4).size(QPageSize::Point)))
          .PageCount();

  const QString path = PdfPath(QStringLiteral("two.pdf"));
  {
    // The job lives in its own block, so it is gone before the file is read back.
    PrintDevice::PdfJob job(path, QPageSize(QPageSize::A4));
    ASSERT_TRUE(job.Add(report).ok);
    ASSERT_TRUE(job.Add(note).ok);
    EXPECT_FALSE(QFile::exists(path)) << "the file takes its name only when it is whole";
    const PrintDevice::Outcome finished = job.Finish();
    ASSERT_TRUE(finished.ok) << finished.error.toStdString();
    // Finish reports the pages of the whole job, not those of the last grid.
    EXPECT_EQ(finished.pages, reportPages + 1);
  }
  EXPECT_EQ(PdfPages(path), reportPages + 1);
  const auto texts = PdfText::Pages(path);
  ASSERT_TRUE(texts.has_value());
  EXPECT_TRUE(texts->front().contains(QStringLiteral("科目余额表")));
  EXPECT_TRUE(texts->back().contains(QStringLiteral("附注")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Each page's box, in file order: the report's pages lie, the note stands.
  QStringList boxes;
  // Captures the whole points of the width and the height; the wider side being first marks a
  // lying page.
  const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 (\\d+)\\.\\d+ (\\d+)\\.\\d+\\]"));
  // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
  // search.
  for (auto m = box.globalMatch(QString::fromLatin1(bytes)); m.hasNext();) {
    const QRegularExpressionMatch found = m.next();
    boxes << (found.captured(1).toInt() > found.captured(2).toInt() ? QStringLiteral("L") : QStringLiteral("P"));
  }
  // For a report of five pages this reads LLLLLP, which checks the order of the grids as well as
  // their orientation.
  EXPECT_EQ(boxes.join(QString()), QStringLiteral("L").repeated(reportPages) + QStringLiteral("P"));
  // Hidden files are listed too, so a working file left under a dotted name would show.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("two.pdf")});

  // A job dropped unfinished leaves the earlier file as it was and nothing beside it.
  {
    // Same path as the finished file, and no Finish: the job ends at the closing brace. Had it
    // replaced the file, the count below would be 1.
    PrintDevice::PdfJob job(path, QPageSize(QPageSize::A4));
    ASSERT_TRUE(job.Add(note).ok);
  }
  EXPECT_EQ(PdfPages(path), reportPages + 1);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("two.pdf")});
}

TEST_F(GridPrintTest, TheCellsKeepTheMarginsAndStandInTheMiddleOfTheRoomBetweenThem) {
  // Checked first, because a missing tool would otherwise look like a page that could not be
  // drawn.
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      << "pdftoppm reads the printed pages back: install poppler-utils (scripts/deps)";
  // Three columns (of 60 points each, 180 in all, unless they fill the room), one row, framed, on
  // A4 (595.3 by 841.9 points); margins in inches. The frame's line is a point wide, half of it
  // outside the cells.
  struct Case {
    const char* what;
    double left, right;  // margins
    double columnPoints;
    int orientation;
    double inkLeft, inkRight;  // where the cells' frame lands, in points from the paper's edges
  };
  // Lying paper swaps the sides, so the height of A4 is the width that the cells are centred in.
  const double a4 = QPageSize(QPageSize::A4).size(QPageSize::Point).width();
  const double a4Across = QPageSize(QPageSize::A4).size(QPageSize::Point).height();
  // Expected ink is the margin plus half the spare room. With margins of 72 and 18 points about
  // 505 remain, and 180 of cells leave 325 spare, 162.5 on each side: ink at about 234.5 from the
  // left and 180.5 from the right. The filling case takes 0.01 point off each column, so that
  // rounding cannot make the three wider than the room.
  const Case cases[] = {
      {"narrower than the room, equal margins", 0.5, 0.5, 60, 1, (a4 - 180) / 2, (a4 - 180) / 2},
      {"narrower than the room, unequal margins", 1.0, 0.25, 60, 1, 72 + (a4 - 90 - 180) / 2, 18 + (a4 - 90 - 180) / 2},
      {"filling the room", 0.5, 0.5, (a4 - 72) / 3 - 0.01, 1, 36, 36},
      {"across the paper", 0.5, 0.5, 60, 2, (a4Across - 180) / 2, (a4Across - 180) / 2},
  };
  // Both ways of printing share one signature, so every case runs through each and must land in
  // the same place.
  const struct {
    const char* what;
    std::function<PrintDevice::Outcome(const GridModel&, const QString&)> print;
  } roads[] = {
      {"the printer", [this](const GridModel& grid, const QString& path) { return PrintToPdf(grid, path); }},
      {"a PDF file without a printer",
       [](const GridModel& grid, const QString& path) {
         return PrintDevice::PrintGridToPdf(grid, path, QPageSize(QPageSize::A4));
       }},
  };
  // Runs on through both loops, giving each print its own file and its own picture.
  int n = 0;
  for (const Case& c : cases) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(c.what) + ", on " + road.what);
      GridModel grid(1, 3);
      grid.SetColumnHeaderRows(0);
      for (int col = 1; col <= 3; ++col) {
        // Column widths are set in characters, so the points are converted first.
        grid.SetColumnWidth(col, c.columnPoints / GridModel::kPointsPerCharacter);
        grid.SetText(1, col, QStringLiteral("现金"));
      }
      // Empty header and footer: their ink would otherwise be measured along with the frame.
      ModPrintReport::ApplyReportStyle(grid, QString(), QString(), false, c.orientation);
      // The top margin comes first, then left and right.
      ModPrintReport::SetMarginsInches(grid, 0.4, c.left, c.right, 0.5);
      const QString path = PdfPath(QStringLiteral("margins%1.pdf").arg(++n));
      const PrintDevice::Outcome outcome = road.print(grid, path);
      ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
      // With a single page, the ink of the first page is all the ink there is.
      ASSERT_EQ(outcome.pages, 1);
      const std::optional<Ink> ink = FirstPageInk(path);
      ASSERT_TRUE(ink.has_value());
      // Half a point for the outer half of the frame's line and half a point for one dot at 144
      // per inch.
      constexpr double kTolerance = 1;  // points: the frame's half line and a dot of the picture
      EXPECT_NEAR(ink->left, c.inkLeft, kTolerance);
      EXPECT_NEAR(ink->right, c.inkRight, kTolerance);
      EXPECT_NEAR(ink->top, 0.4 * 72, kTolerance);  // the top margin holds: nothing moves the cells down
    }
  }
}

}  // namespace
