#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include "accountsets/AccountWrap.h"
#include "data/FileHelpers.h"
#include "data/VbFormat.h"
#include "data/ZipReader.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"
#include "report/XlsxReader.h"
#include "statements/BalanceSheet.h"
#include "support/DamagedFiles.h"
#include "support/EnvironmentOverride.h"
#include "support/ReportGridSample.h"
#include "support/TempProgramFolder.h"

using ModExcel::ExportResult;
using ModExcel::HeaderCell;
using ModExcel::ParseHeaderSpec;

namespace {

const QString kNumberFormat = QStringLiteral("#,##0.00;[Red]-#,##0.00");

// The style of a cell of a workbook's first sheet as stored (0 when it names none), empty cells
// that keep a look included, which the reader passes over; nothing when the cell is not stored.
std::optional<int> StoredStyle(const QString& path, const QString& ref) {
  const auto xml = ZipReader::Read(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  if (!xml) return std::nullopt;
  const QRegularExpressionMatch cell =
      QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*?)/?>").arg(ref)).match(QString::fromUtf8(*xml));
  if (!cell.hasMatch()) return std::nullopt;
  const QRegularExpressionMatch style = QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(cell.captured(1));
  return style.hasMatch() ? style.captured(1).toInt() : 0;
}

TEST(ExportHeaderSpecTest, ReadsTheReportsHeaders) {
  struct Case {
    const char* name;
    QStringList spec;
    std::vector<HeaderCell> cells;
  };
  const Case cases[] = {
      {"balance table",
       ReportGridSample::ExportHeader(),
       {{4, 1, 2, 1, QStringLiteral("科目代码")}, {4, 2, 2, 1, QStringLiteral("科目名称")},
        {4, 3, 1, 2, QStringLiteral("期初余额")}, {4, 5, 1, 2, QStringLiteral("本期发生额")},
        {4, 7, 1, 2, QStringLiteral("期末余额")}, {5, 3, 1, 1, QStringLiteral("借方")},
        {5, 4, 1, 1, QStringLiteral("贷方")},     {5, 5, 1, 1, QStringLiteral("借方")},
        {5, 6, 1, 1, QStringLiteral("贷方")},     {5, 7, 1, 1, QStringLiteral("借方")},
        {5, 8, 1, 1, QStringLiteral("贷方")}}},
      {"detail ledger",
       {QStringLiteral("1:日期,1:凭证字号,1:摘要,1:对方科目,1:借方金额,1:贷方金额,C1:余额,")},
       {{4, 1, 1, 1, QStringLiteral("日期")}, {4, 2, 1, 1, QStringLiteral("凭证字号")},
        {4, 3, 1, 1, QStringLiteral("摘要")}, {4, 4, 1, 1, QStringLiteral("对方科目")},
        {4, 5, 1, 1, QStringLiteral("借方金额")}, {4, 6, 1, 1, QStringLiteral("贷方金额")},
        {4, 7, 1, 2, QStringLiteral("余额")}}},
      {"three-column spans",
       {QStringLiteral("R1:日期,C2:借方(收),,,"), QStringLiteral(",1:数量,1:单价,1:金额")},
       {{4, 1, 2, 1, QStringLiteral("日期")}, {4, 2, 1, 3, QStringLiteral("借方(收)")},
        {5, 2, 1, 1, QStringLiteral("数量")}, {5, 3, 1, 1, QStringLiteral("单价")}, {5, 4, 1, 1, QStringLiteral("金额")}}},
      {"lower case letters, count 0, a second colon, unknown forms",
       {QStringLiteral("r1:a,c0:b,1:c:ignored,2:skipped,x,Z9:no")},
       {{4, 1, 2, 1, QStringLiteral("a")}, {4, 2, 1, 1, QStringLiteral("b")}, {4, 3, 1, 1, QStringLiteral("c")}}},
      {"no strings", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cells = ParseHeaderSpec(c.spec);
    ASSERT_TRUE(cells.has_value());
    EXPECT_EQ(*cells, c.cells);
  }
}

TEST(ExportHeaderSpecTest, RefusesItemsWithoutColonOrCount) {
  for (const QString& item : {QStringLiteral("1"), QStringLiteral("R1"), QStringLiteral("C:x"), QStringLiteral("Rx:y")}) {
    QString error;
    EXPECT_FALSE(ParseHeaderSpec({QStringLiteral("1:a,") + item}, &error).has_value()) << item.toStdString();
    EXPECT_TRUE(error.contains(item)) << error.toStdString();
  }
}

// Exports into the temporary program folder; the save dialog answers with a path of the test's
// choosing and the desktop opener records what it was asked to open.
class ModExcelTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ModCommon::SetCurrentWrap(ClsWrap(QStringLiteral("测试账套"), 2009));
    DesktopPorts::SetSaveFileChooser([this](const QString&, const QString& suggested, const QString&) {
      suggested_ = suggested;
      return answer_;
    });
    DesktopPorts::SetFileOpener([this](const QString& path) {
      opened_ << path;
      return openerWorks_;
    });
    answer_ = PathOf(QStringLiteral("导出.xlsx"));
    // Copies opened from the temporary folder carry the fixed clock's name; a folder of this
    // test's own keeps tests running side by side from meeting each other's copies.
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("tmp"))));
    tmpDir_.emplace("TMPDIR", PathOf(QStringLiteral("tmp")));
  }
  void TearDown() override {
    tmpDir_.reset();
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    ModCommon::ClearCurrentWrap();
    TempProgramFolder::TearDown();
  }

  QString answer_;
  QString suggested_;
  QStringList opened_;
  bool openerWorks_ = true;
  std::optional<EnvironmentOverride> tmpDir_;
};

