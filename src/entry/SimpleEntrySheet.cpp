/*
 * Copies a form's two line records into a grid with the voucher sheet's columns and back. EachText
 * and EachFigure hold the one list that pairs columns with fields, and WriteSheet and ReadSheet
 * run through it with opposite visitors, so a field added there travels both ways.
 */
#include "entry/SimpleEntrySheet.h"

#include "widgets/NumberBox.h"
#include "data/Amount.h"
#include "report/GridModel.h"
#include "vouchers/VoucherSheet.h"

namespace SimpleEntry {

namespace {

namespace Col = VoucherSheet;

// Zero becomes an empty cell. Fifteen significant digits hide binary noise, so 0.1 + 0.2 is
// written as "0.3".
QString Figure(double value) { return Amount::IsZero(value) ? QString() : QString::number(value, 'g', 15); }
// A cell that yields no number counts as 0.
double FigureOf(const QString& text) { return ModCommon::BoxValue(text).value_or(0.0); }

// Every text cell of a record with its column, for both directions.
template <typename Record, typename Visit>
void EachText(Record& record, Visit visit) {
  visit(Col::kExplanation, record.explanation);
  visit(Col::kAccountCode, record.accountCode);
  visit(Col::kAccountName, record.detailText);
  visit(Col::kDebit, record.debit);
  visit(Col::kCredit, record.credit);
  visit(Col::kDepartmentId, record.departmentId);
  visit(Col::kClerkId, record.clerkId);
  visit(Col::kProjectId, record.projectId);
  visit(Col::kCustomerId, record.customerId);
  visit(Col::kBankBillCode, record.bankBillCode);
  visit(Col::kCheckNo, record.checkNo);
  visit(Col::kBusinessNo, record.businessNo);
}

// Record is deduced as const when writing the sheet and as plain when reading it, so the same list
// hands out either values to copy or fields to fill.
template <typename Record, typename Visit>
void EachFigure(Record& record, Visit visit) {
  visit(Col::kCurrencyDebit, record.currencyDebit);
  visit(Col::kCurrencyCredit, record.currencyCredit);
  visit(Col::kRate, record.rate);
  visit(Col::kQuantityDebit, record.quantityDebit);
  visit(Col::kQuantityCredit, record.quantityCredit);
  visit(Col::kUnitPrice, record.unitPrice);
}

}  // namespace

void WriteSheet(const Form& form, GridModel& sheet) {
  sheet.SetRowCount(0);
  sheet.SetColumnCount(VoucherSheet::kColumnCount);
  sheet.SetRowCount(2);
  // Rows count from 1 and form.lines from 0, so row 1 is the debit line and row 2 the credit line.
  for (int row = 1; row <= 2; ++row) {
    const LineRecord& record = form.lines[size_t(row - 1)];
    EachText(record, [&](int col, const QString& text) { sheet.SetText(row, col, text); });
    EachFigure(record, [&](int col, double value) { sheet.SetText(row, col, Figure(value)); });
  }
}

void ReadSheet(const GridModel& sheet, Form& form) {
  // A sheet with fewer than two rows leaves the records without a row unchanged.
  for (int row = 1; row <= 2 && row <= sheet.RowCount(); ++row) {
    LineRecord& record = form.lines[size_t(row - 1)];
    EachText(record, [&](int col, QString& text) { text = sheet.Text(row, col); });
    EachFigure(record, [&](int col, double& value) { value = FigureOf(sheet.Text(row, col)); });
  }
}

}  // namespace SimpleEntry
