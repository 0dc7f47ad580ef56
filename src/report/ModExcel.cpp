#include "report/ModExcel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "data/FileHelpers.h"
#include "data/KeptFiles.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/TextHelpers.h"
#include "data/VbFormat.h"
#include "platform/Clock.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/GridNumbers.h"
#include "report/WorkbookWriter.h"
#include "report/XlsxReader.h"

using Grid::CellType;
using Look = WorkbookWriter::Look;

namespace ModExcel {
namespace {

const QString kFontName = QStringLiteral("宋体");

// The largest sheet a grid takes: the unit workbook holds 24 rows of 5 columns and one merged
// range, and a sheet far beyond that is a damaged or foreign file, not one to fill memory with.
constexpr int kLoadedRowsAtMost = 1000;
constexpr int kLoadedColumnsAtMost = 256;
constexpr int kLoadedMergesAtMost = 1000;

Look SheetLook(double size, bool bold, Grid::HAlign align) {
  Look look;
  look.fontName = kFontName;
  look.fontSize = size;
  look.bold = bold;
  look.hAlign = align;
  look.vAlign = Grid::VAlign::Center;
  return look;
}

// Widths in the sheet's character units: a Chinese character takes two.
double TextWidth(const QString& text) { return ModCommon::GetByteLength(text) * 1.1 + 2; }

bool IsNumberCell(const GridModel& grid, int row, int col) {
  return grid.CellTypeOf(row, col) == CellType::Number && !grid.RawText(row, col).isEmpty();
}

CompanyNameSource& TheCompanyNameSource() {
  static CompanyNameSource source;
  return source;
}

QString CompanyName() { return TheCompanyNameSource() ? TheCompanyNameSource()() : QString(); }

const QString kWorkbookFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");

// Where the user's files go by default.
QString DocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return folder;
}

// The pattern a number cell shows its value with: "0", "#,##0.0000", ...
QString NumberPattern(const Grid::NumberFormat& format) {
  QString pattern = format.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (format.decimals > 0) pattern += QLatin1Char('.') + QString(format.decimals, QLatin1Char('0'));
  return pattern;
}

// The same in a report sheet, where negatives stand in red.
QString ReportNumberPattern(const Grid::NumberFormat& format) {
  const QString shown = NumberPattern(format);
  return shown + QStringLiteral(";[Red]-") + shown;
}

// The dialog asked about replacing the name as typed. When the suffix is added, the name may be
// that of another file, which the user has not been asked about yet. False when they keep it.
bool CompleteSuffix(QString& chosen, const QString& suffix) {
  if (QFileInfo(chosen).suffix().compare(suffix, Qt::CaseInsensitive) == 0) return true;
  chosen += QLatin1Char('.') + suffix;
  if (!QFileInfo::exists(chosen)) return true;
  return ModCommon::ShowMsg(QStringLiteral("文件“%1”已存在，是否覆盖？").arg(QFileInfo(chosen).fileName()),
                            Msg::YesNo | Msg::Question | Msg::DefaultButton2) == Msg::Yes;
}

// The pattern "0", "0.00" a number shows its decimals with.
QString DecimalsPattern(int decimals) {
  return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}

// A plain number pattern ("0", "0.00", "#,##0.00") that FormatNumber shows as a workbook would;
// dates, percentages, sections and text formats are not.
bool IsPlainNumberPattern(const QString& pattern) {
  if (pattern.isEmpty() || !pattern.contains(QLatin1Char('0'))) return false;
  return std::all_of(pattern.begin(), pattern.end(), [](QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
  });
}

// A text cell that the caller counts among the numbers and whose text reads as one.
std::optional<NumberText> NumberTextAt(const GridModel& grid, int row, int col, const NumberTextCells& numberText) {
  if (!numberText || grid.CellTypeOf(row, col) != CellType::Edit || !numberText(row, col)) return std::nullopt;
  return ReadNumberText(grid.RawText(row, col));
}

// Copies a file over `to` through a temporary file, so that a failure leaves `to` as it was.
bool CopyOver(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QSaveFile copy(to);
  if (!copy.open(QIODevice::WriteOnly)) return false;
  if (copy.write(source.readAll()) != source.size()) {
    copy.cancelWriting();
    return false;
  }
  return ModCommon::CommitWhole(copy);
}

// Whether the chosen workbook would replace or land among what the program keeps: then the user is
// told which file and why, and nothing is written.
bool Refused(const QString& path) {
  const QString refusal = KeptFiles::RefusalFor(path);
  if (refusal.isEmpty()) return false;
  ModCommon::ShowMsg(refusal, Msg::OKOnly | Msg::Exclamation);
  return true;
}

}  // namespace

