#include "vouchers/BillResultGrid.h"

#include <map>

#include "data/Amount.h"
#include "data/Recordset.h"
#include "report/BlankZeroCells.h"
#include "report/GridModel.h"
#include "vouchers/ModBillType.h"

namespace BillResultGrid {
namespace {

using Grid::CellRange;

const Grid::BorderLine kSolid{Grid::LineStyle::Solid, Grid::MakeRgb(0, 0, 0)};

// A voucher may total up to 999,999,999,999.99; the list shows it whole.
constexpr double kLargest = 999999999999.99;

Grid::NumberFormat Decimals(int decimals, bool thousands = true) {
  Grid::NumberFormat format;
  format.decimals = decimals;
  format.min = -kLargest;
  format.max = kLargest;
  format.thousands = thousands;
  return format;
}

// The fields the fill reads, looked up once by name.
struct Fields {
  explicit Fields(const Recordset& rows) {
    auto at = [&](const char* name) { return rows.FieldIndex(QLatin1String(name)); };
    masterId = at("DTL_MasterId");
    explanation = at("DTL_Explanation");
    accountCode = at("DTL_AccountCode");
    debit = at("DTL_DebitAmount");
    credit = at("DTL_CreditAmount");
    currencyDebit = at("DTL_CurrencyDebit");
    currencyCredit = at("DTL_CurrencyCredit");
    quantityDebit = at("DTL_QuantityDebit");
    quantityCredit = at("DTL_QuantityCredit");
    department = at("DTL_DepartmentID");
    clerk = at("DTL_ClerkID");
    project = at("DTL_ProjectID");
    customer = at("DTL_CustomerID");
    billType = at("VCH_BillType");
    no = at("VCH_No");
    attachment = at("VCH_Attachment");
    remark = at("VCH_Remark");
    enter = at("VCH_Enter");
    enterDate = at("VCH_EnterDate");
    approved = at("VCH_Approved");
    approvedDate = at("VCH_ApprovedDate");
    checked = at("VCH_Checked");
    checkedDate = at("VCH_CheckedDate");
    post = at("VCH_Post");
    postDate = at("VCH_PostDate");
    cashier = at("VCH_Cashier");
    cashDate = at("VCH_CashDate");
    status = at("VCH_Status");
    redBlue = at("VCH_RedBlue");
    accountName = at("ACC_Name_Detail");
  }
  int masterId, explanation, accountCode, debit, credit, currencyDebit, currencyCredit, quantityDebit,
      quantityCredit, department, clerk, project, customer, billType, no, attachment, remark, enter, enterDate,
      approved, approvedDate, checked, checkedDate, post, postDate, cashier, cashDate, status, redBlue, accountName;
};

QString DateText(const DbValue& value) {
  const QDate date = value.ToDate();
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : value.ToString();
}

// Amount over foreign amount or quantity, to 4 places; the credit side wins when both apply.
std::optional<double> Quotient(double debit, double debitBase, double credit, double creditBase) {
  std::optional<double> value;
  if (!Amount::IsZero(debit) && !Amount::IsZero(debitBase)) value = Amount::Round(debit / debitBase, 4);
  if (!Amount::IsZero(credit) && !Amount::IsZero(creditBase)) value = Amount::Round(credit / creditBase, 4);
  return value;
}

// Type names asked once per type and fill, not once per voucher.
class TypeNames {
 public:
  const QString& Of(const QString& code) {
    auto found = names_.find(code);
    if (found == names_.end()) found = names_.emplace(code, ModBillType::GetBillTypeName(code)).first;
    return found->second;
  }

 private:
  std::map<QString, QString> names_;
};

void WriteVoucherHead(GridModel& grid, int row, const Recordset& rows, int record, const Fields& f, TypeNames& types) {
  grid.SetCellType(CellRange::Cell(row, kColCheck), Grid::CellType::Check);
  grid.SetChecked(row, kColCheck, true);
  grid.SetBackColor(CellRange::Block(row, kColCheck, row, kColNo), kFirstRowBack);
  grid.SetText(row, kColType, types.Of(rows.Value(record, f.billType).ToString()));
  grid.SetText(row, kColNo, rows.Value(record, f.no).ToString());
}

void WriteLine(GridModel& grid, int row, const Recordset& rows, int record, const Fields& f) {
  auto text = [&](int col, int field) { grid.SetText(row, col, rows.Value(record, field).ToString()); };
  auto amount = [&](int col, double value) {
    if (!Amount::IsZero(value)) grid.SetNumber(row, col, value);
  };
  text(kColAccountName, f.accountName);
  amount(kColAttachment, rows.Value(record, f.attachment).ToDouble());
  text(kColRemark, f.remark);
  text(kColEnter, f.enter);
  grid.SetText(row, kColDate, DateText(rows.Value(record, f.enterDate)));
  text(kColApproved, f.approved);
  text(kColApprovedDate, f.approvedDate);
  text(kColChecked, f.checked);
  text(kColCheckedDate, f.checkedDate);
  text(kColPost, f.post);
  text(kColPostDate, f.postDate);
  text(kColCashier, f.cashier);
  text(kColCashDate, f.cashDate);
  grid.SetText(row, kColState, StateText(rows.Value(record, f.status).ToInt()));
  text(kColExplanation, f.explanation);
  text(kColAccountCode, f.accountCode);

  const double debit = rows.Value(record, f.debit).ToDouble();
  const double credit = rows.Value(record, f.credit).ToDouble();
  const double currencyDebit = rows.Value(record, f.currencyDebit).ToDouble();
  const double currencyCredit = rows.Value(record, f.currencyCredit).ToDouble();
  const double quantityDebit = rows.Value(record, f.quantityDebit).ToDouble();
  const double quantityCredit = rows.Value(record, f.quantityCredit).ToDouble();
  amount(kColDebit, debit);
  amount(kColCredit, credit);
  text(kColMasterId, f.masterId);
  amount(kColCurrencyDebit, currencyDebit);
  amount(kColCurrencyCredit, currencyCredit);
  amount(kColQuantityDebit, quantityDebit);
  amount(kColQuantityCredit, quantityCredit);
  if (const auto rate = Quotient(debit, currencyDebit, credit, currencyCredit)) grid.SetNumber(row, kColRate, *rate);
  if (const auto price = Quotient(debit, quantityDebit, credit, quantityCredit)) grid.SetNumber(row, kColUnitPrice, *price);
  text(kColDepartment, f.department);
  text(kColClerk, f.clerk);
  text(kColProject, f.project);
  text(kColCustomer, f.customer);
}

}  // namespace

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
  for (int col = 1; col <= kColumnCount; ++col) grid.SetColumnHidden(col, false);
  for (int col : HiddenColumns()) grid.SetColumnHidden(col, true);
}