TEST_F(ModExcelTest, ExportedReportReadsBackWithItsLayoutFormatsAndEveryValue) {
  GridModel grid;
  ReportGridSample::Fill(grid);
  const ExportResult result =
      ModExcel::ExportGrid(grid.RowCount(), 8, QStringLiteral("科目余额表"), QStringLiteral("会计期间：2009年1期"),
                           ReportGridSample::ExportHeader(), grid);
  ASSERT_EQ(result.outcome, ExportResult::Outcome::Opened);
  EXPECT_EQ(opened_, QStringList{answer_});
  EXPECT_EQ(QFileInfo(suggested_).fileName(), QStringLiteral("科目余额表_20090331.xlsx"));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_)) << reader.Error().toStdString();
  EXPECT_EQ(reader.SheetNames(), QStringList{QStringLiteral("Sheet1")});
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());

  // Title block.
  EXPECT_EQ(sheet->Value(1, 1), QStringLiteral("科目余额表"));
  EXPECT_EQ(sheet->Value(2, 1), QStringLiteral("会计期间：2009年1期"));
  EXPECT_EQ(sheet->Value(3, 1), QStringLiteral("企业名称：测试账套"));
  const XlsxReader::CellFormat& title = reader.Format(sheet->CellAt(1, 1)->format);
  EXPECT_TRUE(title.bold);
  EXPECT_EQ(title.fontSize, 16);
  EXPECT_EQ(title.hAlign, QStringLiteral("center"));
  EXPECT_EQ(reader.Format(sheet->CellAt(3, 1)->format).hAlign, QStringLiteral("left"));

  // Merged ranges: three title rows, then the two-row header.
  const std::vector<Grid::CellRange> merges = {
      {1, 1, 1, 8}, {2, 1, 2, 8}, {3, 1, 3, 8}, {4, 1, 5, 1}, {4, 2, 5, 2}, {4, 3, 4, 4}, {4, 5, 4, 6}, {4, 7, 4, 8}};
  EXPECT_EQ(sheet->merges, merges);
  EXPECT_EQ(sheet->Value(4, 5), QStringLiteral("本期发生额"));
  EXPECT_EQ(sheet->Value(5, 8), QStringLiteral("贷方"));
  EXPECT_TRUE(reader.Format(sheet->CellAt(5, 8)->format).bold);

  // Data from row 6 on: codes and names as text, amounts as numbers in the number format.
  for (int r = 1; r <= ReportGridSample::kRows; ++r) {
    SCOPED_TRACE(r);
    const int row = 5 + r;
    const XlsxReader::Cell* code = sheet->CellAt(row, 1);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->type, XlsxReader::Cell::Type::String);
    EXPECT_EQ(code->value, ReportGridSample::Code(r));
    EXPECT_EQ(reader.Format(code->format).numberFormat, QStringLiteral("@"));
    EXPECT_EQ(sheet->Value(row, 2), ReportGridSample::Name(r));
    for (int c = 3; c <= 8; ++c) {
      const XlsxReader::Cell* cell = sheet->CellAt(row, c);
      const double amount = ReportGridSample::Amount(r, c);
      if (amount == 0) {
        EXPECT_EQ(cell, nullptr);  // blanked, as on screen: an empty cell
        continue;
      }
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->type, XlsxReader::Cell::Type::Number);
      EXPECT_DOUBLE_EQ(cell->value.toDouble(), amount);
      EXPECT_EQ(reader.Format(cell->format).numberFormat, kNumberFormat);
      EXPECT_EQ(reader.Format(cell->format).hAlign, QStringLiteral("right"));
    }
  }
  EXPECT_EQ(sheet->maxRow, 5 + ReportGridSample::kRows);
  // Whole columns: text for the first two, the number format for the amounts.
  ASSERT_NE(sheet->ColumnAt(1), nullptr);
  EXPECT_EQ(reader.Format(sheet->ColumnAt(1)->format).numberFormat, QStringLiteral("@"));
  ASSERT_NE(sheet->ColumnAt(3), nullptr);
  EXPECT_EQ(reader.Format(sheet->ColumnAt(3)->format).numberFormat, kNumberFormat);
  EXPECT_GT(sheet->ColumnAt(2)->width, sheet->ColumnAt(1)->width);  // fitted to the names
}

