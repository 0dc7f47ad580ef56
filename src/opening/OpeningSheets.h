#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "opening/OpeningChart.h"
#include "opening/OpeningRows.h"

class GridModel;

// The sheets of the opening-balance window as data: which rows they list, what each cell shows,
// which cells are locked, indent and colours, the January hiding. The fills read the chart and the
// opening rows once and sum leaves by code prefix in memory; a parent's figures are always the
// sums of the leaves the sheet lists under it, never its own stored row.
namespace Opening {

enum class SheetKind {
  Amount,        // the first currency of TBL_Rate: base-currency amounts
  Foreign,       // any other currency: its own amounts beside the base-currency ones
  Quantity,      // "-数量-"
  TrialBalance,  // "-试算平衡表-"
  Combined,      // "综合本位币": every account in the base currency, read-only
  Assets,        // "固定资产": the asset cards behind 1501 and 1502, read-only
  CurrentItems,  // "往来初始化": the opening current-account items, read-only
};

// One entry of the sheet list.
struct SheetEntry {
  QString text;     // what the list shows
  SheetKind kind;
  QString ratCode;  // the currency of Amount and Foreign entries
  double rate = 0;  // RAT_Rate of a Foreign entry
};

// The list in its order: every currency of TBL_Rate by RAT_Serial (the base currency first),
// then "-数量-", "-试算平衡表-", "固定资产", "往来初始化" when an account is kept by business number, and
// "综合本位币". Nothing when TBL_Rate or the chart could not be read.
std::optional<std::vector<SheetEntry>> SheetList();

// Column numbers (from 1) of each sheet.
namespace AmountCol {  // the amount and combined sheets
inline constexpr int Code = 1, Name = 2, YearOpening = 3, DebitMove = 4, CreditMove = 5, Side = 6, Opening = 7,
                     Items = 8, Count = 8;
}
namespace ForeignCol {
inline constexpr int Code = 1, Name = 2, CurYearOpening = 3, YearOpening = 4, CurDebitMove = 5, DebitMove = 6,
                     CurCreditMove = 7, CreditMove = 8, Side = 9, CurOpening = 10, Opening = 11, Count = 11;
}
namespace QuantityCol {
inline constexpr int Code = 1, Name = 2, QtyYearOpening = 3, YearOpening = 4, QtyDebitMove = 5, DebitMove = 6,
                     QtyCreditMove = 7, CreditMove = 8, Side = 9, QtyOpening = 10, Opening = 11, Count = 11;
}
namespace TrialCol {
inline constexpr int Code = 1, Name = 2, QcDebit = 3, QcCredit = 4, BqDebit = 5, BqCredit = 6, QmDebit = 7,
                     QmCredit = 8, Count = 8;
}

// The cumulative (movement) columns a January start hides, and an export then leaves out.
std::vector<int> CumulativeColumns(SheetKind kind);

// What the window needs to know of each listed row besides the cells.
struct SheetRowFacts {
  QString code;
  bool leaf = false;
  bool debitSide = true;
  bool hasItems = false;  // the 核算项目 box is ticked
  bool profitAndLoss = false;
  bool assetAccount = false;

  // Whether the account's openings are typed per item, in the per-item window: a leaf kept by
  // items, neither an asset account (its figures come from the cards) nor profit and loss.
  bool TypedPerItem() const { return leaf && hasItems && !assetAccount && !profitAndLoss; }
};

// One listed account with the figures the sheet shows.
struct SheetRow {
  const ChartAccount* account = nullptr;
  OpeningRow sums;  // sums over the listed leaves beneath (its own row for a leaf)
};

// The rows of a currency sheet (Amount: leaves of `ratCode` and their ancestors; Foreign the
// same; Quantity: quantity leaves and their ancestors; Combined: every leaf and its ancestors),
// in code order. Pure: `chart` as ReadChart gives it, `rows` the opening rows by code.
std::vector<SheetRow> BuildSheetRows(SheetKind kind, const std::vector<ChartAccount>& chart,
                                     const std::map<QString, OpeningRow>& rows, const QString& ratCode = QString());

// The columns, header texts and widths of a sheet's grid (no rows).
void LayOutSheet(GridModel& grid, SheetKind kind);

// Writes rows into a laid-out grid: texts, number cells (zero left empty), locks, parent-row
// colours, indent, the items box, borders, and the hidden cumulative columns of a January start.
// Returns the facts of each row, row 1 first.
std::vector<SheetRowFacts> WriteSheetRows(GridModel& grid, SheetKind kind, const std::vector<SheetRow>& rows,
                                          bool januaryStart);

// Reads the open set and fills the sheet (Amount, Foreign, Quantity, Combined); nothing, after
// "程序发生内部错误！", when the chart, the rows or the start date could not be read.
struct SheetFill {
  int period = 0;
  std::vector<SheetRowFacts> rows;
};
std::optional<SheetFill> FillSheet(GridModel& grid, SheetKind kind, const QString& ratCode = QString());

// The row of a currency or quantity sheet as the figures it writes to its opening row (empty
// cells 0, cell texts read at eight decimals); nothing for a row without a code, and for the
// read-only kinds (Combined, TrialBalance).
std::optional<RowWrite> RowWriteOf(const GridModel& grid, SheetKind kind, int row);

// Saves one grid row into its opening row at the period (one transaction). True when there was
// nothing to save; false when the database refused it.
bool SaveSheetRow(const GridModel& grid, SheetKind kind, int row, int period);

// Every row of the grid as RowWriteOf reads it (rows without a code left out).
std::vector<RowWrite> SheetRowWrites(const GridModel& grid, SheetKind kind);

// The grid as an export or a print reads it: a copy whose cumulative columns are taken out for a
// January start. The grid shown is not touched.
void CopyForExport(const GridModel& source, GridModel& target, SheetKind kind, bool januaryStart);

// The text tip of a cell ("" for none).
QString CellTip(const GridModel& grid, SheetKind kind, int row, int col);

}  // namespace Opening
