#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "books/LedgerRows.h"

class GridModel;

// The detail ledger of one leaf account (明细账 by month, and the cash and bank day journal that
// shares its grid): rows, running balance, month and year totals, and the grid they fill.
namespace Books {

struct DetailRow {
  LedgerRowKind Kind = LedgerRowKind::Line;
  QString Date;         // "yyyy-MM-dd"
  QString VoucherText;  // type name, "-", number
  QString Explanation;  // a line's 摘要, or the label of the other kinds
  QString Counter;      // 对方科目 (day journal only)
  std::optional<double> Debit;
  std::optional<double> Credit;
  ShownBalance Balance;
  qint64 MasterId = 0;  // a line's voucher; 0 on every other row
  double Height = 12;   // points, by LedgerRowHeight
};

struct DetailLedger {
  QString Code;
  bool DayJournal = false;  // column 4 (对方科目) shown
  std::vector<DetailRow> Rows;
  int Position = kNoPosition;
  // The running balance after the last row, debit minus credit, unrounded.
  double Closing = 0;
};

// Whether the account gets the day journal: codes beginning with 1001 or 1002.
bool IsCashOrBankCode(const QString& code);

// The month ledger: opening row, one row per line of the account (and its sub-accounts) in date,
// voucher and line order, "本期合计" and "本年累计" after every closed month with movement, matched
// by RST_Range; 本年累计 counts every BQ from the opening row up to the month. Nothing after a
// failed read.
std::optional<DetailLedger> BuildMonthDetail(const LedgerRequest& request);

// The nine columns of the ledger grid: headers "日期", "凭证字号", "摘要", "对方科目", "借方金额",
// "贷方金额", "余额" over columns 7-8, column 9 the hidden voucher id.
void SetupDetailGrid(GridModel& grid);

// The rows into a grid set up by SetupDetailGrid: texts, numbers, styles (borders on columns 1-7,
// even rows shaded RGB(192,255,192), every cell locked, labels centred), row heights, zero cells
// blanked; column 4 hidden for the month ledger. Rows are appended after `firstRow` - 1 (the
// print of all accounts adds ledgers below each other); answers the row after the last written.
int FillDetailGrid(const DetailLedger& ledger, GridModel& grid, int firstRow = 1);

// The ledger of one account, the day journal or the month ledger by its code, into the grid.
// A failed build shows "明细账" + "程序发生内部错误！" and answers false.
bool LoadDetailLedger(const LedgerRequest& request, GridModel& grid, DetailLedger* built = nullptr);

// "科目名称：（code）full name" over a ledger.
QString LedgerAccountCaption(const QString& code);

QStringList DetailExportHeader();

}  // namespace Books
