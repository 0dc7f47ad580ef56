#pragma once

#include <QString>

class ClsAccount;
class GridModel;

// What the voucher editor asks about a line's account while the lines are typed: whether the
// line-detail dialog serves it, and the tip the grid shows over a cell.
namespace EditorCellRules {

// The three moments that ask whether a line needs its details, each with its own answer.
enum class DetailForm {
  // The "..." button: a currency other than the base currency (kept daily, monthly or fixed),
  // any auxiliary item, quantities, or current-account items.
  Button,
  // Ctrl+V and Ctrl+O in an amount cell: foreign currency kept daily or monthly, any auxiliary
  // item, or quantities.
  Paste,
  // A digit typed into an amount cell: foreign currency kept daily or monthly, or quantities;
  // the amount is then typed in the dialog.
  Digit,
};

bool NeedsLineDetail(const ClsAccount& account, DetailForm form);

// What the user is told when a line's account changes under an amount and the new account takes
// its amount in the line-detail dialog (a foreign currency kept daily or monthly, or quantities),
// which then opens; "" for an account whose amount is typed in the cell.
QString AmountInDialogPrompt(const ClsAccount& account);

// Whether a line still lacks something its account asks for in the line-detail dialog: a party,
// department, clerk or project it is kept by, a business number, a foreign amount or a quantity.
bool LacksLineDetail(const GridModel& sheet, int row, const ClsAccount& account);

// The name of the currency an account is kept in ("" for a blank code, an unknown account or a
// currency without a rate row).
QString AccountCurrencyName(const QString& code);

// The tip over a cell of a voucher that may still be edited: fixed texts over the explanation,
// the account code, its name and the "..." button; over an amount only on a line whose account
// opens the dialog on a digit. Empty for no tip.
QString CellTip(const GridModel& sheet, int row, int col);

}  // namespace EditorCellRules
