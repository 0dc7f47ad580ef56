#pragma once

#include <QString>
#include <optional>

#include "vouchers/ClsBillMaster.h"

class GridModel;

// One stored voucher laid out on a print sheet from the voucher page layout (24 rows, five lines a
// page). Two voucher pages share a printed sheet: the first of a pair ends in a cut line, the
// second in a page break. The sheet is then printed by the grid's own print road with the
// layout's print settings.
namespace ModBill {

inline constexpr int kBillPageRows = 24;
inline constexpr int kBillPageLines = 5;

// The pages a voucher needs: five lines to a page, one for a voucher without lines or none at all.
int GetBillPageCount(const std::optional<ClsBillMaster>& bill);

// Replaces the sheet's content by the layout, one copy per page, and fills each page with the
// voucher's title, date, number "凭证号： 007--1/2", attachments, lines, totals (that page's own
// sums, the voucher's on its last page) and signatures. The account column shows the first-level
// account's name (cut by the set's first level length) and, for a sub-account of another name,
// "-----" and the line account's name. With no voucher the sheet holds one bare layout page.
// False, the sheet untouched, when the layout cannot be read.
bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill, const QString& title);
// The same, titled by the voucher's type ("记  账  凭  证", "收  款  凭  证", ...).
bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill);

}  // namespace ModBill