TEST_F(ModExcelTest, AColumnWithABlankTotalStaysANumberColumn) {
  GridModel grid(3, 2);
  grid.SetNumberCells(Grid::CellRange::Column(2));
  grid.SetText(1, 1, QStringLiteral("a"));
  grid.SetNumber(1, 2, 5);
  grid.SetNumber(2, 2, 7);
  grid.SetText(3, 1, QStringLiteral("合计"));
  grid.SetNumber(3, 2, 0);
  grid.BlankZeroNumberCells();
  ASSERT_TRUE(ModExcel::WriteReportWorkbook(answer_, 3, 2, QStringLiteral("t"), QString(), {}, grid));
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_));
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  // No header strings: the data follow the grid's one column-header row.
  EXPECT_EQ(sheet->Value(5, 1), QStringLiteral("a"));
  EXPECT_EQ(reader.Format(sheet->ColumnAt(2)->format).numberFormat, kNumberFormat);
  // The blanked total is an empty cell that keeps the number column's alignment.
  EXPECT_EQ(sheet->CellAt(7, 2), nullptr);
  const std::optional<int> total = StoredStyle(answer_, QStringLiteral("B7"));
  ASSERT_TRUE(total.has_value());
  EXPECT_EQ(reader.Format(*total).hAlign, QStringLiteral("right"));
}

// A figure typed later into an empty amount cell of the workbook must be a number: the empty
// cells of an amount column carry the column's number format, never the text format "@".
TEST_F(ModExcelTest, AnEmptyAmountCellKeepsItsColumnsNumberFormat) {
  // Column 2 holds amounts: row 1 a figure, row 2 a zero the book blanked, row 3 nothing at all,
  // row 4 a word. Column 1 is text throughout.
  GridModel grid(4, 2);
  grid.SetNumberCells(Grid::CellRange::Column(2));
  for (int r = 1; r <= 4; ++r) grid.SetText(r, 1, QStringLiteral("行") + QString::number(r));
  grid.SetNumber(1, 2, 12.5);
  grid.SetNumber(2, 2, 0);
  grid.BlankZeroNumberCells();
  grid.SetText(3, 2, QString());
  grid.SetText(4, 2, QStringLiteral("平"));
  ASSERT_TRUE(ModExcel::WriteReportWorkbook(answer_, 4, 2, QStringLiteral("t"), QString(), {}, grid));
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_)) << reader.Error().toStdString();
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  const struct {
    const char* ref;
    QString format;
  } cases[] = {
      {"B5", kNumberFormat},          // the figure
      {"B6", kNumberFormat},          // the blanked zero
      {"B7", kNumberFormat},          // the cell nothing was written into
      {"B8", QStringLiteral("@")},    // a word stays a text
      {"A7", QStringLiteral("@")},    // the text column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    const std::optional<int> style = StoredStyle(answer_, QString::fromLatin1(c.ref));
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(reader.Format(*style).numberFormat.toStdString(), c.format.toStdString());
  }
  EXPECT_EQ(sheet->CellAt(6, 2), nullptr);
  EXPECT_EQ(sheet->CellAt(7, 2), nullptr);
}

