#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "books/LedgerRows.h"

class GridModel;

// The quantity-amount detail ledger (数量金额明细账) of one quantity leaf: quantity, unit price and
// amount of each line and of the balance.
namespace Books {

struct QuantityCells {
  std::optional<double> Quantity;
  std::optional<double> Price;
  std::optional<double> Amount;
  bool operator==(const QuantityCells&) const = default;
};

struct QuantityRow {
  LedgerRowKind Kind = LedgerRowKind::Line;
  QString Date;
  QString VoucherText;
  QString Explanation;
  QuantityCells Debit;
  QuantityCells Credit;
  // "借", "贷" or "平" by the amount's sign, the opening row included; the balance as shown on
  // that side, all cells empty for "平". Zero cells are empty, and so is a price without quantity.
  QString Direction;
  QuantityCells Balance;
  qint64 MasterId = 0;  // a line's voucher; 0 on every other row
};

struct QuantityLedger {
  QString Code;
  std::vector<QuantityRow> Rows;
  int Position = kNoPosition;
  double QuantityClosing = 0;  // debit minus credit, to the cent
  double AmountClosing = 0;
};

// Opening row, then one row per line of the account (exact code, sub-accounts apart) in date,
// voucher and line order, the running quantity and amount rounded to two places after each line;
// "本期合计" and "本年累计" after each closed month with movement, matched by RST_Range, 本年累计
// counting every BQ from the opening row up to the month. One statement for the lines. Nothing
// after a failed read.
std::optional<QuantityLedger> BuildQuantityLedger(const LedgerRequest& request);

// The 14 columns with two header rows; column 14 ("BillID") the hidden voucher id.
void SetupQuantityGrid(GridModel& grid);
// The rows into a grid set up by SetupQuantityGrid: borders on columns 1-12 (1-13 on the opening
// row), even rows shaded, every cell locked, labels centred, zero cells blank.
void FillQuantityGrid(const QuantityLedger& ledger, GridModel& grid);

// The workbook's two heading lines: 借方(收), 贷方(付) and 余(结存) over 数量, 单价, 金额.
QStringList QuantityExportHeader();

}  // namespace Books
