/*
 * Turns the voucher query's records into the list's grid and reads vouchers back out of it. SetUp
 * puts styles on whole columns; Fill hands the records to a shared ListRows and registers a
 * callback, so a row's cells are written only when the grid asks for that row. After that the grid
 * is the sole source: TickedVouchers and FillExport work from its cells, hidden columns included,
 * and never from the records. What the writer puts in a cell, and which cell type it gives it, is
 * therefore what those two functions depend on.
 */
#include "vouchers/BillResultGrid.h"

#include <map>
#include <memory>

#include "data/Amount.h"
#include "report/GridModel.h"
#include "vouchers/ModBillType.h"

namespace BillResultGrid {
namespace {

using Grid::CellRange;

const Grid::BorderLine kSolid{Grid::LineStyle::Solid, Grid::MakeRgb(0, 0, 0)};

// A voucher may total up to 999,999,999,999.99; the list shows it whole.
constexpr double kLargest = 999999999999.99;

// The range is symmetric because a reversing voucher carries negated amounts, so
// -999,999,999,999.99 must fit as well as its positive twin.
Grid::NumberFormat Decimals(int decimals, bool thousands = true) {
  Grid::NumberFormat format;
  format.decimals = decimals;
  format.min = -kLargest;
  format.max = kLargest;
  format.thousands = thousands;
  return format;
}

// Amount over foreign amount or quantity, to 4 places; the credit side wins when both apply.
std::optional<double> Quotient(double debit, double debitBase, double credit, double creditBase) {
  // Stays empty unless one side has both an amount and a base, which also keeps a zero base out of
  // the division. A debit of 1000 over a quantity of 3 gives 333.3333; a line with no foreign
  // amount gives nothing, and its cell is left unwritten.
  std::optional<double> value;
  if (!Amount::IsZero(debit) && !Amount::IsZero(debitBase)) value = Amount::Round(debit / debitBase, 4);
  if (!Amount::IsZero(credit) && !Amount::IsZero(creditBase)) value = Amount::Round(credit / creditBase, 4);
  return value;
}

// The query's rows behind a list whose grid rows are written as they are first shown or read:
// grid row r is record r - 1.
class ListRows {
 public:
  // The types are named once, so that a row written later shows the names as they were when the
  // list was filled.
  explicit ListRows(BillListRows rows) : rows_(std::move(rows)) {
    // One name lookup per distinct type, however many vouchers share it. Every voucher's type is
    // entered here, which is why the later at() in WriteVoucherHead cannot miss.
    for (int at = 0; at < rows_.VoucherCount(); ++at) {
      const BillListRows::Voucher& voucher = rows_.VoucherAt(at);
      if (!typeNames_.contains(voucher.billType))
        typeNames_.emplace(voucher.billType, ModBillType::GetBillTypeName(rows_.Text(voucher.billType)));
    }
  }

  int Count() const { return rows_.RecordCount(); }
  int Vouchers() const { return rows_.VoucherCount(); }

  // Touches no grid row but its own, so rows can be written in any order. Whether the row closes a
  // voucher is decided from the next record, not from the next grid row, which may not have been
  // written yet. The last record of the list gets no closing line.
  void Write(GridModel& grid, int row) const {
    const int record = row - 1;
    const BillListRows::Line& line = rows_.LineAt(record);
    const BillListRows::Voucher& voucher = rows_.VoucherOf(line);
    if (rows_.StartsVoucher(record)) WriteVoucherHead(grid, row, voucher);
    WriteLine(grid, row, line, voucher);
    // A line under a voucher's last row where another voucher follows.
    if (record + 1 < Count() && rows_.StartsVoucher(record + 1))
      grid.SetBorder(CellRange::Block(row, 1, row, kColumnCount), Grid::Edge::Bottom, kSolid);
    // Red is the value 1 that BuildReversal stores in a reversing voucher; a value other than 1 or
    // 2 keeps the grid's default text colour.
    if (voucher.redBlue == 1) grid.SetForeColor(CellRange::Row(row), kRed);
    if (voucher.redBlue == 2) grid.SetForeColor(CellRange::Row(row), kBlue);
    // Comes after the cell writes, so that it judges the row's final numbers.
    grid.BlankZeroNumberCells(CellRange::Row(row));
  }

