#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "report/GridTypes.h"
#include "vouchers/BillListRows.h"

class GridModel;

// The query list's grid: one row per voucher line, the lines of a voucher on consecutive rows.
// A voucher's first row carries its tick box (column 1), type and number on yellow; a solid line
// under a voucher's last row and on the right of column 3 groups its lines. A reversing voucher's
// rows are red, a blue voucher's blue. Zero amounts show blank. Sizes are unbounded: 100,000 lines
// and amounts up to 999,999,999,999.99 show in full.
namespace BillResultGrid {

// Columns, from 1.
inline constexpr int kColCheck = 1;        // "选择": tick box on a voucher's first row (hidden)
inline constexpr int kColType = 2;         // "凭证类型": type name, first row only
inline constexpr int kColNo = 3;           // "凭证号": first row only
inline constexpr int kColDate = 4;         // "制表日期": yyyy-MM-dd
inline constexpr int kColExplanation = 5;  // "摘要"
inline constexpr int kColAccountCode = 6;  // "科目编号"
inline constexpr int kColAccountName = 7;  // "科目名称": the full name
inline constexpr int kColDebit = 8;        // "借方金额"
inline constexpr int kColCredit = 9;       // "贷方金额"
inline constexpr int kColCurrencyDebit = 10;
inline constexpr int kColCurrencyCredit = 11;
inline constexpr int kColRate = 12;        // "汇率": amount / foreign amount, 4 decimals
inline constexpr int kColQuantityDebit = 13;
inline constexpr int kColQuantityCredit = 14;
inline constexpr int kColUnitPrice = 15;   // "单价": amount / quantity, 2 decimals
inline constexpr int kColDepartment = 16;
inline constexpr int kColClerk = 17;
inline constexpr int kColProject = 18;
inline constexpr int kColCustomer = 19;
inline constexpr int kColAttachment = 20;  // "附单据"
inline constexpr int kColRemark = 21;      // hidden
inline constexpr int kColEnter = 22;       // "制表"
inline constexpr int kColApproved = 23;    // hidden
inline constexpr int kColApprovedDate = 24;
inline constexpr int kColChecked = 25;     // "复核": reviewer or machine tag (hidden)
inline constexpr int kColCheckedDate = 26;
inline constexpr int kColPost = 27;        // "记账"
inline constexpr int kColPostDate = 28;
inline constexpr int kColCashier = 29;
inline constexpr int kColCashDate = 30;
inline constexpr int kColState = 31;       // "状态": "初始", "已审核", "已记账"
inline constexpr int kColMasterId = 32;    // "记账凭证顺序号": the voucher id on every row (hidden)
inline constexpr int kColumnCount = 32;

inline constexpr Grid::Rgb kFirstRowBack = Grid::MakeRgb(255, 255, 0);
inline constexpr Grid::Rgb kRed = Grid::MakeRgb(255, 0, 0);
inline constexpr Grid::Rgb kBlue = Grid::MakeRgb(0, 0, 255);

// The header texts of the 32 columns, in order.
const QStringList& HeaderTexts();
// The columns the list hides: 1, 21, 23-26, 28-30, 32.
const std::vector<int>& HiddenColumns();

// Lays the grid out empty: 32 columns with their headers, widths, alignments, number formats and
// hidden columns; no rows.
void SetUp(GridModel& grid);

// Fills the grid from the query's rows (BillQuery::Run): replaces every row, returns the number of
// vouchers. Rows of no records leave the grid with no rows and return 0.
//
// The grid keeps the rows and writes each grid row the first time it is shown or read, so that a
// year's list opens at once; what any reader sees is the same as if every row had been written
// here. Columns the query does not read (remark, approver and date, review date, posting date,
// cashier and date: all hidden) stay empty.
int Fill(GridModel& grid, BillListRows rows);

// "凭证张数：" and the count.
QString CountText(int vouchers);

// The state text of column 31: "初始", "已审核", "已记账", "" for any other state.
QString StateText(int status);

// A voucher as the list shows it, read back from its first row.
struct ListedVoucher {
  int row = 0;             // the first row of the voucher
  qint32 masterId = 0;
  QString typeName{};        // column 2
  qint32 no = 0;           // column 3
  QString date{};            // column 4, yyyy-MM-dd
  int status = -1;         // from the state text; -1 when it is none of the three
  QString checked{};         // column 25: the reviewer, or a machine tag

  // "2009-04期间的收-12": how the list's messages name the voucher.
  QString Name() const;
};

// The vouchers whose first row carries a ticked box and a voucher id, in list order, each once.
std::vector<ListedVoucher> TickedVouchers(const GridModel& grid);

// The copy to a workbook: 22 columns (the list's 2-20, 22, 27 and 31), every row of the list.
inline constexpr int kExportColumnCount = 22;
// The header description for ModExcel::ExportGrid: "1:凭证类型,1:凭证号,...,1:状态" as a list.
const QStringList& ExportHeader();
// Puts the list's rows into `out` in the 22 export columns (texts as the list shows them, amounts
// as numbers); `out` is resized to the list's rows.
void FillExport(const GridModel& list, GridModel& out);

}  // namespace BillResultGrid