TEST_F(ModExcelTest, NumberCellsKeepTheDecimalsAndSeparatorsTheGridShows) {
  // A rate with four decimals, attachments without any, amounts with two: the sheet shows each
  // as the grid does, negatives in red.
  struct Case {
    int col;
    Grid::NumberFormat format;
    double value;
    const char* pattern;
    const char* shown;
  };
  const Case cases[] = {
      {1, {0, -1e9, 1e9, false}, 3, "0;[Red]-0", "3"},
      {2, {0, -1e9, 1e9, true}, 12345, "#,##0;[Red]-#,##0", "12,345"},
      {3, {2, -1e9, 1e9, true}, 1234.5, "#,##0.00;[Red]-#,##0.00", "1,234.50"},
      {4, {4, -1e9, 1e9, true}, 6.8312, "#,##0.0000;[Red]-#,##0.0000", "6.8312"},
      {5, {4, -1e9, 1e9, false}, -12345.67891, "0.0000;[Red]-0.0000", "12345.6789"},
  };
  GridModel grid(1, 5);
  for (const Case& c : cases) {
    grid.SetNumberCells(Grid::CellRange::Column(c.col), c.format);
    grid.SetNumber(1, c.col, c.value);
  }
  ASSERT_TRUE(ModExcel::WriteReportWorkbook(answer_, 1, 5, QStringLiteral("t"), QString(), {}, grid));
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_));
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const XlsxReader::Cell* cell = sheet->CellAt(5, c.col);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->type, XlsxReader::Cell::Type::Number);
    const QString pattern = reader.Format(cell->format).numberFormat;
    EXPECT_EQ(pattern.toStdString(), c.pattern);
    // What a spreadsheet program shows: the first section for the figures (the red one only adds
    // the minus sign).
    EXPECT_EQ(ModFormat::FormatNumber(std::abs(cell->value.toDouble()), pattern.section(QLatin1Char(';'), 0, 0))
                  .toStdString(),
              c.shown);
    ASSERT_NE(sheet->ColumnAt(c.col), nullptr);
    EXPECT_EQ(reader.Format(sheet->ColumnAt(c.col)->format).numberFormat.toStdString(), c.pattern);
  }
}

TEST_F(ModExcelTest, ASheetWhoseHeadingsAreItsFirstRowExportsTheRowsUnderTheHeaderBlock) {
  // A statement: no column-header rows of the grid's own, its headings in row 1, which the
  // export replaces by its header description.
  GridModel grid(3, 2);
  grid.SetColumnHeaderRows(0);
  grid.SetText(1, 1, QStringLiteral("项    目"));
  grid.SetText(2, 1, QStringLiteral("一、主营业务收入"));
  grid.SetText(3, 1, QStringLiteral("五、净利润"));
  ASSERT_TRUE(ModExcel::WriteReportWorkbook(answer_, 2, 2, QStringLiteral("利润表"), QString(),
                                            {QStringLiteral("1:项    目,1:行次")}, grid, 2));
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_));
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Value(4, 1), QStringLiteral("项    目"));
  EXPECT_EQ(sheet->Value(4, 2), QStringLiteral("行次"));
  EXPECT_EQ(sheet->Value(5, 1), QStringLiteral("一、主营业务收入"));
  EXPECT_EQ(sheet->Value(6, 1), QStringLiteral("五、净利润"));
  EXPECT_EQ(sheet->maxRow, 6);
}

