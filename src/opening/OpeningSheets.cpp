/*
 * Builds the opening-balance sheets from the chart and the stored rows, and turns grid rows back
 * into row writes. FillSheet reads the period, chart and rows, lays out the columns, lets
 * BuildSheetRows sum the listed leaves under each account, and has WriteSheetRows put the figures
 * and locks into the grid. On the way back RowWriteOf reads the cells by the same column numbers
 * and takes the side from the text of the side column. Grid rows and columns count from 1, and the
 * column lists, constants and literal numbers have to agree on the order.
 */
#include "opening/OpeningSheets.h"

#include <algorithm>

#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "opening/CurrentItems.h"
#include "opening/OpeningPeriod.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

using Grid::CellRange;

constexpr Grid::Rgb kParentFore = Grid::MakeRgb(0, 0, 255);
constexpr Grid::Rgb kParentBack = Grid::MakeRgb(192, 255, 192);
const QString kCredit = QStringLiteral("贷");
const QString kYearOpeningTip = QStringLiteral("年初余额自动生成，不须输入。");
const QString kProfitLossTip = QStringLiteral("损益类科目没有期初余额，不须输入。");

Grid::NumberFormat SheetNumbers() {
  Grid::NumberFormat format;
  format.decimals = 2;
  format.min = -999999999999.99;
  format.max = 999999999999.99;
  format.thousands = true;
  return format;
}

struct ColumnSpec {
  const char16_t* header;
  double width;
  bool number;
};

// The place in each list is the column number in the grid, counted from 1. Moving or adding an
// entry therefore shifts the columns that WriteSheetRows, RowWriteOf, CumulativeColumns and
// CellTip address.
std::vector<ColumnSpec> OpeningSheetsColumnsOf(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Combined:
      return {{u"科目代码", 9, false},  {u"科目名称", 23.37, false}, {u"年初余额", 13.37, true},
              {u"累计借方", 12.87, true}, {u"累计贷方", 12.75, true}, {u"方向", 2.25, false},
              {u"期初余额", 12.87, true}, {u"核算项目", 4.12, false}};
    case SheetKind::Foreign:
      return {{u"科目代码", 8.37, false},       {u"科目名称", 16, false},        {u"原币年初余额", 11.12, true},
              {u"本位币年初余额", 13, true},    {u"原币累计借方", 11.62, true},  {u"本位币累计借方", 13.12, true},
              {u"原币累计贷方", 12.12, true},   {u"本位币累计贷方", 13.12, true}, {u"方向", 2.25, false},
              {u"原币期初余额", 11.87, true},   {u"本位币期初余额", 11.62, true}};
    case SheetKind::Quantity:
      return {{u"科目代码", 9.25, false},     {u"科目名称", 20, false},       {u"年初数量余额", 12.12, true},
              {u"年初金额余额", 12.37, true}, {u"累计借方数量", 12.12, true}, {u"累计借方金额", 12.37, true},
              {u"累计贷方数量", 12.37, true}, {u"累计贷方金额", 11.87, true}, {u"方向", 2.25, false},
              {u"期初数量余额", 12, true},    {u"期初金额余额", 11.12, true}};
    case SheetKind::TrialBalance:
      return {{u"科目代码", 10.37, false}, {u"科目名称", 26.5, false}, {u"年初借方", 12.75, true},
              {u"年初贷方", 12.75, true},  {u"累计借方", 12.75, true}, {u"累计贷方", 12.75, true},
              {u"期初借方", 12.75, true},  {u"期初贷方", 12.75, true}};
    case SheetKind::Assets:
    case SheetKind::CurrentItems: break;
  }
  return {};
}

// Columns the user never types in, whatever the row.
std::vector<int> AlwaysLocked(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount: return {AmountCol::Code, AmountCol::Name, AmountCol::YearOpening, AmountCol::Side,
                                    AmountCol::Items};
    case SheetKind::Foreign: return {ForeignCol::Code, ForeignCol::Name, ForeignCol::CurYearOpening,
                                     ForeignCol::YearOpening, ForeignCol::Side};
    // The amount columns are locked because this sheet only shows them: RowWriteOf writes nothing
    // but the quantity family here.
    case SheetKind::Quantity: return {QuantityCol::Code, QuantityCol::Name, QuantityCol::QtyYearOpening,
                                      QuantityCol::YearOpening, QuantityCol::DebitMove, QuantityCol::CreditMove,
                                      QuantityCol::Side, QuantityCol::Opening};
    case SheetKind::Combined:
    case SheetKind::TrialBalance: {
      std::vector<int> all(size_t(OpeningSheetsColumnsOf(kind).size()));
      // Index 0 stands for column 1, so the whole sheet is locked.
      for (size_t i = 0; i < all.size(); ++i) all[i] = int(i) + 1;
      return all;
    }
    case SheetKind::Assets:
    case SheetKind::CurrentItems: break;
  }
  return {};
}

