/*
 * Builds the account analyses from one table of specs, so that the same code serves each kind and
 * only the spec and the expense test vary. SetupGrid lays out the headers and columns once; Load
 * then runs Compute, which reads accounts and movements from the database, and hands the Result to
 * FillGrid. The analysed account's own movement is the base of the shares and the total row, so it
 * is not a sum of the listed rows. Grid rows and columns count from 1, vectors from 0.
 */
#include "statements/Analyses.h"

#include <algorithm>

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "data/VbFormat.h"
#include "report/GridModel.h"
#include "statements/AnalysisFigures.h"
#include "statements/BalanceFigures.h"

namespace Analyses {
namespace {

constexpr int kColumns = 6;
constexpr Grid::Rgb kEvenRow = Grid::MakeRgb(192, 255, 192);
constexpr Grid::Rgb kBlack = 0;
const Grid::NumberFormat kAmounts{2, -99999999.99, 99999999.99, true};

// This split decides where Compute reads its movements and which level it lists flush left, and
// how FillGrid finishes the total row.
bool IsExpense(Kind kind) { return kind != Kind::Receivable && kind != Kind::Payable; }

// An amount cell: written only when it counts as an amount at all.
void WriteAmount(GridModel& grid, int row, int col, double value) {
  // The test for zero is left to FillGrid, which calls this only for amounts that are not zero.
  grid.SetNumber(row, col, value);
  if (value < 0) grid.SetForeColor(Grid::CellRange::Cell(row, col), kBlack);
}

// "12.50%": the share of the analysed account's own figure, when there is one to take. The figure
// is a sum of months in doubles: one that nets to nothing may be left with a trace (4.5e-13), and
// a share of that would run to billions of per cent, so the figure counts as its cents.
void WriteShare(GridModel& grid, int row, int col, double value, double total) {
  // With a value of 5 and a total of 40 the cell reads 12.50%. A total of 4.5e-13 rounds to 0 and
  // the cell stays unwritten, which also rules out a division by zero.
  const double whole = Amount::Round(total);
  if (Amount::IsZero(whole) || Amount::IsZero(value)) return;
  const QString share = ModFormat::FormatNumber(100 * value / whole, QStringLiteral("0.00"));
  grid.SetText(row, col, share + QLatin1Char('%'));
  // The sign is taken from the rounded text, so a share of -0.001 per cent, which shows no amount,
  // does not count as negative.
  if (share.toDouble() < 0) grid.SetForeColor(Grid::CellRange::Cell(row, col), kBlack);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the references and pointers
// given out by SpecOf and SpecOfMode stay good. The entries are filled by position, in the order
// of Spec's fields; the last four numbers are the top, left, right and bottom margins.
const std::vector<Spec>& Specs() {
  static const std::vector<Spec> specs = {
      {Kind::Receivable, QStringLiteral("AccountReceivable"), QStringLiteral("frmAccountReceivable"),
       QStringLiteral("应收账款分析表"), QStringLiteral("应收账款分析表查询条件"), QStringLiteral("1131"),
       QStringLiteral("应收账款合计"), QStringLiteral("占应收账款百分比"), {8.62, 26.5, 11.5, 12.75, 11.62, 12.75},
       0.5, 0.4, 0.3, 0.6},
      {Kind::Payable, QStringLiteral("AccountPayable"), QStringLiteral("frmAccountPayable"),
       QStringLiteral("应付账款分析表"), QStringLiteral("应付账款分析表查询条件"), QStringLiteral("2121"),
       QStringLiteral("应付账款合计"), QStringLiteral("占应付账款百分比"), {8.62, 27.87, 11.5, 12.75, 11.62, 12.75},
       0.5, 0.3, 0.3, 0.6},
      {Kind::Business, QStringLiteral("BusinessExpense"), QStringLiteral("frmBusinessExpense"),
       QStringLiteral("营业费用分析表"), QStringLiteral("营业费用分析表查询条件"), QStringLiteral("5501"),
       QStringLiteral("营业费用合计"), QStringLiteral("占营业费用百分比"), {8.37, 27.87, 11.12, 12.75, 11.37, 12.75},
       0.5, 0.3, 0.3, 0.6},
      {Kind::Overhead, QStringLiteral("OverheadCharge"), QStringLiteral("frmOverheadCharge"),
       QStringLiteral("管理费用分析表"), QStringLiteral("管理费用分析表查询条件"), QStringLiteral("5502"),
       QStringLiteral("管理费用合计"), QStringLiteral("占管理费用百分比"), {8.62, 28.37, 11.25, 12.75, 11.37, 12.75},
       0.5, 0.3, 0.2, 0.6},
      {Kind::Financial, QStringLiteral("FinancialExpense"), QStringLiteral("frmFinancialExpense"),
       QStringLiteral("财务费用分析表"), QStringLiteral("财务费用分析表查询条件"), QStringLiteral("5503"),
       QStringLiteral("财务费用合计"), QStringLiteral("占财务费用百分比"), {10.50, 27.00, 11.12, 12.75, 11.37, 12.87},
       0.5, 0.3, 0.2, 0.6},
  };
  return specs;
}

// The result of the search is used without a test for the end, so every Kind needs its entry in
// Specs; add both together.
const Spec& SpecOf(Kind kind) {
  const auto& specs = Specs();
  return *std::find_if(specs.begin(), specs.end(), [kind](const Spec& s) { return s.kind == kind; });
}

const Spec* SpecOfMode(const QString& mode) {
  for (const Spec& s : Specs()) {
    if (s.Mode == mode) return &s;
  }
  return nullptr;
}

// With a start month of 3 and a highest stored period of 5 the list is 3, 4, 5; a highest period
// of 14 stops it at 12. If only the opening position, period 2, is stored, the loop never runs and
// the list is empty.
std::vector<int> ClosedPeriods() {
  const auto startMonth = Statements::StartMonth();
  if (!startMonth) return {};
  const auto last = Database::GetValue(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  // A list the failure left empty is told, never offered as a year without a closed period.
  if (!last) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Analyses.ClosedPeriods"), Database::LastError()));
    ModCommon::ShowInternalError();
    return {};
  }
  // On a table without rows max() yields NULL: the query succeeded, but there is no period to
  // offer, so no error is shown.
  if (!last->HasValue()) return {};
  std::vector<int> periods;
  for (int p = *startMonth; p <= std::min(12, last->ToInt()); ++p) periods.push_back(p);
  return periods;
}

// The account lengths are a comma-separated list with one entry per level: three entries give
// levels 2 and 3. Level 1 is left out because it is the analysed account's own.
std::vector<int> Levels() {
  const int count = int(ModAccountWrap::AccountWrap().GetAccLen().split(QLatin1Char(',')).size());
  std::vector<int> levels;
  for (int level = 2; level <= count; ++level) levels.push_back(level);
  return levels;
}

// The two bounds on ACC_Code select the codes that begin with the account. For 1131 the upper
// bound is 1131 followed by the character 7f, which sorts after any digit, so 113101 is inside and
// 1132 is not.
std::optional<Result> Compute(const Query& query) {
  const Spec& spec = SpecOf(query.kind);
  const auto accounts = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code, ACC_Name, ACC_JC FROM TBL_Account "
                     "WHERE ACC_Code >= ? AND ACC_Code < ? || x'7f' AND ACC_JC <= ? ORDER BY ACC_Code"),
      {spec.Account, spec.Account, query.Level});
  if (!accounts) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(spec.Window, Database::LastError()));
    return std::nullopt;
  }
  const bool expense = IsExpense(query.kind);
  std::optional<Movements> movements;
  if (expense) {
    // Expense movements are read code by code and need the list, while the balance reader takes
    // the whole subtree from the spec. The analysed account goes in first so that its totals are
    // read even if the account query did not return it.
    QStringList codes{spec.Account};
    for (int r = 0; r < accounts->RecordCount(); ++r) codes << accounts->Value(r, 0).ToString();
    movements = ReadExpenseMovements(spec, codes, query.Range);
  } else {
    movements = ReadBalanceMovements(spec, query.Range);
  }
  if (!movements) return std::nullopt;

  Result result;
  // An account without an entry yields a default Movement, here and in the loop below, so a
  // missing key is no error.
  const Movement own = movements->value(spec.Account);
  result.MonthTotal = own.Month;
  result.YearTotal = own.Year;
  // The expense analyses list from level 2 flush left; receivables and payables indent every
  // level below the first.
  const int flushLevel = expense ? 2 : 1;
  for (int r = 0; r < accounts->RecordCount(); ++r) {
    const QString code = accounts->Value(r, 0).ToString();
    // The prefix range includes the analysed account itself, whose figures belong to the total
    // row.
    if (code == spec.Account) continue;
    const Movement m = movements->value(code);
    // Both figures must be zero for a row to be hidden: an account with nothing this month but 500
    // in the year stays.
    if (query.Display && Amount::IsZero(m.Month) && Amount::IsZero(m.Year)) continue;
    // Four spaces for each level below the flush one. A level 3 account gets 4 spaces in an
    // expense analysis and 8 under receivables; max keeps a higher level from giving a negative
    // length.
    const int indent = 4 * std::max(0, accounts->Value(r, 2).ToInt() - flushLevel);
    result.Rows.push_back({code, QString(indent, QLatin1Char(' ')) + accounts->Value(r, 1).ToString(), m.Month, m.Year});
  }
  return result;
}