int Fill(GridModel& grid, const Recordset& rows) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  if (grid.ColumnCount() != kColumnCount) SetUp(grid);
  const int count = rows.RecordCount();
  grid.SetRowCount(count);
  const Fields f(rows);
  TypeNames types;

  int vouchers = 0;
  int voucherStart = 1;
  qint64 current = 0;
  // A voucher's rows are coloured together once its last row is known.
  auto colourVoucher = [&](int first, int last, int redBlue) {
    if (redBlue == 1) grid.SetForeColor(CellRange::Block(first, 1, last, kColumnCount), kRed);
    if (redBlue == 2) grid.SetForeColor(CellRange::Block(first, 1, last, kColumnCount), kBlue);
  };
  for (int record = 0; record < count; ++record) {
    const int row = record + 1;
    const qint64 masterId = rows.Value(record, f.masterId).ToInt64();
    if (record == 0 || masterId != current) {
      if (record > 0) {
        grid.SetBorder(CellRange::Block(row - 1, 1, row - 1, kColumnCount), Grid::Edge::Bottom, kSolid);
        colourVoucher(voucherStart, row - 1, rows.Value(record - 1, f.redBlue).ToInt());
      }
      WriteVoucherHead(grid, row, rows, record, f, types);
      current = masterId;
      voucherStart = row;
      ++vouchers;
    }
    WriteLine(grid, row, rows, record, f);
  }
  if (count > 0) colourVoucher(voucherStart, count, rows.Value(count - 1, f.redBlue).ToInt());
  ModCommon::BlankZeroCells(grid);
  grid.SetRedraw(true);
  return vouchers;
}

QString CountText(int vouchers) { return QStringLiteral("凭证张数：") + QString::number(vouchers); }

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

std::vector<ListedVoucher> TickedVouchers(const GridModel& grid) {
  std::vector<ListedVoucher> vouchers;
  for (int row = 1; row <= grid.RowCount(); ++row) {
    if (grid.CellTypeOf(row, kColCheck) != Grid::CellType::Check || !grid.IsChecked(row, kColCheck)) continue;
    const QString id = grid.RawText(row, kColMasterId).trimmed();
    if (id.isEmpty()) continue;
    ListedVoucher voucher;
    voucher.row = row;
    voucher.masterId = id.toInt();
    voucher.typeName = grid.RawText(row, kColType);
    voucher.no = grid.RawText(row, kColNo).trimmed().toInt();
    voucher.date = grid.RawText(row, kColDate);
    const QString state = grid.RawText(row, kColState);
    for (int status = 0; status <= 2; ++status) {
      if (state == StateText(status)) voucher.status = status;
    }
    voucher.checked = grid.RawText(row, kColChecked);
    vouchers.push_back(voucher);
  }
  return vouchers;
}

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
    if (source >= kColDebit && source <= kColUnitPrice)
      out.SetNumberCells(CellRange::Column(k + 1), Decimals(source == kColRate ? 4 : 2));
    if (source == kColAttachment) out.SetNumberCells(CellRange::Column(k + 1), Decimals(0, false));
  }
  out.SetRowCount(list.RowCount());
  for (int row = 1; row <= list.RowCount(); ++row) {
    for (int k = 0; k < kExportColumnCount; ++k) {
      const int source = sources[size_t(k)];
      if (list.CellTypeOf(row, source) == Grid::CellType::Number)
        out.SetText(row, k + 1, list.RawText(row, source));
      else if (out.CellTypeOf(row, k + 1) != Grid::CellType::Number)
        out.SetText(row, k + 1, list.Text(row, source));
    }
  }
  out.SetRedraw(true);
}

}  // namespace BillResultGrid
