#include "opening/CurrentItems.h"

#include <algorithm>

#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemLedger.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "opening/OpeningGuard.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

using Grid::CellRange;

// "id - name", empty when the id is empty or names nothing: || propagates the NULL of either side.
QString Dimension(const QString& idColumn, const QString& table, const QString& key, const QString& name) {
  return QStringLiteral("NULLIF(B.") + idColumn + QStringLiteral(",'') || ' - ' || (SELECT T.") + name +
         QStringLiteral(" FROM ") + table + QStringLiteral(" T WHERE T.") + key + QStringLiteral("=B.") + idColumn +
         QStringLiteral(")");
}

}  // namespace

std::optional<bool> HasCurrentAccounts() {
  const auto found = Database::GetRecordset(QStringLiteral("SELECT ACC_Code FROM TBL_Account WHERE DTL_No<>0 LIMIT 1"));
  if (!found) return std::nullopt;
  return found->RecordCount() > 0;
}

std::optional<std::vector<CurrentItem>> ReadCurrentItems() {
  QString sql = QStringLiteral("SELECT B.DTL_DetailId, B.DTL_AccountCode, "
                               "(SELECT A.ACC_Name FROM TBL_Account A WHERE A.ACC_Code=B.DTL_AccountCode), "
                               "B.DTL_No, B.DTL_Explanation, B.DTL_Date");
  for (const auto& d : Auxiliary::kDimensions) {
    sql += QStringLiteral(", ") + Dimension(QString::fromLatin1(d.lineColumn), QString::fromLatin1(d.masterTable),
                                            QString::fromLatin1(d.idColumn), QString::fromLatin1(d.nameColumn));
  }
  sql += QStringLiteral(", B.DTL_DebitAmount, B.DTL_CreditAmount FROM TBL_Business B "
                        "WHERE B.DTL_MasterId IS NULL ORDER BY B.DTL_DetailId");
  const auto rows = Database::GetRecordset(sql);
  if (!rows) return std::nullopt;
  std::vector<CurrentItem> items;
  items.reserve(size_t(rows->RecordCount()));
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const auto text = [&](int col) { return rows->Value(r, col).ToString(); };
    items.push_back({text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9),
                     rows->Value(r, 10).ToDouble(), rows->Value(r, 11).ToDouble()});
  }
  return items;
}

void LayOutCurrentItemsSheet(GridModel& grid) {
  static const struct {
    const char16_t* header;
    double width;
  } columns[] = {{u"code", 0},        {u"科目代码", 13.88}, {u"科目名称", 12.75}, {u"业务编号", 15.12},
                 {u"业务摘要", 20},    {u"业务日期", 10.87}, {u"单位", 20.37},     {u"部门", 14.25},
                 {u"职员", 14.12},     {u"项目", 15.5},      {u"借方", 12.25},     {u"贷方", 11.75}};
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(0);
  grid.SetColumnCount(CurrentItemCol::Count);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderRowHeight(10.5);
  for (int c = 1; c <= CurrentItemCol::Count; ++c) {
    grid.SetHeaderText(1, c, QString::fromUtf16(columns[c - 1].header));
    grid.SetColumnWidth(c, columns[c - 1].width);
  }
  grid.SetColumnHidden(CurrentItemCol::Id, true);
  Grid::NumberFormat amounts;
  amounts.decimals = 2;
  amounts.thousands = true;
  grid.SetNumberCells(CellRange::Columns(CurrentItemCol::Debit, CurrentItemCol::Credit), amounts);
  grid.SetAlignment(CellRange::Columns(CurrentItemCol::Debit, CurrentItemCol::Credit), Grid::HAlign::Right);
  // Items are changed through the item dialog and deleted by the button, never typed here.
  grid.SetLocked(CellRange::All(), true);
  grid.SetRedraw(true);
}

void FillCurrentItemsSheet(GridModel& grid, const std::vector<CurrentItem>& items) {
  grid.SetRedraw(false);
  if (items.empty()) {
    grid.ClearText(CellRange::All());
  } else {
    grid.SetRowCount(int(items.size()));
    grid.ClearText(CellRange::All());
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const CurrentItem& item = items[i];
    const int row = int(i) + 1;
    const QString texts[] = {item.id,          item.accountCode, item.accountName, item.number, item.explanation,
                             item.date,        item.customer,    item.department,  item.clerk,  item.project};
    for (int c = CurrentItemCol::Id; c <= CurrentItemCol::Project; ++c) grid.SetText(row, c, texts[c - 1]);
    // An amount of nought stays blank, so that each item shows on its one side.
    if (!Amount::IsZero(item.debit)) grid.SetNumber(row, CurrentItemCol::Debit, item.debit);
    if (!Amount::IsZero(item.credit)) grid.SetNumber(row, CurrentItemCol::Credit, item.credit);
  }
  // Each column as wide as its heading and its widest cell need, and no wider: twelve columns of
  // the designed widths do not fit a sheet on a common screen, and none is cut off.
  for (int c = CurrentItemCol::Id + 1; c <= CurrentItemCol::Count; ++c) {
    double needed = TextWidth(grid.HeaderText(1, c));
    for (int r = 1; r <= grid.RowCount(); ++r) needed = std::max(needed, TextWidth(grid.Text(r, c)));
    grid.SetColumnWidth(c, needed);
  }
  grid.SetRedraw(true);
}

ClsWL ItemOfRow(const GridModel& grid, int row) {
  ClsWL item;
  QString* const fields[] = {&item.WLID,         &item.WLAccId,      &item.WLAccName,  &item.WLCode,
                             &item.WLExplanation, &item.WLDate,       &item.WLCustomer, &item.WLDepartment,
                             &item.WLClerk,       &item.WLProject,    &item.WLDebitAmount, &item.WLCreditAmount};
  if (row < 1 || row > grid.RowCount()) return item;
  for (int c = CurrentItemCol::Id; c <= CurrentItemCol::Count; ++c) {
    // Amounts travel as plain numbers: the dialog reads them back, and a grouping comma would not parse.
    *fields[c - 1] = c >= CurrentItemCol::Debit ? grid.RawText(row, c) : grid.Text(row, c);
  }
  return item;
}

int DeleteCurrentItem(const QString& id) {
  bool numeric = false;
  const qlonglong key = id.trimmed().toLongLong(&numeric);
  if (!numeric) return 0;
  int deleted = -1;
  const bool written = WriteBeforeStart([key, &deleted] {
    const QString opening = QStringLiteral(" FROM TBL_Business WHERE DTL_DetailId=? AND DTL_MasterId IS NULL");
    const std::optional<DbValue> found = Database::GetValue(QStringLiteral("SELECT count(*)") + opening, {key});
    if (!found) return false;
    // The items a deleted item was verified with are open again: they net to nothing without it.
    if (found->ToInt64() > 0) {
      const DbStatement reopen = ModItemLedger::ReopenGroupOf(key);
      if (Database::ExecuteOn(reopen.sql, Database::Connection(), reopen.params) < 0) return false;
    }
    deleted = Database::ExecuteOn(QStringLiteral("DELETE") + opening, Database::Connection(), {key});
    return deleted >= 0;
  });
  return written ? deleted : -1;
}

}  // namespace Opening