 private:
  void WriteVoucherHead(GridModel& grid, int row, const BillListRows::Voucher& voucher) const {
    // Only a voucher's first row gets a cell of type Check. TickedVouchers recognises first rows
    // by that type, so giving it to other rows would list a voucher more than once. The box starts
    // ticked: a voucher counts as chosen until it is unticked.
    grid.SetCellType(CellRange::Cell(row, kColCheck), Grid::CellType::Check);
    grid.SetChecked(row, kColCheck, true);
    grid.SetBackColor(CellRange::Block(row, kColCheck, row, kColNo), kFirstRowBack);
    grid.SetText(row, kColType, typeNames_.at(voucher.billType));
    grid.SetText(row, kColNo, rows_.Text(voucher.no));
  }

  void WriteLine(GridModel& grid, int row, const BillListRows::Line& line,
                 const BillListRows::Voucher& voucher) const {
    const BillListRows::Account& account = rows_.AccountOf(line);
    const BillListRows::Foreign& foreign = rows_.ForeignOf(line);
    auto text = [&](int col, BillListRows::TextId id) { grid.SetText(row, col, rows_.Text(id)); };
    // A zero is skipped rather than written, so the cell stays as the column style left it.
    auto amount = [&](int col, double value) {
      if (!Amount::IsZero(value)) grid.SetNumber(row, col, value);
    };
    text(kColAccountName, account.name);
    amount(kColAttachment, voucher.attachment);
    text(kColEnter, voucher.enter);
    text(kColDate, voucher.enterDate);
    text(kColChecked, voucher.checked);
    text(kColPost, voucher.post);
    grid.SetText(row, kColState, StateText(voucher.status));
    text(kColExplanation, line.explanation);
    text(kColAccountCode, account.code);

    amount(kColDebit, line.debit);
    amount(kColCredit, line.credit);
    // Goes on every line of the voucher, unlike type and number, so any row can be traced to its
    // voucher.
    text(kColMasterId, voucher.idText);
    amount(kColCurrencyDebit, foreign.currencyDebit);
    amount(kColCurrencyCredit, foreign.currencyCredit);
    amount(kColQuantityDebit, foreign.quantityDebit);
    amount(kColQuantityCredit, foreign.quantityCredit);
    // The rate is worked out from the line's amounts: a debit of 689.50 over a foreign debit of
    // 100 gives 6.895, shown as 6.8950.
    if (const auto rate = Quotient(line.debit, foreign.currencyDebit, line.credit, foreign.currencyCredit))
      grid.SetNumber(row, kColRate, *rate);
    // Rounded to 4 places although the column shows 2: 10 over a quantity of 3 is held as 3.3333
    // and shown as 3.33.
    if (const auto price = Quotient(line.debit, foreign.quantityDebit, line.credit, foreign.quantityCredit))
      grid.SetNumber(row, kColUnitPrice, *price);
    text(kColDepartment, line.department);
    text(kColClerk, line.clerk);
    text(kColProject, line.project);
    text(kColCustomer, line.customer);
  }

