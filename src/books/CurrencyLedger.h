#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "books/LedgerRows.h"

class GridModel;

// The multi-currency day-detail ledger (复币式账) of one foreign-currency leaf: foreign and base
// amounts side by side with the rate of each line.
namespace Books {

struct CurrencyRow {
  LedgerRowKind Kind = LedgerRowKind::Line;
  QString Date;  // "yyyy-MM-dd"
  QString VoucherText;
  QString Explanation;
  QString Counter;
  std::optional<double> Rate;  // base over foreign amount, to four places
  std::optional<double> ForeignDebit, BaseDebit, ForeignCredit, BaseCredit;
  QString Direction;  // by the base balance's sign
  std::optional<double> ForeignBalance, BaseBalance;
  qint64 MasterId = 0;
  double Height = 12;
};

struct CurrencyLedger {
  QString Code;
  std::vector<CurrencyRow> Rows;
  int Position = kNoPosition;
  double ForeignClosing = 0;  // debit minus credit, unrounded
  double BaseClosing = 0;
};

// Exact match on the account. Totals of closed months matched by RST_Range; 本年累计 from the
// opening row's BQ plus every month up to the one shown. Nothing after a failed read.
std::optional<CurrencyLedger> BuildCurrencyLedger(const LedgerRequest& request);

// The 13 columns with two header rows; column 13 the hidden voucher id.
void SetupCurrencyGrid(GridModel& grid);
void FillCurrencyGrid(const CurrencyLedger& ledger, GridModel& grid);

// "科目：（code）full name" of the one account the ledger shows.
QString CurrencyAccountCaption(const QString& code);

QStringList CurrencyExportHeader();

}  // namespace Books
