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
  QString Direction;  // by the running amount's sign, the opening row included
  QuantityCells Balance;
  qint64 MasterId = 0;
  double Height = 12;
};

struct QuantityLedger {
  QString Code;
  std::vector<QuantityRow> Rows;
  int Position = kNoPosition;
  double QuantityClosing = 0;  // debit minus credit, to the cent
  double AmountClosing = 0;
};

// Exact match on the account; the running quantity and amount rounded to two places after each
// line. Totals of closed months matched by RST_Range; 本年累计 from the opening row's BQ plus every
// month up to the one shown. Nothing after a failed read.
std::optional<QuantityLedger> BuildQuantityLedger(const LedgerRequest& request);

// The 14 columns with two header rows; column 14 ("BillID") the hidden voucher id.
void SetupQuantityGrid(GridModel& grid);
void FillQuantityGrid(const QuantityLedger& ledger, GridModel& grid);

QStringList QuantityExportHeader();

}  // namespace Books