QString PeriodCaption(const QString& startYear, int range) {
  return QStringLiteral("会计期间：") + startYear + QStringLiteral("年") + QString::number(range) + QStringLiteral("月");
}

// These are the same headings that SetupGrid puts on the grid, in the export's own notation; a
// change to one has to be made in the other.
QStringList ExportHeader(Kind kind) {
  const QString& share = SpecOf(kind).ShareHeading;
  return {QStringLiteral("R1:科目代码,R1:科目名称,C1:本月,,C1:本年,,"),
          QStringLiteral(",,1:发生额,1:") + share + QStringLiteral(",1:发生额,1:") + share};
}

// Three texts are set between the slash codes, in this order: the analysis's title, the set's name
// and the period caption.
QString PrintHeader(Kind kind, const QString& periodCaption, const QString& setName) {
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/c/f1") + SpecOf(kind).Title +
         QStringLiteral("/n/f2/n/f2制表单位：") + setName + QStringLiteral("/f2/r") + periodCaption +
         QStringLiteral("/n/f2");
}

void SetupGrid(Kind kind, GridModel& grid) {
  const Spec& spec = SpecOf(kind);
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumns);
  grid.SetColumnHeaderRows(2);
  grid.SetHeaderTexts(1, {QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("本月"), QString(),
                          QStringLiteral("本年"), QString()});
  grid.SetHeaderTexts(2, {QString(), QString(), QStringLiteral("发生额"), spec.ShareHeading, QStringLiteral("发生额"),
                          spec.ShareHeading});
  // The arguments are row, column, rows and columns: the first two headings span both header rows,
  // the other two span a pair of columns in the first row.
  grid.AddHeaderSpan(1, 1, 2, 1);
  grid.AddHeaderSpan(1, 2, 2, 1);
  grid.AddHeaderSpan(1, 3, 1, 2);
  grid.AddHeaderSpan(1, 5, 1, 2);
  for (int c = 1; c <= kColumns && c <= int(spec.Widths.size()); ++c) grid.SetColumnWidth(c, spec.Widths[size_t(c - 1)]);
  grid.SetAlignment(Grid::CellRange::Columns(1, 2), Grid::HAlign::Left);
  grid.SetNumberCells(Grid::CellRange::Column(3), kAmounts);
  grid.SetNumberCells(Grid::CellRange::Column(5), kAmounts);
  // Covers the share columns 4 and 6 as well, whose cells hold text and not numbers.
  grid.SetAlignment(Grid::CellRange::Columns(3, kColumns), Grid::HAlign::Right);
}