  // Constant for the life of the list, so a row written late comes from the same records as one
  // written at once.
  const BillListRows rows_;
  std::map<BillListRows::TextId, QString> typeNames_;
};

}  // namespace

// The order must follow the kCol constants: FillExport takes a column's caption at index column -
// 1, so kColType (2) reads entry 1.
const QStringList& HeaderTexts() {
  static const QStringList texts{
      QStringLiteral("选择"),     QStringLiteral("凭证类型"),   QStringLiteral("凭证号"),   QStringLiteral("制表日期"),
      QStringLiteral("摘要"),     QStringLiteral("科目编号"),   QStringLiteral("科目名称"), QStringLiteral("借方金额"),
      QStringLiteral("贷方金额"), QStringLiteral("外币借方金额"), QStringLiteral("外币贷方金额"), QStringLiteral("汇率"),
      QStringLiteral("数量借方"), QStringLiteral("数量贷方"),   QStringLiteral("单价"),     QStringLiteral("部门编号"),
      QStringLiteral("人员编号"), QStringLiteral("项目编号"),   QStringLiteral("往来编号"), QStringLiteral("附单据"),
      QStringLiteral("说明"),     QStringLiteral("制表"),       QStringLiteral("核准"),     QStringLiteral("核准日期"),
      QStringLiteral("复核"),     QStringLiteral("复核日期"),   QStringLiteral("记账"),     QStringLiteral("记账日期"),
      QStringLiteral("出纳"),     QStringLiteral("出纳日期"),   QStringLiteral("状态"),     QStringLiteral("记账凭证顺序号")};
  return texts;
}

// Hidden does not mean unused: TickedVouchers reads the tick box, the reviewer and the voucher id
// from columns listed here, so they must stay filled.
const std::vector<int>& HiddenColumns() {
  static const std::vector<int> columns{kColCheck,       kColRemark,      kColApproved, kColApprovedDate, kColChecked,
                                        kColCheckedDate, kColPostDate,    kColCashier,  kColCashDate,     kColMasterId};
  return columns;
}

void SetUp(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumnCount);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, HeaderTexts());
  static const double widths[kColumnCount] = {4.12, 7.00,  8.87, 8.75, 12.87, 8.37, 16.87, 11.12, 11.12, 10.75, 10.75,
                                              9.00, 11.37, 11.25, 9.00, 9.00,  8.87, 9.12,  8.37,  8.00,  7.75,  9.00,
                                              9.00, 9.00,  9.00, 9.00, 9.00,  9.00, 9.00,  9.00,  9.00,  14.37};
  // Columns count from 1 and the array from 0. This pass has to run before the wider settings
  // below, or it would overwrite them.
  for (int col = 1; col <= kColumnCount; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  // A whole date and the largest amount a voucher may hold (999,999,999,999.99) need more room
  // than the list's usual widths give.
  grid.SetColumnWidth(kColDate, 10.5);
  for (int col : {kColDebit, kColCredit}) grid.SetColumnWidth(col, 17.0);
  for (int col : {kColCurrencyDebit, kColCurrencyCredit}) grid.SetColumnWidth(col, 14.0);

  // Styles on whole columns: every row added later takes them, so the fill styles per cell only
  // what differs from row to row.
  for (int col : {kColDebit, kColCredit, kColCurrencyDebit, kColCurrencyCredit, kColQuantityDebit, kColQuantityCredit,
                  kColUnitPrice})
    grid.SetNumberCells(CellRange::Column(col), Decimals(2));
  grid.SetNumberCells(CellRange::Column(kColRate), Decimals(4));
  grid.SetNumberCells(CellRange::Column(kColAttachment), Decimals(0, false));
  for (int col : {kColCheck, kColType, kColDate, kColPostDate})
    grid.SetAlignment(CellRange::Column(col), Grid::HAlign::Center);
  grid.SetAlignment(CellRange::Column(kColNo), Grid::HAlign::Right);
  grid.SetBorder(CellRange::Column(kColNo), Grid::Edge::Right, kSolid);
  grid.SetLocked(CellRange::All(), true);
  // Every column is shown first, so that one hidden earlier on the same grid does not stay hidden
  // once it leaves the list.
  for (int col = 1; col <= kColumnCount; ++col) grid.SetColumnHidden(col, false);
  for (int col : HiddenColumns()) grid.SetColumnHidden(col, true);
}

int Fill(GridModel& grid, BillListRows rows) {
  // The column count alone tells whether the grid has been laid out. With 32 columns the existing
  // layout is kept, so refilling does not reset it.
  if (grid.ColumnCount() != kColumnCount) {
    grid.SetRowCount(0);
    SetUp(grid);
  }
  // The callback holds its own share of the list, which keeps the records alive after Fill
  // returns, for as long as the grid keeps the callback.
  auto list = std::make_shared<const ListRows>(std::move(rows));
  grid.SetRedraw(false);
  grid.SetRowsOnDemand(list->Count(), [list](GridModel& into, int row) { list->Write(into, row); });
  grid.SetRedraw(true);
  // Vouchers, not rows: three vouchers of two lines each fill six rows and return 3.
  return list->Vouchers();
}

QString CountText(int vouchers) { return QStringLiteral("凭证张数：") + QString::number(vouchers); }

// TickedVouchers turns these texts back into numbers by comparison, so the three must stay
// different from each other.
QString StateText(int status) {
  switch (status) {
    case 0: return QStringLiteral("初始");
    case 1: return QStringLiteral("已审核");
    case 2: return QStringLiteral("已记账");
    default: return {};
  }
}