// Columns a user types in on a leaf row, and those of them a 损益 account keeps locked.
std::vector<int> Typed(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount: return {AmountCol::DebitMove, AmountCol::CreditMove, AmountCol::Opening};
    case SheetKind::Foreign: return {ForeignCol::CurDebitMove, ForeignCol::DebitMove, ForeignCol::CurCreditMove,
                                     ForeignCol::CreditMove, ForeignCol::CurOpening, ForeignCol::Opening};
    case SheetKind::Quantity: return {QuantityCol::QtyDebitMove, QuantityCol::QtyCreditMove, QuantityCol::QtyOpening};
    default: return {};
  }
}
std::vector<int> OpeningCols(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount: return {AmountCol::Opening};
    case SheetKind::Foreign: return {ForeignCol::CurOpening, ForeignCol::Opening};
    case SheetKind::Quantity: return {QuantityCol::QtyOpening};
    default: return {};
  }
}
int SideColumn(SheetKind kind) {
  // The foreign and quantity sheets both have 方向 as their ninth column, so one constant serves the
  // two.
  return kind == SheetKind::Foreign || kind == SheetKind::Quantity ? ForeignCol::Side : AmountCol::Side;
}
// Columns that carry left and right borders.
int BorderedColumns(SheetKind kind) {
  // Both sheets have eleven columns; stopping at ten leaves the last one without a right edge.
  if (kind == SheetKind::Foreign || kind == SheetKind::Quantity) return 10;
  return kind == SheetKind::TrialBalance ? 7 : 8;
}

// Judges a single leaf. The currency sheets take leaves whose currency equals ratCode in any
// letter case, the quantity sheet takes leaves that keep quantities whatever their currency, and
// the combined sheet takes every leaf. The other kinds list none, so BuildSheetRows returns no
// rows for them.
bool Listed(SheetKind kind, const ChartAccount& leaf, const QString& ratCode) {
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Foreign: return leaf.currency.compare(ratCode, Qt::CaseInsensitive) == 0;
    case SheetKind::Quantity: return leaf.quantity;
    case SheetKind::Combined: return true;
    case SheetKind::TrialBalance:
    case SheetKind::Assets:
    case SheetKind::CurrentItems: return false;
  }
  return false;
}

void OpeningSheetsAdd(Figures& to, const Figures& from) {
  for (auto [t, f] : {std::pair{&to.qc, &from.qc}, std::pair{&to.bq, &from.bq}, std::pair{&to.qm, &from.qm}}) {
    t->debit += f->debit;
    t->credit += f->credit;
  }
}

// Shows a figure, leaving the cell empty when it is nothing at the cent.
void OpeningSheetsPutFigure(GridModel& grid, int row, int col, double value) {
  // Rounding serves only as the test. A value of 0.004 leaves the cell empty, while 0.126 is
  // handed to the grid unrounded.
  if (Amount::Round(value, 2) != 0) grid.SetNumber(row, col, value);
}

}  // namespace

// The first rate by RAT_Serial becomes the Amount sheet and the later ones Foreign sheets, so the
// order of the table decides which currency is treated as the base. The fixed sheets follow, with
// 往来初始化 only when there are current accounts. If either read fails the result is nothing, not a
// shortened list.
std::optional<std::vector<SheetEntry>> SheetList() {
  const auto records =
      Database::GetRecordset(QStringLiteral("SELECT Rat_Code, RAT_Type, RAT_Rate FROM TBL_Rate ORDER BY RAT_Serial"));
  if (!records) return std::nullopt;
  std::vector<SheetEntry> entries;
  for (int r = 0; r < records->RecordCount(); ++r) {
    entries.push_back({records->Value(r, 1).ToString(), r == 0 ? SheetKind::Amount : SheetKind::Foreign,
                       records->Value(r, 0).ToString(), Amount::Round(records->Value(r, 2).ToDouble(), 4)});
  }
  entries.push_back({QStringLiteral("-数量-"), SheetKind::Quantity, QString(), 0});
  entries.push_back({QStringLiteral("-试算平衡表-"), SheetKind::TrialBalance, QString(), 0});
  entries.push_back({QStringLiteral("固定资产"), SheetKind::Assets, QString(), 0});
  const std::optional<bool> currentAccounts = HasCurrentAccounts();
  if (!currentAccounts) return std::nullopt;
  if (*currentAccounts) entries.push_back({QStringLiteral("往来初始化"), SheetKind::CurrentItems, QString(), 0});
  entries.push_back({QStringLiteral("综合本位币"), SheetKind::Combined, QString(), 0});
  return entries;
}

