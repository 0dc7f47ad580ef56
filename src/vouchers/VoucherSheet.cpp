/*
 * Lays out, fills and edits the voucher grid held in a GridModel. No state is kept here: the row
 * count alone defines the layout, since the last row holds the totals and the rows before it are
 * lines. Prepare has to run first, because the other routines address its columns by number.
 * Routines that insert or remove rows then hide the last row again, and those that write amounts
 * recompute the totals from the lines. Typing over an account and taking one from a template both
 * pass through RetypeLineAccount, which decides which details of the old account go.
 */
#include "vouchers/VoucherSheet.h"

#include <algorithm>
#include <tuple>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "widgets/KeyFilters.h"
#include "data/Amount.h"
#include "report/GridModel.h"
#include "vouchers/BillText.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ModBillType.h"

namespace VoucherSheet {
namespace {

constexpr Grid::Rgb kRed = Grid::MakeRgb(255, 0, 0);
constexpr Grid::Rgb kBlue = Grid::MakeRgb(0, 0, 255);
const QString kButtonCaption = QStringLiteral("...");

// The amount cells take what a voucher can carry: two decimals, separators, and the range the
// store and the rules accept.
Grid::NumberFormat AmountFormat() {
  // The bounds are not symmetric: ten whole digits below zero, eleven above.
  Grid::NumberFormat format;
  format.decimals = 2;
  format.min = -9999999999.99;
  format.max = 99999999999.99;
  format.thousands = true;
  return format;
}

// With three rows, only 1 and 2 pass. On a grid without rows TotalsRow is 0, so no row passes and
// the editing routines return early.
bool IsLineRow(const GridModel& sheet, int row) { return row >= 1 && row < TotalsRow(sheet); }

// The button of column 6 is drawn from its caption, which inserted rows do not inherit.
void LabelButtons(GridModel& sheet) {
  for (int row = 1; row < TotalsRow(sheet); ++row) {
    // Only a caption that differs is written, so calling this after each change leaves the other
    // rows untouched.
    if (sheet.RawText(row, kDetailButton) != kButtonCaption) sheet.SetText(row, kDetailButton, kButtonCaption);
  }
  if (sheet.RowCount() > 0) sheet.SetText(TotalsRow(sheet), kDetailButton, QString());
}

// The totals row keeps its place as the last row: hidden, locked, never a line.
void MarkTotalsRow(GridModel& sheet) {
  const int totals = TotalsRow(sheet);
  if (totals < 1) return;
  // Lines are shown again before the last row is hidden, so that after rows have moved exactly one
  // row is hidden.
  for (int row = 1; row < totals; ++row) {
    if (sheet.IsRowHidden(row)) sheet.SetRowHidden(row, false);
  }
  sheet.SetRowHidden(totals, true);
}

// The default skipRow of 0 matches no row, as lines start at 1. Rounding once after the sum
// removes the binary residue: 0.1 + 0.2 adds up to 0.30000000000000004 and comes back as 0.3.
double SideTotal(const GridModel& sheet, int col, int skipRow = 0) {
  double sum = 0;
  for (int row = 1; row < TotalsRow(sheet); ++row) {
    if (row != skipRow) sum += sheet.Value(row, col);
  }
  return Amount::Round(sum, 2);
}

// Brings the grid to `lines` line rows plus the totals row, adding or removing rows before it.
void ResizeLines(GridModel& sheet, int lines) {
  // The totals row must exist first: LineRows is 0 both for no rows and for a totals row alone,
  // and each insertion has to land before that row.
  if (sheet.RowCount() < 1) sheet.SetRowCount(1);
  while (LineRows(sheet) < lines) sheet.InsertRows(TotalsRow(sheet));
  // Surplus lines go from the bottom. With five lines and two wanted, three rows are deleted from
  // row 3 on, and the totals row moves up from 6 to 3.
  if (LineRows(sheet) > lines) sheet.DeleteRows(lines + 1, LineRows(sheet) - lines);
  MarkTotalsRow(sheet);
}

// Empties columns 1 to 5 and 7 to 21 of the lines. Column 6 is left out so that the button
// captions stay, and the totals row lies outside both blocks.
void ClearLines(GridModel& sheet) {
  if (LineRows(sheet) < 1) return;
  sheet.ClearText(Grid::CellRange::Block(1, kExplanation, LineRows(sheet), kCredit));
  sheet.ClearText(Grid::CellRange::Block(1, kDetailId, LineRows(sheet), kColumnCount));
}

// A zero leaves the cell as it is, so that it shows blank instead of 0.00. The row must therefore
// be emptied beforehand, or an old amount would remain.
void SetNonZero(GridModel& sheet, int row, int col, double value) {
  if (value != 0) sheet.SetNumber(row, col, value);
}

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Keeps the number cells and the button captions out of HasGridText, which would otherwise find
// text in the totals row's sums.
bool IsTextKind(Grid::CellType type) { return type == Grid::CellType::Edit || type == Grid::CellType::StaticText; }

}  // namespace

void Prepare(GridModel& sheet) {
  // Redraw is switched on again only if it was on at entry, so a caller that has suspended it
  // around a larger change keeps it suspended. Clear and ShowBill do the same.
  const bool redraw = sheet.Redraw();
  if (redraw) sheet.SetRedraw(false);
  sheet.SetColumnCount(kColumnCount);
  sheet.SetRowCount(0);

  sheet.SetColumnHeaderRows(2);
  // The texts are positional and must follow the order of the Column values; the empty ones stand
  // for columns 3, 6, 20 and 21.
  sheet.SetHeaderTexts(1, {QStringLiteral("摘要"), QStringLiteral("会计科目"), QString(), QStringLiteral("借方金额"),
                           QStringLiteral("贷方金额"), QString(), QStringLiteral("DetailID"),
                           QStringLiteral("CurrencyDebit"), QStringLiteral("CurrencyCredit"), QStringLiteral("Rate"),
                           QStringLiteral("QuantityDebit"), QStringLiteral("QuantityCredit"),
                           QStringLiteral("UnitPrice"), QStringLiteral("DepartmentID"), QStringLiteral("ClerkID"),
                           QStringLiteral("ProjectID"), QStringLiteral("customerid"), QStringLiteral("bankbillcode"),
                           QStringLiteral("checkno"), QString(), QString()});
  sheet.SetHeaderText(2, kAccountCode, QStringLiteral("代码"));
  sheet.SetHeaderText(2, kAccountName, QStringLiteral("名称"));
  // The caption of column 2 stretches over columns 2 and 3 in the first header row, with their own
  // captions in the second. The remaining visible columns run through both rows.
  sheet.AddHeaderSpan(1, kAccountCode, 1, 2);
  for (const int col : {int(kExplanation), int(kDebit), int(kCredit), int(kDetailButton)}) {
    sheet.AddHeaderSpan(1, col, 2, 1);
  }

  sheet.SetMaxLength(Grid::CellRange::Column(kExplanation), kExplanationMaxLength);
  sheet.SetMaxLength(Grid::CellRange::Column(kAccountCode), kAccountCodeMaxLength);
  sheet.SetCellType(Grid::CellRange::Column(kAccountName), Grid::CellType::StaticText);
  sheet.SetLocked(Grid::CellRange::Column(kAccountName), true);
  sheet.SetNumberCells(Grid::CellRange::Columns(kDebit, kCredit), AmountFormat());
  sheet.SetCellType(Grid::CellRange::Column(kDetailButton), Grid::CellType::Button);
  for (int col = kDetailId; col <= kColumnCount; ++col) sheet.SetColumnHidden(col, true);

  sheet.SetRowCount(3);
  MarkTotalsRow(sheet);
  LabelButtons(sheet);
  UpdateTotals(sheet);
  if (redraw) sheet.SetRedraw(true);
}

int TotalsRow(const GridModel& sheet) { return sheet.RowCount(); }

int LineRows(const GridModel& sheet) { return sheet.RowCount() > 0 ? sheet.RowCount() - 1 : 0; }

void InsertLine(GridModel& sheet, int row) {
  // With three rows, 0 becomes 1 and 9 becomes 3, which inserts just before the totals row. The
  // inner max keeps the upper bound from falling below 1 on a grid without rows, where std::clamp
  // would be undefined.
  const int at = std::clamp(row, 1, std::max(1, TotalsRow(sheet)));
  sheet.InsertRows(at);
  MarkTotalsRow(sheet);
  LabelButtons(sheet);
  UpdateTotals(sheet);
}

// No minimum is kept: deleting the only line leaves the totals row alone. The remaining lines keep
// their captions, so the buttons need no relabelling.
bool DeleteLine(GridModel& sheet, int row) {
  if (!IsLineRow(sheet, row)) return false;
  sheet.DeleteRows(row);
  MarkTotalsRow(sheet);
  UpdateTotals(sheet);
  return true;
}

void UpdateTotals(GridModel& sheet) {
  const int totals = TotalsRow(sheet);
  if (totals < 1) return;
  sheet.SetNumber(totals, kDebit, SideTotal(sheet, kDebit));
  sheet.SetNumber(totals, kCredit, SideTotal(sheet, kCredit));
}

// Read from the lines, not the totals row, so that a cell typed since the last refresh counts.
double DebitTotal(const GridModel& sheet) { return SideTotal(sheet, kDebit); }
double CreditTotal(const GridModel& sheet) { return SideTotal(sheet, kCredit); }

void Clear(GridModel& sheet) {
  const bool redraw = sheet.Redraw();
  if (redraw) sheet.SetRedraw(false);
  // Emptied before the resize, because the rows that survive it keep their content. Column formats
  // and headers set by Prepare are left alone.
  ClearLines(sheet);
  ResizeLines(sheet, 2);
  sheet.ClearForeColor(Grid::CellRange::All());
  LabelButtons(sheet);
  UpdateTotals(sheet);
  if (redraw) sheet.SetRedraw(true);
}

// Fills the header and then the lines in the voucher's own order. Old content is cleared before
// the rows are resized, because zero amounts are skipped below and would otherwise leave the
// previous voucher's figures standing.
std::optional<double> ShowBill(GridModel& sheet, Header& header, const ClsBillMaster& bill) {
  header.masterId = QString::number(bill.MasterId);
  header.typeName = ModBillType::GetBillTypeName(bill.BillType);
  header.no = QString::number(bill.no);
  header.attachment = QString::number(bill.Attachment);
  header.enterDate = bill.EnterDate;
  header.enter = bill.Enter;
  header.cashier = bill.Cashier;
  header.checked = bill.Checked;
  header.post = bill.Post;

  const bool redraw = sheet.Redraw();
  if (redraw) sheet.SetRedraw(false);
  ClearLines(sheet);
  const auto& lines = bill.BillDetail();
  // A voucher without lines leaves just the totals row, not the two empty lines that Clear gives.
  ResizeLines(sheet, int(lines.size()));

  std::optional<double> assetValue;
  int row = 0;
  for (const ClsBillMaster::Line& line : lines) {
    ++row;
    const QString code = line->AccountCode();
    // The name cell joins the account's full name, the assistant text looked up by DetailID and,
    // when there is one, "---" with the business number. The number is also kept by itself in
    // column 21.
    QString name = ModAccount::GetAccountFullName(code) + ModBill::GetDetailAssistantText(line->DetailID());
    const QString businessNo = line->MasterNewNo().IsNull() ? QString() : line->MasterNewNo().ToString();
    if (!businessNo.isEmpty()) name += QStringLiteral("---") + businessNo;

    sheet.SetText(row, kExplanation, line->Explanation());
    sheet.SetText(row, kAccountCode, code);
    sheet.SetText(row, kAccountName, name);
    SetNonZero(sheet, row, kDebit, line->DebitAmount());
    SetNonZero(sheet, row, kCredit, line->CreditAmount());
    sheet.SetText(row, kDetailId, QString::number(line->DetailID()));
    SetNonZero(sheet, row, kCurrencyDebit, line->CurrencyDebit());
    SetNonZero(sheet, row, kCurrencyCredit, line->CurrencyCredit());
    SetNonZero(sheet, row, kRate, line->Rate());
    SetNonZero(sheet, row, kQuantityDebit, line->QuantityDebit());
    SetNonZero(sheet, row, kQuantityCredit, line->QuantityCredit());
    SetNonZero(sheet, row, kUnitPrice, line->UnitPrice());
    sheet.SetText(row, kDepartmentId, line->DepartmentID());
    sheet.SetText(row, kClerkId, line->ClerkID());
    sheet.SetText(row, kProjectId, line->ProjectID());
    sheet.SetText(row, kCustomerId, line->CustomerID());
    sheet.SetText(row, kBankBillCode, line->BankBillCode());
    sheet.SetText(row, kCheckNo, line->CheckNo());
    sheet.SetText(row, kBusinessNo, businessNo);

    if (code.startsWith(QLatin1String("1501"))) {
      // Only amounts above 1e-7 count, and each match replaces the one before, so the last such
      // line decides. The credit is tested second and would replace a debit on the same line.
      if (line->DebitAmount() > 1e-7) assetValue = line->DebitAmount();
      if (line->CreditAmount() > 1e-7) assetValue = line->CreditAmount();
    }
  }

  // Colours are cleared first, or a voucher with another RedBlue value would keep the red or blue
  // of the one shown before it.
  sheet.ClearForeColor(Grid::CellRange::All());
  if (bill.RedBlue == 1) sheet.SetForeColor(Grid::CellRange::All(), kRed);
  if (bill.RedBlue == 2) sheet.SetForeColor(Grid::CellRange::All(), kBlue);
  LabelButtons(sheet);
  UpdateTotals(sheet);
  if (redraw) sheet.SetRedraw(true);
  return assetValue;
}

// Hidden details and the totals row do not count, so a line that holds only those is still without
// input.
bool HasInput(const GridModel& sheet) {
  for (int row = 1; row < TotalsRow(sheet); ++row) {
    for (int col = kExplanation; col <= kCredit; ++col) {
      if (!IsBlank(sheet.Text(row, col))) return true;
    }
  }
  return false;
}

// Wider than HasInput: hidden columns and the totals row are searched too, but only cells of a
// text kind count, so amounts alone give false.
bool HasGridText(const GridModel& sheet) {
  for (int row = 1; row <= sheet.RowCount(); ++row) {
    for (int col = 1; col <= sheet.ColumnCount(); ++col) {
      if (IsTextKind(sheet.CellTypeOf(row, col)) && !IsBlank(sheet.RawText(row, col))) return true;
    }
  }
  return false;
}

void CleanExplanations(GridModel& sheet) {
  for (int row = 1; row < TotalsRow(sheet); ++row) {
    const QString text = sheet.RawText(row, kExplanation);
    const QString clean = ModCommon::WithoutSpecialChars(text);
    if (clean != text) sheet.SetText(row, kExplanation, clean);
  }
}

bool CopyExplanationAbove(GridModel& sheet, int row, int col) {
  // Row 2 is the first with a line above it. The texts are not trimmed, so an explanation made of
  // spaces counts as filled in both rows, unlike in HasInput.
  if (col != kExplanation || row < 2 || !IsLineRow(sheet, row)) return false;
  if (!sheet.RawText(row, kExplanation).isEmpty()) return false;
  const QString above = sheet.RawText(row - 1, kExplanation);
  if (above.isEmpty()) return false;
  sheet.SetText(row, kExplanation, above);
  return true;
}

bool FillBalance(GridModel& sheet, int row, int col) {
  if (!IsLineRow(sheet, row) || (col != kDebit && col != kCredit)) return false;
  if (!Amount::IsZero(sheet.Value(row, col))) return false;
  // The other totals without this row: what it must carry for the voucher to balance, whatever
  // its other cell held before it is emptied.
  const int other = col == kDebit ? kCredit : kDebit;
  const double missing = Amount::Round(SideTotal(sheet, other, row) - SideTotal(sheet, col, row), 2);
  if (missing <= 0) return false;
  sheet.SetNumber(row, col, missing);
  sheet.SetText(row, other, QString());
  UpdateTotals(sheet);
  return true;
}

QString StepAttachment(const QString& text, int delta) {
  const QString trimmed = text.trimmed();
  // Text that is not a whole number reads as 0, so it steps up to 1 and is left as typed when
  // stepping down. 998 still becomes 999, while 999 and above come back unchanged.
  const int value = trimmed.toInt();
  if (delta > 0) {
    if (trimmed.isEmpty()) return QStringLiteral("1");
    return value <= 998 ? QString::number(value + 1) : text;
  }
  return !trimmed.isEmpty() && value > 0 ? QString::number(value - 1) : text;
}

void PrefillAssetLine(GridModel& sheet, bool acquisition, const QString& cardName, const QString& accountCode,
                      double value) {
  if (!IsLineRow(sheet, 1)) return;
  sheet.SetText(1, kExplanation,
                (acquisition ? QStringLiteral("新增固定资产： ") : QStringLiteral("清理固定资产： ")) + cardName);
  sheet.SetText(1, kAccountCode, accountCode);
  sheet.SetText(1, kAccountName, ModAccount::GetAccountFullName(accountCode));
  sheet.SetNumber(1, acquisition ? kDebit : kCredit, value);
  UpdateTotals(sheet);
}

void SetLineAccount(GridModel& sheet, int row, const QString& code, bool rebuildLine) {
  if (!IsLineRow(sheet, row)) return;
  if (rebuildLine) {
    // The held code is read before anything overwrites the cell. RetypeLineAccount calls back with
    // rebuildLine false, so the two functions do not recurse further.
    RetypeLineAccount(sheet, row, sheet.Text(row, kAccountCode), code);
    return;
  }
  sheet.SetText(row, kAccountCode, code);
  sheet.SetText(row, kAccountName, ModAccount::GetAccountFullName(code));
  sheet.SetText(row, kCurrencyCredit, QString());
  sheet.SetText(row, kQuantityCredit, QString());
  sheet.SetText(row, kRate, QString());
  UpdateTotals(sheet);
}

bool RetypeLineAccount(GridModel& sheet, int row, const QString& heldBefore, const QString& code) {
  if (!IsLineRow(sheet, row)) return false;
  const QString before = heldBefore.trimmed();
  // Both codes are compared trimmed, so " 1001" and "1001" are the same account. A line that held
  // none is not a change, and the result is then false even with an amount present.
  const bool changed = !before.isEmpty() && before != code.trimmed();
  if (before.isEmpty()) {
    // A line without an account has no details of its own: any are what an emptied account left.
    sheet.ClearText(Grid::CellRange::Block(row, kCurrencyDebit, row, kColumnCount));
  } else if (changed) {
    // The amounts are the user's own figures and stay; what the line-detail dialog kept for the
    // old account (its items, business number, foreign amount, quantity) does not.
    sheet.ClearText(Grid::CellRange::Block(row, kDetailId, row, kColumnCount));
  }
  // Runs whether or not the account changed, so the foreign credit, credit quantity and rate are
  // emptied even for an unchanged code.
  SetLineAccount(sheet, row, code, false);
  return changed && (!Amount::IsZero(sheet.Value(row, kDebit)) || !Amount::IsZero(sheet.Value(row, kCredit)));
}

void ApplyTemplate(GridModel& sheet, int row, int col, const Template& pick) {
  if (!IsLineRow(sheet, row)) return;
  // The text is written even when the template has no account lines.
  sheet.SetText(row, col, pick.content);
  for (size_t i = 0; i < pick.lines.size(); ++i) {
    const int line = row + int(i);
    if (i > 0) {
      // Each further line pushes the existing ones down. Three template lines applied at row 2
      // fill rows 2, 3 and 4, and what was row 3 ends up as row 5.
      InsertLine(sheet, line);
      sheet.SetText(line, col, pick.content);
    }
    const TemplateLine& account = pick.lines[i];
    // The first line lands on a line that may hold an account of its own: the details its dialog
    // kept for that account go with it, as when an account is typed over.
    if (ModAccount::GetAccount(account.accountCode)) SetLineAccount(sheet, line, account.accountCode, true);
    // A template's amount takes its side and empties the other, as typing it would: a line never
    // holds a debit and a credit.
    for (const auto& [side, other, value] : {std::tuple(kDebit, kCredit, account.debit),
                                             std::tuple(kCredit, kDebit, account.credit)}) {
      // The debit is handled before the credit, so if a template line had both, the credit would
      // stay and the debit would be emptied.
      if (Amount::IsZero(value)) continue;
      sheet.SetNumber(line, side, value);
      sheet.SetText(line, other, QString());
    }
  }
  MarkTotalsRow(sheet);
  UpdateTotals(sheet);
}

}  // namespace VoucherSheet