QString ListedVoucher::Name() const {
  return date.left(7) + QStringLiteral("期间的") + typeName + QLatin1Char('-') + QString::number(no);
}

// Walks all rows, which makes the grid write those not yet shown; on a long list this is where the
// deferred work gets done.
std::vector<ListedVoucher> TickedVouchers(const GridModel& grid) {
  std::vector<ListedVoucher> vouchers;
  for (int row = 1; row <= grid.RowCount(); ++row) {
    // The cell type is tested first, so a voucher's further rows drop out before their tick state
    // is asked for.
    if (grid.CellTypeOf(row, kColCheck) != Grid::CellType::Check || !grid.IsChecked(row, kColCheck)) continue;
    const QString id = grid.RawText(row, kColMasterId).trimmed();
    if (id.isEmpty()) continue;
    ListedVoucher voucher;
    voucher.row = row;
    // A text that is not a number becomes 0 here, as does the voucher number below; only an empty
    // id skips the row.
    voucher.masterId = id.toInt();
    voucher.typeName = grid.RawText(row, kColType);
    voucher.no = grid.RawText(row, kColNo).trimmed().toInt();
    voucher.date = grid.RawText(row, kColDate);
    const QString state = grid.RawText(row, kColState);
    // The reverse of StateText. A text matching none of the three leaves status at its initial -1.
    for (int status = 0; status <= 2; ++status) {
      if (state == StateText(status)) voucher.status = status;
    }
    voucher.checked = grid.RawText(row, kColChecked);
    vouchers.push_back(voucher);
  }
  return vouchers;
}

// A single string holds all 22 captions, in the same order as the source columns in FillExport; a
// change to one needs the same change in the other.
const QStringList& ExportHeader() {
  static const QStringList header{QStringLiteral(
      "1:凭证类型,1:凭证号,1:制表日期,1:摘要,1:科目编号,1:科目名称,1:借方金额,1:贷方金额,1:外币借方金额,"
      "1:外币贷方金额,1:汇率,1:数量借方,1:数量贷方,1:单价,1:部门编号,1:人员编号,1:项目编号,1:往来编号,1:附单据,"
      "1:制表,1:记账,1:状态")};
  return header;
}

void FillExport(const GridModel& list, GridModel& out) {
  out.SetRedraw(false);
  out.SetRowCount(0);
  out.SetColumnCount(kExportColumnCount);
  // Maps each export position to its list column: positions 0 to 18 are list columns 2 to 20, then
  // 19, 20 and 21 are columns 22, 27 and 31. The count must equal kExportColumnCount, since the
  // loops index by it.
  std::vector<int> sources;
  for (int col = kColType; col <= kColAttachment; ++col) sources.push_back(col);
  sources.insert(sources.end(), {kColEnter, kColPost, kColState});
  for (int k = 0; k < kExportColumnCount; ++k) {
    const int source = sources[size_t(k)];
    out.SetHeaderText(1, k + 1, HeaderTexts().at(source - 1));
  }
  // Amount columns go out as numbers (what the list blanked stays empty); the rest as shown.
  for (int k = 0; k < kExportColumnCount; ++k) {
    const int source = sources[size_t(k)];
    // Relies on the columns from debit to unit price being consecutive (8 to 15). The formats are
    // set before the rows are added, so that new rows take them and the cell type test below can
    // see them.
    if (source >= kColDebit && source <= kColUnitPrice)
      out.SetNumberCells(CellRange::Column(k + 1), Decimals(source == kColRate ? 4 : 2));
    if (source == kColAttachment) out.SetNumberCells(CellRange::Column(k + 1), Decimals(0, false));
  }
  out.SetRowCount(list.RowCount());
  for (int row = 1; row <= list.RowCount(); ++row) {
    for (int k = 0; k < kExportColumnCount; ++k) {
      const int source = sources[size_t(k)];
      // Three cases: a number is copied from its raw text, free of display formatting; a cell that
      // is no number, under a number column, is skipped and stays empty; anything else is copied
      // as displayed.
      if (list.CellTypeOf(row, source) == Grid::CellType::Number)
        out.SetText(row, k + 1, list.RawText(row, source));
      else if (out.CellTypeOf(row, k + 1) != Grid::CellType::Number)
        out.SetText(row, k + 1, list.Text(row, source));
    }
  }
  out.SetRedraw(true);
}

}  // namespace BillResultGrid
