#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The rows every ledger builder produces: what each row shows, before it goes into a grid.
namespace Books {

enum class LedgerRowKind { Opening, Line, DayTotal, PeriodTotal, YearTotal };

// "期初余额", "" (a line shows its explanation), "本日合计", "本期合计", "本年累计".
QString LedgerRowLabel(LedgerRowKind kind);

// What one ledger asks for: the account, the periods, the status filter and the position date.
struct LedgerRequest {
  QString Code;
  int Jd = 1;  // ACC_JD: 1 debit-normal, otherwise credit-normal
  QDate SelectedDate;
  int startMonth = 1;
  int EndMonth = 1;
  int BillStatus = 3;  // 3 every voucher, otherwise only vouchers of that VCH_Status
};

// A balance shown in two cells: the direction word and the amount (none for "平").
struct ShownBalance {
  QString Direction;  // "借", "贷" or "平"
  std::optional<double> Amount;
  bool operator==(const ShownBalance&) const = default;
};

// Rows are 1-based in the grid; Position 0 selects no data row.
inline constexpr int kNoPosition = 0;

// The position rules shared by the ledgers: the first row dated `selected`, else the first row
// dated `nextVoucherDate` (when there is one); then row 1 when the first row's date text sorts
// after `selected`, the last row when the last row's sorts before it. `dates` are the rows'
// column-1 texts in order.
int LedgerPosition(const std::vector<QString>& dates, const QString& selected, const QString& nextVoucherDate);

// The last day of month `month` in `year`.
QDate MonthEnd(int year, int month);

// The height of a ledger row: 12 points per line of the taller of 摘要 (23 bytes a line) and
// 对方科目 (53 bytes a line), a character beyond one byte counting two; never below one line.
double LedgerRowHeight(const QString& explanation, const QString& counter);

}  // namespace Books