std::vector<int> CumulativeColumns(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Combined: return {AmountCol::DebitMove, AmountCol::CreditMove};
    case SheetKind::Foreign:
    // Columns 5 to 8 are the four movement columns on both sheets, two for debit and two for
    // credit.
    case SheetKind::Quantity: return {5, 6, 7, 8};
    case SheetKind::TrialBalance: return {TrialCol::BqDebit, TrialCol::BqCredit};
    case SheetKind::Assets:
    case SheetKind::CurrentItems: return {};
  }
  return {};
}

// Gives a row to each account that is a listed leaf or has one beneath it. Sums are added up
// afresh from the leaves, so a parent's own stored row is not used. The chart must be sorted by
// code for the prefix scan to find whole subtrees, and it must outlive the result, whose rows
// point into it.
std::vector<SheetRow> BuildSheetRows(SheetKind kind, const std::vector<ChartAccount>& chart,
                                     const std::map<QString, OpeningRow>& rows, const QString& ratCode) {
  const size_t n = chart.size();
  // listedLeaves[i]: how many listed leaves come before chart index i.
  std::vector<int> listedBefore(n + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    listedBefore[i + 1] = listedBefore[i] + ((chart[i].leaf && Listed(kind, chart[i], ratCode)) ? 1 : 0);
  }
  // Accounts without a stored row all point at this one row of zeros, which spares the summing
  // loop a null test.
  const OpeningRow none;
  std::vector<const OpeningRow*> stored(n, &none);
  for (size_t i = 0; i < n; ++i) {
    const auto found = rows.find(chart[i].code);
    if (found != rows.end()) stored[i] = &found->second;
  }
  std::vector<SheetRow> sheet;
  for (size_t i = 0; i < n; ++i) {
    // The accounts whose code begins with this one follow it directly.
    size_t end = i + 1;
    while (end < n && chart[end].code.startsWith(chart[i].code)) ++end;
    // The two counts differ only when the range from i up to end holds a listed leaf. Take a chart
    // of 1001, 1002, 100201 and 100202 with only the last one listed: the counts are 0, 0, 0, 0,
    // 1. Account 1002 compares 1 with 0 and stays, while 1001 compares 0 with 0 and is skipped.
    if (listedBefore[end] == listedBefore[i]) continue;
    SheetRow row;
    row.account = &chart[i];
    row.sums.accId = chart[i].code;
    for (size_t j = i; j < end; ++j) {
      if (!chart[j].leaf || !Listed(kind, chart[j], ratCode)) continue;
      OpeningSheetsAdd(row.sums.amount, stored[j]->amount);
      OpeningSheetsAdd(row.sums.currency, stored[j]->currency);
      OpeningSheetsAdd(row.sums.quantity, stored[j]->quantity);
    }
    sheet.push_back(std::move(row));
  }
  return sheet;
}