// The balance sheet with the largest figure the books hold in every figure cell: each column that
// holds one is wide enough for all of its 18 characters (a digit is one of the sheet's width
// units), so the spreadsheet shows it whole rather than as ####.
TEST_F(ModExcelTest, EveryFigureColumnOfTheBalanceSheetIsWideEnoughForTheLargestFigure) {
  GridModel grid;
  Statements::SetupBalanceSheetGrid(grid);
  for (int r = 2; r <= grid.RowCount(); ++r)
    for (int c = 1; c <= grid.ColumnCount(); ++c)
      if (grid.CellTypeOf(r, c) == Grid::CellType::Number) grid.SetNumber(r, c, 999999999999.99);
  ASSERT_TRUE(ModExcel::WriteReportWorkbook(answer_, grid.RowCount() - 1, grid.ColumnCount(),
                                            QStringLiteral("资产负债表"), QString(),
                                            Statements::BalanceSheetExportHeader(), grid, 2));
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_));
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  int figures = 0;
  for (int r = 5; r <= sheet->maxRow; ++r) {
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
      const XlsxReader::Cell* cell = sheet->CellAt(r, c);
      if (cell == nullptr || cell->type != XlsxReader::Cell::Type::Number) continue;
      ++figures;
      ASSERT_NE(sheet->ColumnAt(c), nullptr) << c;
      EXPECT_GE(sheet->ColumnAt(c)->width, QStringLiteral("999,999,999,999.99").size()) << "row " << r << " col " << c;
    }
  }
  EXPECT_GT(figures, 0);
}

TEST_F(ModExcelTest, AGridWithoutRowsExportsTitleAndHeaderOnly) {
  GridModel grid(0, 8);
  grid.SetColumnHeaderRows(2);
  ASSERT_TRUE(ModExcel::WriteReportWorkbook(answer_, 0, 8, QStringLiteral("总分类账"), QString(),
                                            ReportGridSample::ExportHeader(), grid));
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(answer_));
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->maxRow, 5);
  EXPECT_EQ(sheet->Value(2, 1), QString());  // the empty subtitle row is merged and empty
  EXPECT_EQ(sheet->merges[1], (Grid::CellRange{2, 1, 2, 8}));
}

