#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "report/GridTypes.h"

// A small reader of .xlsx workbooks: sheet names, cell values (shared and inline strings, numbers,
// booleans), merged ranges, column widths and the number format, font and alignment of each cell.
// Formulas are read as their stored results. Rows and columns count from 1.
class XlsxReader {
 public:
  struct CellFormat {
    QString numberFormat = QStringLiteral("General");
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    QString hAlign;  // "left", "center", "right", ... as stored; empty for general
    bool wrap = false;
  };

  struct Cell {
    enum class Type { String, Number, Boolean, Error };
    int row = 0;
    int col = 0;
    Type type = Type::String;
    QString value;  // numbers as stored ("1234.5")
    int format = 0;  // index into Formats()
  };

  struct Column {
    int first = 0;
    int last = 0;
    double width = 0;  // in characters; 0 when not given
    int format = 0;
    bool hidden = false;
  };

  struct Sheet {
    QString name;
    std::vector<Cell> cells;  // in the order stored: row by row
    std::vector<Grid::CellRange> merges;
    std::vector<Column> columns;
    int maxRow = 0;
    int maxColumn = 0;

    const Cell* CellAt(int row, int col) const;
    // The value text of a cell; "" when it is not stored.
    QString Value(int row, int col) const;
    // The column entry that covers a column, if any.
    const Column* ColumnAt(int col) const;
  };

  XlsxReader();
  ~XlsxReader();
  XlsxReader(const XlsxReader&) = delete;
  XlsxReader& operator=(const XlsxReader&) = delete;

  // Reads the workbook's directory, shared strings and styles. False, with a reason in Error(),
  // when the file is missing or not an .xlsx workbook.
  bool Open(const QString& path);
  QString Error() const { return error_; }
  QStringList SheetNames() const;
  // Nothing, with a reason in Error(), when the sheet is not well-formed or places a cell or a
  // merged range where no sheet has one (a reference past XFD1048576, or none at all).
  std::optional<Sheet> ReadSheet(int index) const;  // from 0
  std::optional<Sheet> ReadSheet(const QString& name) const;
  const CellFormat& Format(int index) const;

  // The last row and column a sheet has (XFD1048576).
  static constexpr int kLastRow = 1048576;
  static constexpr int kLastColumn = 16384;

  // "AB12" -> row 12, column 28; nothing for text that is no cell reference or names a place
  // past the last row or column.
  static std::optional<std::pair<int, int>> ParseCellRef(const QString& ref);

 private:
  struct SheetEntry {
    QString name;
    QString part;  // path inside the package, "xl/worksheets/sheet1.xml"
  };

  std::optional<QByteArray> ReadPart(const QString& part) const;
  bool ReadWorkbook();
  void ReadSharedStrings();
  void ReadStyles();

  QString path_;
  mutable QString error_;
  std::vector<SheetEntry> sheets_;
  QStringList sharedStrings_;
  std::vector<CellFormat> formats_;
};