// Sets what holds for whole columns: headers, widths, number formats, locks and rules. It has to
// run before WriteSheetRows, which takes the column count from the grid and adds the locks that
// depend on a row.
void LayOutSheet(GridModel& grid, SheetKind kind) {
  const std::vector<ColumnSpec> columns = OpeningSheetsColumnsOf(kind);
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(0);
  grid.SetColumnCount(int(columns.size()));
  grid.SetColumnHeaderRows(1);
  for (int c = 1; c <= int(columns.size()); ++c) {
    const ColumnSpec& spec = columns[size_t(c - 1)];
    grid.SetHeaderText(1, c, QString::fromUtf16(spec.header));
    grid.SetColumnWidth(c, spec.width);
    if (spec.number) grid.SetNumberCells(CellRange::Column(c), SheetNumbers());
  }
  for (int c : AlwaysLocked(kind)) grid.SetLocked(CellRange::Column(c), true);
  if (kind == SheetKind::Amount || kind == SheetKind::Combined) {
    grid.SetCellType(CellRange::Column(AmountCol::Items), Grid::CellType::Check);
    grid.SetAlignment(CellRange::Column(AmountCol::Items), Grid::HAlign::Center);
  }
  // One rule between neighbouring columns: a left and a right edge on every cell drew two.
  const Grid::BorderLine rule{Grid::LineStyle::Solid, 0};
  grid.SetBorder(CellRange::Columns(1, BorderedColumns(kind)), Grid::Edge::Right, rule);
  // The first column has no left neighbour whose right edge could serve as its left rule.
  grid.SetBorder(CellRange::Column(1), Grid::Edge::Left, rule);
  grid.SetRedraw(true);
}

// Fills the grid and returns one fact record per row in the same order, so facts[r - 1] describes
// grid row r. The rows must come from BuildSheetRows for the same kind, because the kind decides
// which columns the figures go to.
std::vector<SheetRowFacts> WriteSheetRows(GridModel& grid, SheetKind kind, const std::vector<SheetRow>& rows,
                                          bool januaryStart) {
  std::vector<SheetRowFacts> facts;
  facts.reserve(rows.size());
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetRowCount(int(rows.size()));
  const int columns = grid.ColumnCount();
  const std::vector<int> cumulative = CumulativeColumns(kind);
  // The flag is passed in both cases, so the columns are shown again when the start is not in
  // January.
  for (int c : cumulative) grid.SetColumnHidden(c, januaryStart);
  const auto isCumulative = [&](int c) { return std::find(cumulative.begin(), cumulative.end(), c) != cumulative.end(); };

  for (int r = 1; r <= int(rows.size()); ++r) {
    const ChartAccount& account = *rows[size_t(r - 1)].account;
    const OpeningRow& sums = rows[size_t(r - 1)].sums;
    const bool side = account.debitSide;
    SheetRowFacts fact{account.code, account.leaf, side, account.HasItems(), account.IsProfitAndLoss(),
                       account.IsAssetAccount()};
    grid.SetText(r, 1, account.code);
    // Each level below the first indents the name by four spaces; an account of level 3 gets
    // eight.
    grid.SetText(r, 2, QString(4 * (account.level - 1), QLatin1Char(' ')) + account.name);
    grid.SetText(r, SideColumn(kind), side ? kDebitSide : kCredit);
    const auto put = [&](int col, double value) {
      // For a January start the cumulative cells stay empty even if the stored row holds
      // movements, so no figure sits in a hidden column.
      if (!januaryStart || !isCumulative(col)) OpeningSheetsPutFigure(grid, r, col, value);
    };
    switch (kind) {
      case SheetKind::Amount:
      case SheetKind::Combined:
        // Balances are netted to the account's side, movements are shown as they are. A credit
        // account with debit 30 and credit 100 in the pair shows 70, whereas movements of 30 and
        // 100 keep their two columns.
        put(AmountCol::YearOpening, NetOnSide(sums.amount.qc, side));
        put(AmountCol::DebitMove, sums.amount.bq.debit);
        put(AmountCol::CreditMove, sums.amount.bq.credit);
        put(AmountCol::Opening, NetOnSide(sums.amount.qm, side));
        grid.SetChecked(r, AmountCol::Items, fact.hasItems);
        break;
      case SheetKind::Foreign:
        put(ForeignCol::CurYearOpening, NetOnSide(sums.currency.qc, side));
        put(ForeignCol::YearOpening, NetOnSide(sums.amount.qc, side));
        put(ForeignCol::CurDebitMove, sums.currency.bq.debit);
        put(ForeignCol::DebitMove, sums.amount.bq.debit);
        put(ForeignCol::CurCreditMove, sums.currency.bq.credit);
        put(ForeignCol::CreditMove, sums.amount.bq.credit);
        put(ForeignCol::CurOpening, NetOnSide(sums.currency.qm, side));
        put(ForeignCol::Opening, NetOnSide(sums.amount.qm, side));
        break;
      case SheetKind::Quantity:
        put(QuantityCol::QtyYearOpening, NetOnSide(sums.quantity.qc, side));
        put(QuantityCol::YearOpening, NetOnSide(sums.amount.qc, side));
        put(QuantityCol::QtyDebitMove, sums.quantity.bq.debit);
        put(QuantityCol::DebitMove, sums.amount.bq.debit);
        put(QuantityCol::QtyCreditMove, sums.quantity.bq.credit);
        put(QuantityCol::CreditMove, sums.amount.bq.credit);
        put(QuantityCol::QtyOpening, NetOnSide(sums.quantity.qm, side));
        put(QuantityCol::Opening, NetOnSide(sums.amount.qm, side));
        break;
      case SheetKind::TrialBalance:
      case SheetKind::Assets:
      case SheetKind::CurrentItems: break;
    }
    // At most one branch applies, so the order matters. Parents come first, since they show sums
    // of their leaves. On the Amount sheet, asset accounts and accounts with items then lose all
    // typed columns. A profit-and-loss account reaches the last branch, which locks only its
    // opening, when none of the earlier ones took it.
    if (!account.leaf) {
      grid.SetForeColor(CellRange::Block(r, 1, r, columns), kParentFore);
      grid.SetBackColor(CellRange::Block(r, 1, r, columns), kParentBack);
      for (int c : Typed(kind)) grid.SetLocked(CellRange::Cell(r, c), true);
    } else if (kind == SheetKind::Amount && (fact.assetAccount || fact.hasItems)) {
      for (int c : Typed(kind)) grid.SetLocked(CellRange::Cell(r, c), true);
    } else if (kind == SheetKind::Foreign && fact.TypedPerItem()) {
      // The items give the base figures and the foreign opening; the foreign movements before the
      // start are the account's own.
      for (int c : {ForeignCol::DebitMove, ForeignCol::CreditMove, ForeignCol::CurOpening, ForeignCol::Opening}) {
        grid.SetLocked(CellRange::Cell(r, c), true);
      }
    } else if (fact.profitAndLoss) {
      for (int c : OpeningCols(kind)) grid.SetLocked(CellRange::Cell(r, c), true);
    }
    facts.push_back(fact);
  }
  grid.SetRedraw(true);
  return facts;
}

