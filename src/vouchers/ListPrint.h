#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "vouchers/BillResultGrid.h"

class GridModel;

// The query list's direct print: every ticked voucher laid out on the voucher page and sent to the
// printer as a job of its own, and an honest account of what was printed.
namespace ListPrint {

// What the printer made of one sheet.
struct SheetOutcome {
  bool ok = false;
  QString error;  // why it was not printed
};
using SheetPrinter = std::function<SheetOutcome(const GridModel& sheet)>;

struct Result {
  int printed = 0;     // vouchers sent to the printer
  int notPrinted = 0;  // vouchers left out, the failed one included
  bool failed = false;
  // What to tell the user: "打印结束，共打印<n>张凭证。" when every voucher went out; otherwise
  // "打印中止：已打印<n>张凭证，<yyyy-MM>期间的<type>-<no>凭证打印失败（<reason>），其后<m>张凭证未打印。"
  // (the last clause only when vouchers follow); a voucher that could not be read is followed on
  // the next line by why (ModCommon::ReadFailureText: the year's damage with its remedy).
  QString message;
};

// Lays each voucher out on `sheet` (titled "<type>凭  证") and hands it to `print`, in list order.
// Stops at the first voucher that cannot be laid out (deleted since the list was filled, unreadable, its
// layout unreadable) or printed: a printer that failed once would
// only swallow the rest, and the user learns where to start again.
Result PrintEach(const std::vector<BillResultGrid::ListedVoucher>& vouchers, GridModel& sheet,
                 const SheetPrinter& print);

}  // namespace ListPrint
