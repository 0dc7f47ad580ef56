/*
 * Builds the paper form of the detail ledger and the page header strings of the printed ledgers.
 * Blocks stack up in one print grid: each call starts from the grid's current row count, adds a
 * title and a heading row and copies the ledger rows under them, so accounts print in the order of
 * the calls. Row heights are set anew for paper from the two long texts.
 */
#include "books/LedgerPrint.h"

#include <algorithm>

#include "data/TextHelpers.h"
#include "report/GridModel.h"

namespace Books {

namespace {

constexpr int kLedgerColumns = 8;  // the ninth, the voucher id, never reaches paper
constexpr double kHeadingHeight = 18;  // points

int Lines(const QString& text, int bytesPerLine) {
  // Rounds up to whole lines: 23 bytes at 23 a line give 1, 24 give 2. An empty text gives 0, so
  // the caller has to set the minimum of one line.
  const int bytes = ModCommon::GetByteLength(text);
  return (bytes + bytesPerLine - 1) / bytesPerLine;
}

}  // namespace

double LedgerPrintRowHeight(const QString& explanation, const QString& counter) {
  return 12.0 * std::max({1, Lines(explanation, 23), Lines(counter, 60)});
}

int AppendLedgerPrintBlock(GridModel& print, const GridModel& ledger, const QString& accountLabel, bool newPage) {
  const int title = print.RowCount() + 1;
  const int heading = title + 1;
  const int first = heading + 1;
  // A print grid already wider than eight columns keeps its width, and the title then spans all of
  // it.
  const int columns = std::max(print.ColumnCount(), kLedgerColumns);
  print.SetRowCount(heading);
  if (print.ColumnCount() < columns) print.SetColumnCount(columns);
  if (newPage) print.SetPageBreakBefore(title, true);

  print.AddSpan(title, 1, 1, columns);
  print.SetText(title, 1, QStringLiteral("科目名称：") + accountLabel);

  // The layout's number columns would take the heading texts for numbers and drop them.
  print.SetCellType(Grid::CellRange::Block(heading, 5, heading, 7), Grid::CellType::StaticText);
  // Seven headings serve eight columns: the last covers both cells of the balance, so column 8
  // gets no text of its own.
  print.AddSpan(heading, 7, 1, 2);
  const QStringList headings{QStringLiteral("日期"),     QStringLiteral("凭证字号"), QStringLiteral("摘要"),
                             QStringLiteral("对方科目"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                             QStringLiteral("余额")};
  for (int col = 1; col <= headings.size(); ++col) print.SetText(heading, col, headings.at(col - 1));
  const Grid::CellRange headingRow = Grid::CellRange::Block(heading, 1, heading, columns);
  print.SetAlignment(headingRow, Grid::HAlign::Center, Grid::VAlign::Center);
  Grid::FontSpec bold;
  bold.pointSize = 11;
  bold.bold = true;
  print.SetFont(headingRow, bold);
  // The bold headings stand clear of the rules above and below them.
  print.SetRowHeight(heading, kHeadingHeight);

  const int n = ledger.RowCount();
  // An account without rows still gets its title and heading; going on would build ranges that end
  // before they start.
  if (n == 0) return first;
  print.CopyRange(ledger, Grid::CellRange::Block(1, 1, n, kLedgerColumns), first, 1);
  const Grid::CellRange block = Grid::CellRange::Block(first, 1, first + n - 1, columns);
  print.SetMultiLine(block, true);
  print.SetMaxLength(block, 6000);
  for (int r = 0; r < n; ++r) {
    // Both grids count rows from 1 while r starts at 0; columns 3 and 4 hold 摘要 and 对方科目, the
    // texts that can wrap.
    print.SetRowHeight(first + r, LedgerPrintRowHeight(ledger.Text(r + 1, 3), ledger.Text(r + 1, 4)));
  }
  return first + n;
}

static QString Fonts() {
  // Each font entry ends in its number after /fs, and the headers below choose one with /f1, /f2
  // or /f3.
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3");
}

QString DetailPrintHeader(const QString& setName, const QString& periodCaption) {
  return Fonts() + QStringLiteral("/f1/c明细账") + QStringLiteral("/n/n/f3/l制表单位：") + setName + QStringLiteral("/r") +
         periodCaption;
}

QString CurrencyPrintHeader(const QString& setName, const QString& periodCaption) {
  return Fonts() + QStringLiteral("/f1/c复币式账/n/n/f2/c") + periodCaption + QStringLiteral("/n/f2/n/f2/l    制表单位：") +
         setName + QStringLiteral("/r单位：元    ");
}

QString QuantityPrintHeader(const QString& setName, const QString& periodCaption) {
  return Fonts() + QStringLiteral("/f1/c数量金额明细账/n/n/f2/c制表单位：") + setName + QStringLiteral("/n/f2/n/f2/c") +
         periodCaption + QStringLiteral("/n/f2/n/f2");
}

}  // namespace Books