TEST_F(ModExcelTest, CancellingTheSaveDialogWritesNothingAndSaysNothing) {
  answer_.clear();
  GridModel grid(1, 1);
  const ExportResult result = ModExcel::ExportGrid(1, 1, QStringLiteral("t"), QString(), {}, grid);
  EXPECT_EQ(result.outcome, ExportResult::Outcome::Cancelled);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(ModExcelTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  answer_ = PathOf(QStringLiteral("no such folder/导出.xlsx"));
  GridModel grid(1, 1);
  ExportResult result = ModExcel::ExportGrid(1, 1, QStringLiteral("t"), QString(), {}, grid);
  EXPECT_EQ(result.outcome, ExportResult::Outcome::Failed);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(prompter.Messages()[0].text.startsWith(QStringLiteral("导出失败："))) << prompter.Messages()[0].text.toStdString();
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_TRUE(opened_.isEmpty());

  // A bad header stops before anything is asked or written.
  prompter.Clear();
  suggested_.clear();
  answer_ = PathOf(QStringLiteral("old.xlsx"));
  QFile old(answer_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  result = ModExcel::ExportGrid(1, 1, QStringLiteral("t"), QString(), {QStringLiteral("1")}, grid);
  EXPECT_EQ(result.outcome, ExportResult::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导出时程序发生内部错误！")});
  EXPECT_TRUE(suggested_.isEmpty());
  QFile kept(answer_);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

// The save dialog offers every folder: a workbook chosen over a year file, or among the databases,
// is refused naming the file before the overwrite question, and nothing below DB changes.
TEST_F(ModExcelTest, AWorkbookOverAYearFileOrAmongTheDatabasesIsRefused) {
  const QString yearFile = MakeSetFile(QStringLiteral("乙"), 2026);
  const QByteArray yearBytes = FileDigest(yearFile);
  const QString stored = PathOf(QStringLiteral("测试账套.xlsx"));
  GridModel grid(1, 1);
  grid.SetText(1, 1, QStringLiteral("现金"));
  ASSERT_TRUE(ModExcel::SaveGridAsWorkbook(grid, stored));
  // A link the user keeps to the next year's file, which is not made yet: the copy follows links.
  QTemporaryDir outside;
  const QString nextYear = PathOf(QStringLiteral("DB/乙/乙_2027.qzr"));
  const QString link = outside.filePath(QStringLiteral("下年度.xlsx"));
  ASSERT_TRUE(QFile::link(nextYear, link));
  const struct {
    const char* name;
    QString chosen;
    QString firstLine;
    QString really;  // where the file would lie, when it is spelt otherwise
  } cases[] = {
      {"the year file", yearFile, QStringLiteral("所选文件是账套【乙】2026年度的账套数据，不能用别的文件替换它："), {}},
      {"a workbook among the databases", PathOf(QStringLiteral("DB/乙/余额表.xlsx")),
       QStringLiteral("所选位置在本程序保存账套数据的文件夹中，那里只放账套、配置和模板的数据库，不能保存在这里："), {}},
      {"a link to a year file not yet there", link,
       QStringLiteral("所选位置在本程序保存账套数据的文件夹中，那里只放账套、配置和模板的数据库，不能保存在这里："),
       nextYear},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool copy : {false, true}) {
      prompter.Clear();
      answer_ = c.chosen;
      openerWorks_ = !copy;
      if (copy) {
        EXPECT_FALSE(ModExcel::OpenWorkbookCopy(stored, QStringLiteral("委托单位基本信息.xlsx")));
      } else {
        EXPECT_EQ(ModExcel::ExportGrid(1, 1, QStringLiteral("t"), QString(), {}, grid).outcome,
                  ExportResult::Outcome::Failed);
      }
      const QString really = c.really.isEmpty() ? QString() : QStringLiteral("\n即：") + QDir::toNativeSeparators(c.really);
      EXPECT_EQ(prompter.Texts(), QStringList{c.firstLine + QLatin1Char('\n') + QDir::toNativeSeparators(c.chosen) +
                                              really + QStringLiteral("\n请选择其它位置。")});
      EXPECT_EQ(FileDigest(yearFile), yearBytes);
      EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/乙"))).entryList(QDir::Files), QStringList{QStringLiteral("乙_2026.qzr")});
    }
  }
}

TEST_F(ModExcelTest, WithoutASpreadsheetProgramTheUserLearnsWhereTheFileIs) {
  openerWorks_ = false;
  GridModel grid(1, 1);
  const ExportResult result = ModExcel::ExportGrid(1, 1, QStringLiteral("t"), QString(), {}, grid);
  EXPECT_EQ(result.outcome, ExportResult::Outcome::Saved);
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].contains(QDir::toNativeSeparators(answer_)));
  EXPECT_TRUE(QFileInfo::exists(answer_));
}

TEST_F(ModExcelTest, OpenWorkbookCopyOpensATimeStampedCopyAndNeverTheFileItself) {
  GridModel grid(1, 1);
  grid.SetText(1, 1, QStringLiteral("委托单位"));
  const QString stored = PathOf(QStringLiteral("测试账套.xlsx"));
  ASSERT_TRUE(ModExcel::SaveGridAsWorkbook(grid, stored));
  const QDir temp(ModCommon::GetSpecialFolder(ModCommon::SpecialFolder::Temporary));
  ASSERT_TRUE(ModExcel::OpenWorkbookCopy(stored));
  ASSERT_TRUE(ModExcel::OpenWorkbookCopy(stored));  // the same second: a second name
  ASSERT_EQ(opened_.size(), 2);
  EXPECT_EQ(QFileInfo(opened_[0]).fileName(), QStringLiteral("20090331102030.xlsx"));
  EXPECT_EQ(QFileInfo(opened_[1]).fileName(), QStringLiteral("20090331102030_2.xlsx"));
  EXPECT_NE(opened_[0], stored);
  for (const QString& copy : opened_) QFile::remove(copy);

  EXPECT_FALSE(ModExcel::OpenWorkbookCopy(PathOf(QStringLiteral("missing.xlsx"))));
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("找不到文件：")));
}

