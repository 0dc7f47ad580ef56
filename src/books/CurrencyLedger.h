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
  std::optional<double> Rate;  // base over foreign amount, to four places; none without a foreign amount
  std::optional<double> ForeignDebit, BaseDebit, ForeignCredit, BaseCredit;  // none when zero
  // "借", "贷" or "平" by the base balance's sign alone; the balances as shown on that side (the
  // foreign one may then be negative), none for "平".
  QString Direction;
  std::optional<double> ForeignBalance, BaseBalance;
  qint64 MasterId = 0;  // a line's voucher; 0 on every other row
};

struct CurrencyLedger {
  QString Code;
  std::vector<CurrencyRow> Rows;
  int Position = kNoPosition;
  double ForeignClosing = 0;  // debit minus credit, unrounded
  double BaseClosing = 0;
};

// Opening row; per voucher of the account (exact code, sub-accounts apart) its debit rows, then its
// credit rows, with the other side's lines as counter accounts; "本日合计" after each day;
// "本期合计" and "本年累计" after each closed month with movement, matched by RST_Range, 本年累计
// counting every BQ from the opening row up to the month. Two statements for the lines, names
// cached for the run. Nothing after a failed read.
std::optional<CurrencyLedger> BuildCurrencyLedger(const LedgerRequest& request);

// The 13 columns with two header rows; column 13 the hidden voucher id.
void SetupCurrencyGrid(GridModel& grid);
// The rows into a grid set up by SetupCurrencyGrid: borders on columns 1-11, even rows shaded,
// every cell locked, labels centred, zero cells blank.
void FillCurrencyGrid(const CurrencyLedger& ledger, GridModel& grid);

// "科目名称：（code）full name" of the one account the ledger shows.
QString CurrencyAccountCaption(const QString& code);

// The workbook's two heading lines: 余额 over columns 10-12, 原币 and 本位币 under 11 and 12.
QStringList CurrencyExportHeader();

}  // namespace Books
