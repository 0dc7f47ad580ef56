// Workbooks no writer of ours would make: references past the sheet's limits and sheets far larger
// than anything the program keeps, written by hand into a zip archive.

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

#include "data/ZipReader.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"
#include "report/XlsxReader.h"
#include "support/TempProgramFolder.h"

namespace {

// A workbook of one sheet whose worksheet body (what stands inside <worksheet>) is given.
bool WriteWorkbook(const QString& path, const QString& body) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  const std::pair<const char*, QByteArray> parts[] = {
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets>"
       "<sheet name=\"Sheet1\" sheetId=\"1\"/></sheets></workbook>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + body.toUtf8() +
           "</worksheet>"},
  };
  bool ok = true;
  for (const auto& [name, data] : parts) {
    ok = ok && zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A cell holding "x": one without a reference stands after the cell before it.
const QString kUnplacedCell = QStringLiteral("<c t=\"inlineStr\"><is><t>x</t></is></c>");
QString Cell(const QString& ref) {
  return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>x</t></is></c>").arg(ref);
}

// A sheet of one row of cells and the given merged ranges.
QString Sheet(const QString& cells, const QStringList& merges = {}) {
  QString sheet = QStringLiteral("<sheetData><row>") + cells + QStringLiteral("</row></sheetData>");
  if (merges.isEmpty()) return sheet;
  sheet += QStringLiteral("<mergeCells>");
  for (const QString& ref : merges) sheet += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(ref);
  return sheet + QStringLiteral("</mergeCells>");
}

TEST(XlsxCellRefTest, ReadsReferencesWithinTheSheetLimitsOnly) {
  using Ref = std::optional<std::pair<int, int>>;
  const std::pair<const char*, Ref> cases[] = {
      {"A1", std::make_pair(1, 1)},
      {"ab12", std::make_pair(12, 28)},
      {"A$3", std::make_pair(3, 1)},
      {"XFD1048576", std::make_pair(1048576, 16384)},  // the last cell of a sheet
      {"XFE1", std::nullopt},
      {"A1048577", std::nullopt},
      {"AAAAAAA1", std::nullopt},
      {"ZZZZZZZ1", std::nullopt},  // beyond what an int holds
      {"ZZZZZZZZZZZZZZZZZZZZ1", std::nullopt},
      {"A99999999999", std::nullopt},
      {"A0", std::nullopt},
      {"A", std::nullopt},
      {"12", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [ref, expected] : cases) {
    EXPECT_EQ(XlsxReader::ParseCellRef(QLatin1String(ref)), expected) << ref;
  }
}

class MalformedWorkbookTest : public TempProgramFolder {
 protected:
  QString Write(const QString& body) {
    const QString path = PathOf(QStringLiteral("sheet%1.xlsx").arg(++count_));
    EXPECT_TRUE(WriteWorkbook(path, body));
    return path;
  }

 private:
  int count_ = 0;
};

// A part that unpacks to more than a reader takes is refused before it fills memory: a few
// kilobytes of blanks here, as a crafted file would pack gigabytes.
TEST_F(MalformedWorkbookTest, APartThatUnpacksBeyondTheLimitIsRefused) {
  const QString path = PathOf(QStringLiteral("packed.xlsx"));
  ASSERT_TRUE(WriteWorkbook(path, QStringLiteral("<sheetData>") + QString(5000, QLatin1Char(' ')) +
                                      QStringLiteral("</sheetData>")));
  const QString part = QStringLiteral("xl/worksheets/sheet1.xml");
  const auto whole = ZipReader::Read(path, part);
  ASSERT_TRUE(whole.has_value());
  EXPECT_FALSE(ZipReader::Read(path, part, whole->size() - 1).has_value());
  EXPECT_TRUE(ZipReader::Read(path, part, whole->size()).has_value());
}

TEST_F(MalformedWorkbookTest, ASheetReachingPastTheSheetLimitsIsRefused) {
  const std::pair<const char*, QString> cases[] = {
      {"a cell past the last column", Sheet(Cell(QStringLiteral("XFE1")))},
      {"a cell past the last row", Sheet(Cell(QStringLiteral("A1048577")))},
      {"a column of seven letters", Sheet(Cell(QStringLiteral("ZZZZZZZ1")))},
      {"a reference that is none", Sheet(Cell(QStringLiteral("1A")))},
      {"a cell after the last column", Sheet(Cell(QStringLiteral("XFD1")) + kUnplacedCell)},
      {"a row past the last row",
       QStringLiteral("<sheetData><row r=\"1048577\">") + kUnplacedCell + QStringLiteral("</row></sheetData>")},
      {"a merge past the last column", Sheet(QString(), {QStringLiteral("A1:XFE1")})},
      {"a merge past the last row", Sheet(QString(), {QStringLiteral("A1:E1048577")})},
      {"a merge of eight letters", Sheet(QString(), {QStringLiteral("A1:AAAAAAAA1")})},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    XlsxReader reader;
    ASSERT_TRUE(reader.Open(Write(body))) << reader.Error().toStdString();
    EXPECT_FALSE(reader.ReadSheet(0).has_value());
    EXPECT_TRUE(reader.Error().startsWith(QStringLiteral("工作表内容有误："))) << reader.Error().toStdString();
  }

  // The last cell of a sheet is still a cell.
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(Write(Sheet(Cell(QStringLiteral("XFD1048576"))))));
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value()) << reader.Error().toStdString();
  EXPECT_EQ(sheet->Value(1048576, 16384), QStringLiteral("x"));
}

