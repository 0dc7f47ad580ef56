#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "vouchers/ClsBillMaster.h"

class GridModel;

// Vouchers laid out on a print sheet from the voucher page layout (24 rows, five lines a page). Two
// voucher pages share a printed sheet: the first of a pair ends in a cut line unless it is the
// sheet's last page, the second in a page break. Every page shows the title, the date line
// "       2009 年 04 月 20 日", the number "凭证号： 007--1/2" (page of the voucher's pages), the
// attachments, its lines, a totals row (the voucher's totals on its last page) and the signatures.
// The sheet is then printed by the grid's own print road with the layout's print settings.
namespace ModBill {

inline constexpr int kBillPageRows = 24;
inline constexpr int kBillPageLines = 5;

// The pages a voucher needs: five lines to a page, one for a voucher without lines or none at all.
int GetBillPageCount(const std::optional<ClsBillMaster>& bill);

// The editor's print of one voucher. Earlier pages total their own lines only. The account column
// names every level of the line's account as the set cuts its codes (a level missing from the
// chart shows its code), joined by "-----", then "-----" and the line's own clerk, party,
// department and project names. With no voucher the sheet holds one bare layout page. False, the
// sheet untouched, when the layout cannot be read.
bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill, const QString& title);
// The same, titled by the voucher's type ("记  账  凭  证", "收  款  凭  证", ...).
bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill);
// The voucher as stored under the id (not as a window shows it typed). Laid out from ids, here and
// in the list's print below, a failure is told: a voucher that cannot be read lays out nothing
// ("凭证打印失败。" and why, the year's damage with its remedy), and so does a layout that cannot be
// read ("凭证打印格式无法读取。").
bool SetBillPrintData(GridModel& sheet, qint32 masterId, const QString& title);

// The list's print of several vouchers, one after another in the given order, pages counted on
// over the whole sheet. Earlier pages of a voucher total all its lines so far. The account column
// shows the first-level account's name and, for a sub-account of another name, "-----" and its
// own name. An id with no stored voucher is left out; with none at all the sheet holds one bare
// layout page. False, the sheet untouched, when the layout cannot be read.
struct PrintVoucher {
  qint32 masterId = 0;
  QString title;
};
bool SetBillListPrintData(GridModel& sheet, const std::vector<PrintVoucher>& vouchers);

}  // namespace ModBill