TEST_F(ModExcelTest, WithoutASpreadsheetProgramAStoredWorkbookIsCopiedWhereTheUserChooses) {
  openerWorks_ = false;
  GridModel grid(1, 1);
  grid.SetText(1, 1, QStringLiteral("委托单位"));
  const QString stored = PathOf(QStringLiteral("测试账套.xlsx"));
  ASSERT_TRUE(ModExcel::SaveGridAsWorkbook(grid, stored));
  QFile source(stored);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  const QDir temp(ModCommon::GetSpecialFolder(ModCommon::SpecialFolder::Temporary));

  // Cancelling the dialog keeps nothing and says nothing more.
  answer_.clear();
  EXPECT_FALSE(ModExcel::OpenWorkbookCopy(stored, QStringLiteral("委托单位基本信息.xlsx")));
  EXPECT_EQ(QFileInfo(suggested_).fileName(), QStringLiteral("委托单位基本信息.xlsx"));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  answer_ = PathOf(QStringLiteral("我的文件"));  // typed without its extension
  const mode_t mask = umask(022);
  EXPECT_TRUE(ModExcel::OpenWorkbookCopy(stored, QStringLiteral("委托单位基本信息.xlsx")));
  umask(mask);
  const QString kept = answer_ + QStringLiteral(".xlsx");
  // An ordinary document of the user's, readable by others as the umask allows.
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(kept).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, mode_t(0644));
  QFile copy(kept);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), bytes);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("数据已导出到文件：") + QDir::toNativeSeparators(kept) +
                                          QStringLiteral("\n本机没有可以打开Excel工作簿的程序。")});
  // The copy nobody could open does not stay behind in the temporary folder.
  EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("20090331102030.xlsx"))));
}

TEST_F(ModExcelTest, ANameTypedWithoutItsSuffixNeverReplacesAWorkbookUnasked) {
  // The save dialog asks about the name as typed; a workbook under the name completed with
  // ".xlsx" is the program's to ask about.
  GridModel grid(1, 1);
  grid.SetText(1, 1, QStringLiteral("委托单位"));
  const QString stored = PathOf(QStringLiteral("测试账套.xlsx"));
  ASSERT_TRUE(ModExcel::SaveGridAsWorkbook(grid, stored));
  const QString question = QStringLiteral("文件“科目余额表.xlsx”已存在，是否覆盖？");
  struct Case {
    const char* name;
    const char* typed;
    bool exists;
    int answer;  // 0: no question expected
    bool written;
  };
  const Case cases[] = {
      {"no suffix, the workbook exists, No", "科目余额表", true, Msg::No, false},
      {"no suffix, the workbook exists, Yes", "科目余额表", true, Msg::Yes, true},
      {"suffix typed: the dialog asked", "科目余额表.xlsx", true, 0, true},
      {"no suffix, no such workbook", "科目余额表", false, 0, true},
  };
  const QString target = PathOf(QStringLiteral("科目余额表.xlsx"));
  const std::function<bool()> roads[] = {
      [&] { return ModExcel::ExportGrid(1, 1, QStringLiteral("t"), QString(), {}, grid).outcome !=
                   ExportResult::Outcome::Cancelled; },
      [&] {
        openerWorks_ = false;
        const bool kept = ModExcel::OpenWorkbookCopy(stored);
        openerWorks_ = true;
        return kept;
      },
  };
  for (const auto& road : roads) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      prompter.Clear();
      QFile::remove(target);
      if (c.exists) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
      }
      if (c.answer != 0) prompter.Answer(c.answer);
      answer_ = PathOf(QString::fromUtf8(c.typed));
      EXPECT_EQ(road(), c.written);
      const QStringList texts = prompter.Texts();
      EXPECT_EQ(!texts.isEmpty() && texts[0] == question, c.answer != 0) << texts.join(u'|').toStdString();
      if (c.answer != 0 && !texts.isEmpty()) {
        EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
      }
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll() == "old", !c.written);
      EXPECT_FALSE(QFileInfo::exists(answer_ + QStringLiteral(".xlsx.xlsx")));
    }
  }
}