TEST_F(MalformedWorkbookTest, ASheetFarLargerThanTheUnitWorkbookIsNotLoadedIntoAGrid) {
  // The unit workbook is 24 rows by 5 columns: a grid takes 1000 rows, 256 columns and 1000
  // merged ranges, and a sheet beyond that fails to load rather than fill memory.
  QStringList pairs;  // 1000 merged pairs of cells, five to a row
  for (int k = 0; k < 1000; ++k) {
    const int row = k / 5 + 1;
    const QString from = QString(QLatin1Char(char('A' + 2 * (k % 5)))) + QString::number(row);
    const QString to = QString(QLatin1Char(char('B' + 2 * (k % 5)))) + QString::number(row);
    pairs << from + QLatin1Char(':') + to;
  }
  const std::pair<const char*, QString> refused[] = {
      {"a merge down the whole sheet", Sheet(QString(), {QStringLiteral("A1:E1048576")})},
      {"a merge across the whole sheet", Sheet(QString(), {QStringLiteral("A1:XFD1")})},
      {"a cell in row 1001", Sheet(Cell(QStringLiteral("A1001")))},
      {"a cell in column 257", Sheet(Cell(QStringLiteral("IW1")))},
      {"1001 merged ranges", Sheet(QString(), pairs + QStringList{QStringLiteral("A300:B300")})},
  };
  for (const auto& [name, body] : refused) {
    SCOPED_TRACE(name);
    GridModel grid(24, 5);
    grid.SetText(1, 1, QStringLiteral("原有"));
    QString error;
    EXPECT_FALSE(ModExcel::LoadWorkbookSheet(Write(body), 0, grid, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(grid.RowCount(), 24);  // untouched
    EXPECT_EQ(grid.ColumnCount(), 5);
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("原有"));
  }

  GridModel grid;
  QString error;
  ASSERT_TRUE(ModExcel::LoadWorkbookSheet(Write(Sheet(Cell(QStringLiteral("IV1000")), pairs)), 0, grid, &error))
      << error.toStdString();
  EXPECT_EQ(grid.RowCount(), 1000);
  EXPECT_EQ(grid.ColumnCount(), 256);
  EXPECT_EQ(grid.Text(1000, 256), QStringLiteral("x"));
  EXPECT_EQ(grid.Spans().size(), 1000u);
}

}  // namespace