std::optional<SheetFill> FillSheet(GridModel& grid, SheetKind kind, const QString& ratCode) {
  const auto period = OpeningPeriod();
  const auto chart = period ? ReadChart() : std::nullopt;
  const auto rows = chart ? ReadOpeningRows(*period) : std::nullopt;
  // Each read runs only if the one before it succeeded, so this one test covers a failure of the
  // period, the chart or the rows. The grid has not been touched yet and keeps what it showed.
  if (!rows) {
    ModCommon::ShowInternalError(QStringLiteral("初始数据录入"));
    return std::nullopt;
  }
  LayOutSheet(grid, kind);
  SheetFill fill;
  fill.period = *period;
  fill.rows = WriteSheetRows(grid, kind, BuildSheetRows(kind, *chart, *rows, ratCode), IsJanuaryStart(*period));
  return fill;
}

// Yields nothing for a row outside the grid, a row with a blank code, and the kinds that are not
// written row by row. Otherwise it names just the families the sheet owns: amounts, amounts with
// currency figures, or quantities. UpsertStatement then leaves the other families of a stored row
// alone.
std::optional<RowWrite> RowWriteOf(const GridModel& grid, SheetKind kind, int row) {
  if (row < 1 || row > grid.RowCount()) return std::nullopt;
  RowWrite write;
  write.accId = grid.Text(row, 1).trimmed();
  if (write.accId.isEmpty()) return std::nullopt;
  // Text other than the debit sign counts as credit, so an empty side cell would put the balances
  // in the credit columns.
  const bool side = grid.Text(row, SideColumn(kind)).trimmed() == kDebitSide;
  const auto v = [&](int col) { return CellFigure(grid, row, col); };
  switch (kind) {
    case SheetKind::Amount:
      // This reverses what WriteSheetRows showed: an opening of 500 on a credit account is stored
      // as debit 0, credit 500, and NetOnSide turns that back into 500.
      write.amount = PlaceBySide(side, v(AmountCol::YearOpening), v(AmountCol::DebitMove), v(AmountCol::CreditMove),
                                 v(AmountCol::Opening));
      return write;
    case SheetKind::Foreign:
      write.amount = PlaceBySide(side, v(ForeignCol::YearOpening), v(ForeignCol::DebitMove),
                                 v(ForeignCol::CreditMove), v(ForeignCol::Opening));
      write.currency = PlaceBySide(side, v(ForeignCol::CurYearOpening), v(ForeignCol::CurDebitMove),
                                   v(ForeignCol::CurCreditMove), v(ForeignCol::CurOpening));
      return write;
    case SheetKind::Quantity:
      write.quantity = PlaceBySide(side, v(QuantityCol::QtyYearOpening), v(QuantityCol::QtyDebitMove),
                                   v(QuantityCol::QtyCreditMove), v(QuantityCol::QtyOpening));
      return write;
    case SheetKind::Combined:
    case SheetKind::TrialBalance:
    case SheetKind::Assets:
    case SheetKind::CurrentItems: return std::nullopt;
  }
  return std::nullopt;
}

