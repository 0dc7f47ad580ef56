#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The three statements as data: every line's caption (leading blanks and ideographic spaces are
// part of it), its line number, and what fills its figure cells. The totals are computed here
// from the filled lines, so the grid only shows numbers; nothing depends on a formula engine.
namespace Statements {

// How an account enters a figure.
enum class Op {
  Signed,      // balance sheet: the balance on the account's normal side
  Credit,      // balance sheet: the credit column of the account's own balance row
  LeafDebit,   // balance sheet: the debit balances of the leaves under the account (its own, if a leaf)
  LeafCredit,  // balance sheet: the credit balances of the leaves under the account (its own, if a leaf)
  Movement,    // profit statement: the account's own income or expense, signed on its normal side
  TaxQC,       // tax statement: the opening of the month (or of the year), signed
  TaxBQ,       // tax statement: the movement, signed
  TaxYNJ,      // tax statement: the credit movement (the amount that became payable)
  TaxYIJ,      // tax statement: the debit movement (the amount paid)
};

struct Term {
  int Sign = 1;  // +1 adds the figure, -1 subtracts it
  Op Kind = Op::Signed;
  QString Code;
};

// A signed reference to another line of the same half, by sheet row.
struct RowTerm {
  int Sign = 1;
  int Row = 0;
};

enum class LineKind {
  Text,            // a heading or an empty line: no figure
  Figure,          // the sum of its terms
  Total,           // the sum of other lines of the same half
  NeverFilled,     // a line whose cells stay empty in every period
  DeferredCredit,  // the terms' figure when it is above 0, else empty (递延税款贷项)
  DeferredDebit,   // the terms' figure negated when it is below 0, else empty (递延税款借项)
};

struct Line {
  int Row = 0;  // sheet row, 1 being the heading row
  QString Caption;
  QString LineNo;  // "行次"; empty for headings
  LineKind Kind = LineKind::Text;
  std::vector<Term> Terms;     // Figure, DeferredCredit, DeferredDebit
  std::vector<RowTerm> Rows;   // Total
  bool Bold = false;
  bool Centred = false;        // caption centred instead of left-aligned
};

// One half of a sheet: its caption column, and the columns of its two figures (the line number
// lies in the column after the caption).
struct Half {
  int CaptionColumn = 1;
  int FirstFigureColumn = 3;  // 年初数 or 本月数; the other figure is the next column
  std::vector<Line> Lines;
};

struct Layout {
  QString Title;          // "资产负债表"
  int Rows = 0;           // sheet rows, the heading row included
  int Columns = 0;
  QStringList Headings;   // row 1
  std::vector<double> ColumnWidths;  // characters
  std::vector<Half> Halves;
  QStringList ExportHeader;  // in ModExcel's header language
  double FontSize = 0;       // the sheet's MS Sans Serif size; 0 keeps the grid's own font
};

// The balance sheet (42 x 8), the profit statement (17 x 4), the tax payable statement (37 x 4).
const Layout& BalanceSheetLayout();
const Layout& ProfitLayout();
const Layout& TaxLayout();

// Figures of a sheet by row and column (both from 1); a cell never written holds nothing.
class SheetFigures {
 public:
  SheetFigures() = default;
  SheetFigures(int rows, int columns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  std::optional<double> At(int row, int col) const;
  // The cell as a term of a sum: nothing counts 0.
  double Value(int row, int col) const { return At(row, col).value_or(0.0); }
  void Set(int row, int col, double value);
  void Clear(int row, int col);

 private:
  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::optional<double>> cells_;
};

// Works out the Total lines of every half from the lines already in `figures`, for both figure
// columns, in row order (a total may use a total above it).
void ComputeTotals(const Layout& layout, SheetFigures& figures);

}  // namespace Statements
