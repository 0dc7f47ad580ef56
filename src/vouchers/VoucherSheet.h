#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ClsBillMaster;
class GridModel;

// The voucher editor's sheet as data: a GridModel of 21 columns whose rows 1..n-1 are voucher
// lines and whose last row n is the totals row (hidden, never takes the cursor). The window shows
// this model; the line-detail dialog writes into it; the save reads it. Nothing here draws.
namespace VoucherSheet {

enum Column : int {
  kExplanation = 1,
  kAccountCode = 2,
  kAccountName = 3,   // account full name, item names, "---" business number; locked
  kDebit = 4,         // two-decimal number cells with separators
  kCredit = 5,
  kDetailButton = 6,  // "..." opens the line-detail dialog
  kDetailId = 7,      // columns 7..21 are hidden
  kCurrencyDebit = 8,
  kCurrencyCredit = 9,
  kRate = 10,
  kQuantityDebit = 11,
  kQuantityCredit = 12,
  kUnitPrice = 13,
  kDepartmentId = 14,
  kClerkId = 15,
  kProjectId = 16,
  kCustomerId = 17,
  kBankBillCode = 18,
  kCheckNo = 19,
  kUnused = 20,
  kBusinessNo = 21,
};
inline constexpr int kColumnCount = 21;
inline constexpr int kExplanationMaxLength = 100;
inline constexpr int kAccountCodeMaxLength = 50;

// The header fields as the window shows them (texts as typed, so that a refused save keeps them).
struct Header {
  QString masterId;    // txtMasterID
  QString typeName;    // DllBillType's text; empty when none is selected
  QString no;          // txtNo
  QDate enterDate;     // txtEnterDate
  QString attachment;  // txtAttachment
  QString enter;       // txtEnter: preparer
  QString checked;     // txtCheck: reviewer or machine tag
  QString post;        // txtPost
  QString cashier;     // txtCashier (hidden)
};

// Lays the model out: 21 columns with their header texts, cell kinds, maximum lengths, hidden
// columns 7..21, and three rows (two empty lines and the totals row).
void Prepare(GridModel& sheet);
// The totals row's number (the last row) and the number of line rows (one less).
int TotalsRow(const GridModel& sheet);
int LineRows(const GridModel& sheet);
// One blank line before `row` (TotalsRow() appends); the totals row stays last and is refreshed.
void InsertLine(GridModel& sheet, int row);
// Deletes a line row; the totals row is never deleted. False when `row` is not a line row.
bool DeleteLine(GridModel& sheet, int row);
// Recomputes the totals row (columns 4 and 5: the lines' sums, rounded to the cent).
void UpdateTotals(GridModel& sheet);
double DebitTotal(const GridModel& sheet);
double CreditTotal(const GridModel& sheet);
// Back to an empty new voucher: two empty lines and the totals row, black text.
void Clear(GridModel& sheet);

// The attachments box stepped up (delta 1) or down (-1): a blank box steps up to 1, 999 is the
// top, and stepping down stops at 0 and leaves a blank box blank.
QString StepAttachment(const QString& text, int delta);

// Lays a stored voucher into the header and the lines (more rows when needed, surplus rows
// removed, red text for a reversing voucher, blue for RedBlue 2). Returns the fixed-asset amount
// of its last "1501" line (debit when above 1e-7, else credit), nothing when it has none.
std::optional<double> ShowBill(GridModel& sheet, Header& header, const ClsBillMaster& bill);

// Any non-blank text in columns 1..5 of a line row.
bool HasInput(const GridModel& sheet);
// Any non-blank text in a text cell of any row and column.
bool HasGridText(const GridModel& sheet);
// Removes every "'" and "%" from the explanations.
void CleanExplanations(GridModel& sheet);
// Enter in an empty explanation from line 2 on takes the explanation above. True when it wrote.
bool CopyExplanationAbove(GridModel& sheet, int row, int col);
// Enter in an empty debit (credit) cell writes the amount that balances the voucher when the other
// side's total is the larger, and empties the row's other cell. True when it wrote.
bool FillBalance(GridModel& sheet, int row, int col);

// An account taken into a line: its code and full name. The foreign credit, the credit quantity
// and the rate are emptied. With rebuildLine, the code the cell holds now is the line's account
// before, as RetypeLineAccount judges it; only for a cell the user has not typed into.
void SetLineAccount(GridModel& sheet, int row, const QString& code, bool rebuildLine);
// An account typed over a line's code (or taken from the list while typing). `heldBefore` is the
// account the line held when the typing began: from its first commit on, the cell shows the typed
// text and cannot tell. A changed account keeps the line's explanation and amounts, which the user
// typed, and drops the details the line-detail dialog kept for the old account (items, business
// number, foreign amount, quantity); the same account keeps them all. A line that held no account
// keeps its amounts; hidden details left there by an emptied account are dropped. True when the
// account changed under an amount, which the new account may want typed in its dialog.
bool RetypeLineAccount(GridModel& sheet, int row, const QString& heldBefore, const QString& code);

// A voucher template as its picker hands it over: the explanation and the account lines.
struct TemplateLine {
  QString accountCode;
  double debit = 0;
  double credit = 0;
};
struct Template {
  QString content;
  std::vector<TemplateLine> lines;
};
// A new fixed-asset voucher starts from its card: line 1 carries the card's name, its account and
// its value, on the debit for an acquisition and on the credit for a disposal.
void PrefillAssetLine(GridModel& sheet, bool acquisition, const QString& cardName, const QString& accountCode,
                      double value);

// Lays a template in from (row, col): the text into that cell, the first account line into the
// row, every further line into a new row below with the text in column col. A code that names no
// account leaves the line's account cells as they were, a zero amount its amount cell; an account
// that replaces the row's own takes the old one's details away, and an amount empties the other side.
void ApplyTemplate(GridModel& sheet, int row, int col, const Template& pick);

}  // namespace VoucherSheet