void SetCompanyNameSource(CompanyNameSource source) { TheCompanyNameSource() = std::move(source); }

std::optional<std::vector<HeaderCell>> ParseHeaderSpec(const QStringList& header, QString* error) {
  std::vector<HeaderCell> cells;
  for (int k = 0; k < header.size(); ++k) {
    const QStringList items = header[k].split(QLatin1Char(','));
    for (int j = 0; j < items.size(); ++j) {
      const QString& item = items[j];
      if (item.isEmpty()) continue;
      const QStringList fields = item.split(QLatin1Char(':'));
      const QChar kind = item[0].toUpper();
      const bool single = item[0] == QLatin1Char('1');
      if (!single && kind != QLatin1Char('R') && kind != QLatin1Char('C')) continue;
      auto fail = [&](const QString& why) {
        if (error != nullptr) *error = QStringLiteral("表头第%1行第%2项“%3”%4").arg(k + 1).arg(j + 1).arg(item, why);
        return std::nullopt;
      };
      if (fields.size() < 2) return fail(QStringLiteral("缺少冒号"));
      HeaderCell cell;
      cell.row = 4 + k;
      cell.col = j + 1;
      cell.text = fields[1];
      if (!single) {
        bool ok = false;
        const QString digits = fields[0].mid(1);
        const int count = digits.toInt(&ok);
        if (!ok || count < 0 || digits.contains(QLatin1Char('+')) || digits.contains(QLatin1Char(' '))) {
          return fail(QStringLiteral("缺少合并的格数"));
        }
        (kind == QLatin1Char('R') ? cell.rowCount : cell.colCount) = count + 1;
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

QString SuggestedFileName(const QString& title) {
  QString name = title.trimmed();
  ModCommon::CleanFileName(name);
  name.remove(QLatin1Char(' '));
  if (name.isEmpty()) name = QStringLiteral("导出数据");
  return name + QLatin1Char('_') + Platform::Today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xlsx");
}

bool WriteReportWorkbook(const QString& path, int rows, int cols, const QString& title, const QString& subtitle,
                         const QStringList& header, const GridModel& grid, int firstRow, QString* error) {
  auto fail = [&](const QString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  const std::optional<std::vector<HeaderCell>> headerCells = ParseHeaderSpec(header, error);
  if (!headerCells) return false;
  cols = std::max(1, cols);
  firstRow = std::max(1, firstRow);
  rows = std::clamp(rows, 0, std::max(0, grid.RowCount() - firstRow + 1));

  WorkbookWriter book(path);
  if (!book.IsOpen()) return fail(book.Error());
  book.AddSheet(QStringLiteral("Sheet1"));

  // A column is a number column when the exported rows hold a number cell in it; deciding on the
  // last row alone would turn a column into text whenever its total happens to be blank. The
  // column takes the format of its first number cell.
  std::vector<std::optional<Grid::NumberFormat>> numeric(size_t(cols) + 1);
  std::vector<double> widths(size_t(cols) + 1, 0);
  for (int c = 1; c <= cols; ++c) {
    for (int r = firstRow; r < firstRow + rows && !numeric[size_t(c)]; ++r) {
      if (IsNumberCell(grid, r, c)) numeric[size_t(c)] = grid.Style(r, c).number;
    }
  }

  Look textColumn = SheetLook(9, false, Grid::HAlign::General);
  textColumn.vAlign.reset();
  textColumn.numberFormat = QStringLiteral("@");
  Look numberColumn = SheetLook(9, false, Grid::HAlign::Right);
  numberColumn.vAlign.reset();

  book.Merge({1, 1, 1, cols}, title, SheetLook(16, true, Grid::HAlign::Center));
  book.Merge({2, 1, 2, cols}, subtitle, SheetLook(9, true, Grid::HAlign::Center));
  book.Merge({3, 1, 3, cols}, QStringLiteral("企业名称：") + CompanyName(), SheetLook(9, true, Grid::HAlign::Left));
  book.SetRowHeight(1, 24);

  Look headerLook = SheetLook(9, true, Grid::HAlign::Center);
  headerLook.ThinBorders();
  headerLook.wrap = true;
  for (const HeaderCell& cell : *headerCells) {
    book.Merge({cell.row, cell.col, cell.row + cell.rowCount - 1, cell.col + cell.colCount - 1}, cell.text,
               headerLook);
    if (cell.colCount == 1 && cell.col <= cols) {
      widths[size_t(cell.col)] = std::max(widths[size_t(cell.col)], TextWidth(cell.text));
    }
  }

  // The rows stand under the header block, however many header rows the grid itself keeps (a
  // statement's headings are its first ordinary row, which the export leaves out).
  int headerBottom = 3;
  for (const HeaderCell& cell : *headerCells) headerBottom = std::max(headerBottom, cell.row + cell.rowCount - 1);
  if (rows > 0) {
    const int top = std::max(4 + grid.ColumnHeaderRows(), headerBottom + 1);
    Look textCell = textColumn;
    textCell.vAlign = Grid::VAlign::Center;
    textCell.ThinBorders();
    Look numberCell = numberColumn;
    numberCell.vAlign = Grid::VAlign::Center;
    numberCell.ThinBorders();
    Look textInNumberColumn = numberCell;
    textInNumberColumn.numberFormat = QStringLiteral("@");
    for (int r = 0; r < rows; ++r) {
      const int gridRow = firstRow + r;
      for (int c = 1; c <= cols; ++c) {
        const bool numberColumnHere = numeric[size_t(c)].has_value();
        if (IsNumberCell(grid, gridRow, c)) {
          const Grid::NumberFormat& format = grid.Style(gridRow, c).number;
          const double value = GridNumbers::Rounded(grid.Value(gridRow, c), format);
          Look shown = numberCell;
          shown.numberFormat = ReportNumberPattern(format);
          book.WriteNumber(top + r, c, value, shown);
          widths[size_t(c)] = std::max(widths[size_t(c)], TextWidth(GridNumbers::Format(value, format)));
        } else {
          const QString text = grid.Text(gridRow, c);
          if (!numberColumnHere) {
            book.WriteText(top + r, c, text, textCell);
          } else if (text.trimmed().isEmpty()) {
            // An empty amount keeps its column's number format: a figure typed there later in the
            // spreadsheet is a number that sums, not a text.
            Look blank = numberCell;
            blank.numberFormat = ReportNumberPattern(*numeric[size_t(c)]);
            book.WriteText(top + r, c, text, blank);
          } else {
            book.WriteText(top + r, c, text, textInNumberColumn);
          }
          widths[size_t(c)] = std::max(widths[size_t(c)], TextWidth(text));
        }
      }
    }
  }
  for (int c = 1; c <= cols; ++c) {
    const double width = rows > 0 ? std::clamp(widths[size_t(c)], 6.0, 60.0) : 8.43;
    Look column = textColumn;
    if (const std::optional<Grid::NumberFormat>& format = numeric[size_t(c)]) {
      column = numberColumn;
      column.numberFormat = ReportNumberPattern(*format);
    }
    book.SetColumn(c, width, column);
  }
  if (!book.Close()) return fail(book.Error());
  return true;
}

ExportResult ExportGrid(int rows, int cols, const QString& title, const QString& subtitle, const QStringList& header,
                        const GridModel& grid, int firstRow) {
  ExportResult result;
  QString reason;
  if (!ParseHeaderSpec(header, &reason)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModExcel.ExportGrid"), reason));
    ModCommon::ShowInternalError(QStringLiteral("导出时"));
    return result;
  }
  QString path = DesktopPorts::ChooseSaveFile(QStringLiteral("导出到Excel"),
                                              QDir(DocumentsFolder()).filePath(SuggestedFileName(title)),
                                              kWorkbookFilter);
  if (path.isEmpty()) {
    result.outcome = ExportResult::Outcome::Cancelled;
    return result;
  }
  // The file as chosen is judged before its overwrite question, and again once its name is complete.
  if (Refused(path)) return result;
  if (!CompleteSuffix(path, QStringLiteral("xlsx"))) {
    result.outcome = ExportResult::Outcome::Cancelled;
    return result;
  }
  if (Refused(path)) return result;
  result.path = path;
  if (!WriteReportWorkbook(path, rows, cols, title, subtitle, header, grid, firstRow, &reason)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModExcel.ExportGrid"), reason));
    ModCommon::ShowMsg(QStringLiteral("导出失败：") + reason, Msg::OKOnly | Msg::Exclamation);
    return result;
  }
  if (DesktopPorts::OpenWithDesktop(path)) {
    result.outcome = ExportResult::Outcome::Opened;
  } else {
    result.outcome = ExportResult::Outcome::Saved;
    ModCommon::ShowMsg(QStringLiteral("数据已导出到文件：") + QDir::toNativeSeparators(path) +
                       QStringLiteral("\n本机没有可以打开Excel工作簿的程序。"));
  }
  return result;
}

bool OpenWorkbookCopy(const QString& path, const QString& suggestedName) {
  if (!QFileInfo(path).isFile()) {
    ModCommon::ShowMsg(QStringLiteral("找不到文件：") + QDir::toNativeSeparators(path), Msg::OKOnly | Msg::Exclamation);
    return false;
  }
  const QString folder = ModCommon::GetSpecialFolder(ModCommon::SpecialFolder::Temporary);
  const QString stamp = Platform::Now().toString(QStringLiteral("yyyyMMddhhmmss"));
  QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty()) suffix = QStringLiteral("xlsx");
  QString target = QDir(folder).filePath(stamp + QLatin1Char('.') + suffix);
  // Two copies within one second must not share a name: the second would open the first copy,
  // which may hold an older state of the workbook.
  for (int n = 2; QFileInfo::exists(target); ++n) {
    target = QDir(folder).filePath(stamp + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + suffix);
  }
  // The temporary folder is everybody's: the copy is as private as the books it shows.
  if (!ModCommon::CopyWholeWritable(path, target)) {
    ModCommon::ShowMsg(QStringLiteral("无法复制文件：") + QDir::toNativeSeparators(path), Msg::OKOnly | Msg::Exclamation);
    return false;
  }
  if (DesktopPorts::OpenWithDesktop(target)) return true;
  // Nothing here opens workbooks: a copy in the temporary folder would only get lost there, so
  // the user keeps one where they choose.
  QFile::remove(target);
  const QString name = suggestedName.isEmpty() ? QFileInfo(path).fileName() : suggestedName;
  QString chosen =
      DesktopPorts::ChooseSaveFile(QStringLiteral("导出到Excel"), QDir(DocumentsFolder()).filePath(name), kWorkbookFilter);
  if (chosen.isEmpty()) return false;
  if (Refused(chosen) || !CompleteSuffix(chosen, suffix) || Refused(chosen)) return false;
  if (!CopyOver(path, chosen)) {
    ModCommon::ShowMsg(QStringLiteral("无法复制文件：") + QDir::toNativeSeparators(chosen), Msg::OKOnly | Msg::Exclamation);
    return false;
  }
  ModCommon::ShowMsg(QStringLiteral("数据已导出到文件：") + QDir::toNativeSeparators(chosen) +
                     QStringLiteral("\n本机没有可以打开Excel工作簿的程序。"));
  return true;
}

std::optional<NumberText> ReadNumberText(const QString& text) {
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? text : text.left(point);
  const QString decimals = point < 0 ? QString() : text.mid(point + 1);
  auto digitsOnly = [](const QString& part) {
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
  };
  // A leading zero is part of a code ("007"), not of a number; "0.5" is a number.
  if (whole.isEmpty() || !digitsOnly(whole) || (whole.size() > 1 && whole[0] == QLatin1Char('0'))) return std::nullopt;
  if (point >= 0 && (decimals.isEmpty() || !digitsOnly(decimals))) return std::nullopt;
  // Beyond fifteen figures a double no longer holds what was typed.
  if (whole.size() + decimals.size() > 15) return std::nullopt;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return std::nullopt;
  return NumberText{value, int(decimals.size())};
}

bool SaveGridAsWorkbook(const GridModel& grid, const QString& path, const QString& sheetName, QString* error,
                        const NumberTextCells& numberText) {
  WorkbookWriter book(path);
  auto fail = [&]() {
    if (error != nullptr) *error = book.Error();
    return false;
  };
  if (!book.IsOpen()) return fail();
  book.AddSheet(sheetName);
  const Grid::FontSpec& gridFont = grid.Font();
  auto lookOf = [&](int row, int col) {
    const Grid::CellStyle& style = grid.Style(row, col);
    Look look;
    look.fontName = style.font.family.isEmpty() ? gridFont.family : style.font.family;
    look.fontSize = style.font.pointSize > 0 ? style.font.pointSize : gridFont.pointSize;
    look.bold = style.font.bold;
    look.italic = style.font.italic;
    look.underline = style.font.underline;
    look.strikeOut = style.font.strikeOut;
    look.hAlign = style.hAlign;
    look.vAlign = style.vAlign;
    look.wrap = style.multiLine;
    if (style.hasBackColor) look.fill = style.backColor;
    if (style.hasForeColor) look.fontColor = style.foreColor;
    look.left = style.borders.left.style;
    look.top = style.borders.top.style;
    look.right = style.borders.right.style;
    look.bottom = style.borders.bottom.style;
    if (style.type == CellType::Number) look.numberFormat = NumberPattern(style.number);
    return look;
  };
  for (int c = 1; c <= grid.ColumnCount(); ++c) {
    book.SetColumn(c, grid.ColumnWidth(c), Look{}, grid.IsColumnHidden(c));
  }
  for (int r = 1; r <= grid.RowCount(); ++r) {
    if (grid.RowHeight(r) != grid.DefaultRowHeight() || grid.IsRowHidden(r)) {
      book.SetRowHeight(r, grid.RowHeight(r), grid.IsRowHidden(r));
    }
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
      if (const auto span = grid.SpanAt(r, c); span && (span->row1 != r || span->col1 != c)) continue;
      const Look look = lookOf(r, c);
      if (const auto span = grid.SpanAt(r, c)) {
        const Grid::CellRange inside{span->row1, span->col1, std::min(span->row2, grid.RowCount()),
                                     std::min(span->col2, grid.ColumnCount())};
        book.Merge(inside, grid.Text(r, c), look);
      } else if (IsNumberCell(grid, r, c)) {
        book.WriteNumber(r, c, grid.Value(r, c), look);
      } else if (const std::optional<NumberText> number = NumberTextAt(grid, r, c, numberText)) {
        Look shown = look;
        shown.numberFormat = DecimalsPattern(number->decimals);
        book.WriteNumber(r, c, number->value, shown);
      } else {
        book.WriteText(r, c, grid.Text(r, c), look);
      }
    }
  }
  if (!book.Close()) return fail();
  return true;
}

bool LoadWorkbookSheet(const QString& path, int sheetIndex, GridModel& grid, QString* error) {
  XlsxReader reader;
  if (!reader.Open(path)) {
    if (error != nullptr) *error = reader.Error();
    return false;
  }
  const std::optional<XlsxReader::Sheet> sheet = reader.ReadSheet(sheetIndex);
  if (!sheet) {
    if (error != nullptr) *error = reader.Error();
    return false;
  }
  if (sheet->maxRow > kLoadedRowsAtMost || sheet->maxColumn > kLoadedColumnsAtMost ||
      sheet->merges.size() > size_t(kLoadedMergesAtMost)) {
    if (error != nullptr) *error = QStringLiteral("工作表过大，无法读取：") + sheet->name;
    return false;
  }
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(0);
  grid.ClearSpans();
  grid.SetColumnCount(sheet->maxColumn);
  grid.SetRowCount(sheet->maxRow);
  for (int c = 1; c <= sheet->maxColumn; ++c) {
    if (const XlsxReader::Column* column = sheet->ColumnAt(c)) {
      if (column->width > 0) grid.SetColumnWidth(c, column->width);
      grid.SetColumnHidden(c, column->hidden);
    }
  }
  for (const XlsxReader::Cell& cell : sheet->cells) {
    const XlsxReader::CellFormat& format = reader.Format(cell.format);
    QString text = cell.value;
    if (cell.type == XlsxReader::Cell::Type::Number && IsPlainNumberPattern(format.numberFormat)) {
      bool ok = false;
      const double value = cell.value.toDouble(&ok);
      if (ok) text = ModFormat::FormatNumber(value, format.numberFormat);
    }
    grid.SetText(cell.row, cell.col, text);
    if (format.bold || format.italic || format.fontSize > 0) {
      Grid::FontSpec font;
      font.bold = format.bold;
      font.italic = format.italic;
      font.pointSize = format.fontSize;
      grid.SetFont(Grid::CellRange::Cell(cell.row, cell.col), font);
    }
    const Grid::HAlign align = format.hAlign == QLatin1String("center")  ? Grid::HAlign::Center
                               : format.hAlign == QLatin1String("right") ? Grid::HAlign::Right
                               : format.hAlign == QLatin1String("left")  ? Grid::HAlign::Left
                                                                         : Grid::HAlign::General;
    if (align != Grid::HAlign::General || format.wrap) {
      grid.SetAlignment(Grid::CellRange::Cell(cell.row, cell.col), align);
      grid.SetMultiLine(Grid::CellRange::Cell(cell.row, cell.col), format.wrap);
    }
  }
  for (const Grid::CellRange& merge : sheet->merges) {
    grid.AddSpan(merge.row1, merge.col1, merge.RowCount(), merge.ColumnCount());
  }
  grid.SetRedraw(true);
  return true;
}

}  // namespace ModExcel