TEST_F(ModExcelTest, AGridSavedAsWorkbookLoadsBackIntoAGrid) {
  GridModel grid(24, 5);
  grid.SetText(1, 1, QStringLiteral("企业名称"));
  grid.SetText(1, 3, QStringLiteral("测试有限公司"));
  grid.SetFont(Grid::CellRange::Cell(1, 1), {QString(), 12, true});
  grid.SetAlignment(Grid::CellRange::Cell(1, 1), Grid::HAlign::Center);
  grid.AddSpan(1, 3, 1, 3);
  grid.SetColumnWidth(3, 30);
  grid.SetNumberCells(Grid::CellRange::Cell(5, 3));
  grid.SetNumber(5, 3, 500000);
  grid.SetText(24, 5, QStringLiteral("末格"));
  const QString path = PathOf(QStringLiteral("sheet.xlsx"));
  QString error;
  ASSERT_TRUE(ModExcel::SaveGridAsWorkbook(grid, path, QStringLiteral("Sheet1"), &error)) << error.toStdString();

  GridModel loaded;
  ASSERT_TRUE(ModExcel::LoadWorkbookSheet(path, 0, loaded, &error)) << error.toStdString();
  EXPECT_EQ(loaded.RowCount(), 24);
  EXPECT_EQ(loaded.ColumnCount(), 5);
  EXPECT_EQ(loaded.Text(1, 3), QStringLiteral("测试有限公司"));
  EXPECT_EQ(loaded.SpanAt(1, 5), Grid::CellRange::Block(1, 3, 1, 5));
  EXPECT_TRUE(loaded.Style(1, 1).font.bold);
  EXPECT_EQ(loaded.Style(1, 1).hAlign, Grid::HAlign::Center);
  EXPECT_DOUBLE_EQ(loaded.Value(5, 3), 500000);
  EXPECT_EQ(loaded.Text(24, 5), QStringLiteral("末格"));
  EXPECT_NEAR(loaded.ColumnWidth(3), 30, 1);

  EXPECT_FALSE(ModExcel::LoadWorkbookSheet(PathOf(QStringLiteral("none.xlsx")), 0, loaded, &error));
  EXPECT_EQ(loaded.RowCount(), 24);  // untouched
}

TEST_F(ModExcelTest, CellsThatShowNothingAreWrittenEmptyAndIndentedTextsKeepTheirBlanks) {
  // Row 1: an indented name, a zero amount blanked as the books blank theirs (framed), a cell a
  // window wrote one blank into, one holding only blanks, and an empty one. Row 2 keeps column 2
  // a number column.
  GridModel grid(2, 5);
  grid.SetNumberCells(Grid::CellRange::Column(2));
  grid.SetText(1, 1, QStringLiteral("    现金"));
  grid.SetNumber(1, 2, 0);
  grid.SetBorder(Grid::CellRange::Cell(1, 2), Grid::Edge::All, {Grid::LineStyle::Solid, 0});
  grid.SetText(1, 3, QStringLiteral(" "));
  grid.SetText(1, 4, QStringLiteral("   "));
  grid.SetNumber(2, 2, 5);
  grid.BlankZeroNumberCells();
  ASSERT_EQ(grid.RawText(1, 2), QStringLiteral(" "));

  const struct {
    const char* what;
    std::function<bool(const QString&)> write;
    int top;  // the sheet row of grid row 1
  } exports[] = {
      {"report export",
       [&](const QString& path) {
         return ModExcel::WriteReportWorkbook(path, 2, 5, QStringLiteral("t"), QString(), {}, grid);
       },
       5},
      {"grid saved as workbook", [&](const QString& path) { return ModExcel::SaveGridAsWorkbook(grid, path); }, 1},
  };
  for (const auto& e : exports) {
    SCOPED_TRACE(e.what);
    const QString path = PathOf(QString::fromUtf8(e.what) + QStringLiteral(".xlsx"));
    ASSERT_TRUE(e.write(path));
    XlsxReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
    const auto sheet = reader.ReadSheet(0);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Value(e.top, 1), QStringLiteral("    现金"));
    auto styleOf = [&](int col) { return StoredStyle(path, QChar(u'A' + col - 1) + QString::number(e.top)); };
    for (int col = 2; col <= 4; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(sheet->CellAt(e.top, col), nullptr) << "holds the text \"" << sheet->Value(e.top, col).toStdString()
                                                    << "\"";
    }
    // The blanked amount stays an empty cell with its frame; the others are stored as the empty
    // cell beside them is.
    ASSERT_TRUE(styleOf(2).has_value());
    EXPECT_NE(*styleOf(2), 0);
    EXPECT_EQ(styleOf(3), styleOf(5));
    EXPECT_EQ(styleOf(4), styleOf(5));
  }
}

}  // namespace