// Parent rows are included with the sums they show. RollUp adds up only the rows of leaves, so
// figures written for a parent are not counted a second time there.
std::vector<RowWrite> SheetRowWrites(const GridModel& grid, SheetKind kind) {
  std::vector<RowWrite> writes;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    if (auto write = RowWriteOf(grid, kind, r)) writes.push_back(std::move(*write));
  }
  return writes;
}

bool SaveSheetRow(const GridModel& grid, SheetKind kind, int row, int period) {
  const auto write = RowWriteOf(grid, kind, row);
  // A row with nothing to write counts as saved, so false means that SaveRow itself failed.
  return !write || SaveRow(*write, period);
}

void CopyForExport(const GridModel& source, GridModel& target, SheetKind kind, bool januaryStart) {
  target.SetRedraw(false);
  target.SetRowCount(0);
  target.SetColumnCount(source.ColumnCount());
  target.SetColumnHeaderRows(source.ColumnHeaderRows());
  target.SetHeaderRowHeight(source.HeaderRowHeight());
  for (int c = 1; c <= source.ColumnCount(); ++c) {
    for (int h = 1; h <= source.ColumnHeaderRows(); ++h) target.SetHeaderText(h, c, source.HeaderText(h, c));
    target.SetColumnWidth(c, source.ColumnWidth(c));
    target.SetColumnHidden(c, source.IsColumnHidden(c));
  }
  target.SetRowCount(source.RowCount());
  for (int r = 1; r <= source.RowCount(); ++r) {
    for (int c = 1; c <= source.ColumnCount(); ++c) {
      target.SetStyle(CellRange::Cell(r, c), source.Style(r, c));
      target.SetText(r, c, source.RawText(r, c));
    }
  }
  // The source only hides these columns. They are removed from the copy so that its columns match
  // ExportHeader, which leaves them out for a January start.
  if (januaryStart) {
    std::vector<int> cumulative = CumulativeColumns(kind);
    // Deleting from the right keeps the remaining numbers valid: the foreign sheet loses 8, 7, 6
    // and 5 in turn. Starting with 5 would move old column 6 into its place, and the next deletion
    // would hit the wrong column.
    std::sort(cumulative.rbegin(), cumulative.rend());
    for (int c : cumulative) target.DeleteColumns(c, 1);
  }
  target.SetRedraw(true);
}

// Works from the grid's text alone, without the row facts: a code that begins with 5 is taken as a
// profit-and-loss account. An empty string means the cell has no tip, as for a row outside the
// grid.
QString CellTip(const GridModel& grid, SheetKind kind, int row, int col) {
  if (row < 1 || row > grid.RowCount()) return QString();
  const bool profitLoss = grid.Text(row, 1).trimmed().startsWith(QLatin1Char('5'));
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Combined:
      if (col == AmountCol::YearOpening) return kYearOpeningTip;
      if (col == AmountCol::Opening && profitLoss) return kProfitLossTip;
      return QString();
    case SheetKind::Foreign:
    case SheetKind::Quantity:
      // On both sheets columns 3 and 4 are the two year openings, and 10 and 11 the two opening
      // balances.
      if (col == 3 || col == 4) return kYearOpeningTip;
      if ((col == 10 || col == 11) && profitLoss) return kProfitLossTip;
      return QString();
    case SheetKind::TrialBalance:
    case SheetKind::Assets:
    case SheetKind::CurrentItems: return QString();
  }
  return QString();
}

}  // namespace Opening