void FillGrid(Kind kind, const Result& result, GridModel& grid) {
  // The caller's drawing state is remembered and drawing is switched back on only if it was on.
  // Under Load it is already off, and Load switches it on itself.
  const bool drawing = grid.Redraw();
  grid.SetRedraw(false);
  // One row more than the accounts, for the total: three accounts give rows 1 to 3 and the total
  // in row 4. Going through a row count of 0 discards the rows of the previous query.
  const int rows = int(result.Rows.size()) + 1;
  grid.SetRowCount(0);
  grid.SetRowCount(rows);
  for (int r = 1; r < rows; ++r) {
    const Row& row = result.Rows[size_t(r - 1)];
    grid.SetText(r, 1, row.Code);
    grid.SetText(r, 2, row.Name);
    if (!Amount::IsZero(row.Month)) WriteAmount(grid, r, 3, row.Month);
    WriteShare(grid, r, 4, row.Month, result.MonthTotal);
    if (!Amount::IsZero(row.Year)) WriteAmount(grid, r, 5, row.Year);
    WriteShare(grid, r, 6, row.Year, result.YearTotal);
  }

  grid.SetText(rows, 2, SpecOf(kind).TotalText);
  if (IsExpense(kind)) grid.SetAlignment(Grid::CellRange::Cell(rows, 2), Grid::HAlign::Center);
  const QString whole = QStringLiteral("100.00%");
  // The total's share is written as fixed text, since the figure is its own base. A zero total
  // leaves both the amount and the share unwritten.
  if (!Amount::Equal(result.MonthTotal, 0)) {
    WriteAmount(grid, rows, 3, result.MonthTotal);
    grid.SetText(rows, 4, whole);
  }
  if (!Amount::Equal(result.YearTotal, 0)) {
    WriteAmount(grid, rows, 5, result.YearTotal);
    grid.SetText(rows, 6, whole);
  } else if (!IsExpense(kind)) {
    grid.SetText(rows, 6, QStringLiteral(" "));
  }

  // The tint goes by row number, so the total row gets it too when its number is even.
  for (int r = 2; r <= rows; r += 2) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, kColumns), kEvenRow);
  // Vertical lines between the columns; the last column has none of its own.
  grid.SetBorder(Grid::CellRange::Block(1, 1, rows, kColumns - 1), Grid::Edge::Left | Grid::Edge::Right,
                 Grid::BorderLine{Grid::LineStyle::Solid, 0});
  grid.SetLocked(Grid::CellRange::Block(1, 1, rows, kColumns), true);
  grid.BlankZeroNumberCells();
  if (drawing) grid.SetRedraw(true);
}

bool Load(const Query& query, GridModel& grid) {
  grid.SetRedraw(false);
  // A question about the set that met the damaged year (its periods, its record) was told, and its
  // default answer is no ground for figures.
  const auto result = ModCommon::ReadUndamaged([&query] { return Compute(query); });
  // Old rows are cleared so that the figures of an earlier query do not stand under the new one's
  // failure. Drawing is back on before the message appears, so the emptied grid can show behind
  // it.
  if (!result) {
    grid.SetRowCount(0);
    grid.SetRedraw(true);
    ModCommon::ShowInternalError(SpecOf(query.kind).Title);
    return false;
  }
  FillGrid(query.kind, *result, grid);
  grid.SetRedraw(true);
  return true;
}

}  // namespace Analyses
