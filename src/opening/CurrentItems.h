#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "auxiliary/ClsWL.h"

class GridModel;

// The 往来初始化 sheet: the opening current-account items, those entered for the accounts kept by
// business number before the set starts. Items written by vouchers belong to their voucher and are
// neither listed nor deleted here.
namespace Opening {

namespace CurrentItemCol {
inline constexpr int Id = 1, AccountCode = 2, AccountName = 3, Number = 4, Explanation = 5, Date = 6, Customer = 7,
                     Department = 8, Clerk = 9, Project = 10, Debit = 11, Credit = 12, Count = 12;
}

// One item as the sheet shows it. A dimension reads "id - name"; it is empty when the item has no
// id there or the id names nothing.
struct CurrentItem {
  QString id;
  QString accountCode;
  QString accountName;
  QString number;
  QString explanation;
  QString date;
  QString customer;
  QString department;
  QString clerk;
  QString project;
  double debit = 0;
  double credit = 0;
};

// Whether an account of the chart is kept by business number (the sheet is listed only then).
// Nothing when the chart could not be read.
std::optional<bool> HasCurrentAccounts();

// The opening items in the order they were entered; nothing when they could not be read.
std::optional<std::vector<CurrentItem>> ReadCurrentItems();

// The columns, header and widths of the sheet (no rows).
void LayOutCurrentItemsSheet(GridModel& grid);

// Writes the items, one row each, and makes each column as wide as its heading and widest cell
// need. With none the rows the sheet had stay, emptied.
void FillCurrentItemsSheet(GridModel& grid, const std::vector<CurrentItem>& items);

// The item of a sheet row, its twelve cells as they are shown.
ClsWL ItemOfRow(const GridModel& grid, int row);

// Deletes the opening item with that id, unless the set has been started (WriteBeforeStart); the
// items it was verified with open again (ModItemLedger::ReopenGroupOf).
// Returns the items deleted: 0 when there is none of that id (or it belongs to a voucher), -1 when
// the set has been started or the delete failed; nothing is shown.
int DeleteCurrentItem(const QString& id);

}  // namespace Opening
