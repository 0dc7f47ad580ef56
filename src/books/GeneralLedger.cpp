/*
 * Computes a general ledger for a range of months and lays it out in a grid. The chart of accounts
 * decides which accounts appear and in what order, and the balances are joined to it by code, so
 * an account without balances still gets its periods, all at zero. Amounts stay signed, debit
 * minus credit, until they are written, when the sign becomes a direction text and an absolute
 * figure. Loading computes the whole book before it touches the grid, which must have been set up
 * beforehand.
 */
#include "books/GeneralLedger.h"

#include <QHash>

#include "accountsets/AccountWrap.h"
#include "books/BalanceReader.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "data/ReadSnapshot.h"
#include "report/GridModel.h"

namespace Books {
namespace {

const QString kGeneralLedgerTitle = QStringLiteral("总分类账");
constexpr Grid::Rgb kOpeningRow = Grid::MakeRgb(192, 255, 192);
constexpr int kGeneralLedgerColumns = 8;

// Positive for a debit balance, negative for a credit one: debit 30 and credit 100 give -70.
double Net(const PeriodRows::Pair& p) { return p.Debit - p.Credit; }

// Movement is tested as well as balance, so an account that took 500 in and out within a period
// still shows. YearToDate is not looked at: movement before the range alone does not keep an
// account.
bool Shows(const LedgerAccount& a) {
  if (!Amount::IsZero(a.Opening)) return true;
  for (const LedgerPeriod& p : a.Periods) {
    if (!Amount::IsZero(p.Movement.Debit) || !Amount::IsZero(p.Movement.Credit) || !Amount::IsZero(p.Balance))
      return true;
  }
  return false;
}

void WriteAmount(GridModel& grid, int row, int col, double value) {
  if (!Amount::IsZero(value)) grid.SetNumber(row, col, value);
}

// A balance of -250 is written as "贷" and 250; a zero balance gets its direction text but no
// figure.
void WriteBalance(GridModel& grid, int row, double balance) {
  grid.SetText(row, 7, BalanceDirection(balance));
  if (!Amount::IsZero(balance)) grid.SetNumber(row, 8, std::abs(balance));
}

}  // namespace

// The margin absorbs what binary fractions leave behind: 0.1 + 0.2 - 0.3 is not exactly zero in a
// double, yet counts as "平".
QString BalanceDirection(double balance) {
  if (balance > 1e-7) return QStringLiteral("借");
  if (balance < -1e-7) return QStringLiteral("贷");
  return QStringLiteral("平");
}

std::optional<GeneralLedgerBook> ComputeGeneralLedger(const GeneralLedgerQuery& query) {
  // The balances and the chart read one state of the file.
  const ReadSnapshot snapshot;
  const auto span = ReadBalances(query.startMonth, query.EndMonth);
  if (!span) return std::nullopt;
  QString sql = QStringLiteral("SELECT ACC_Code, ACC_Name, ACC_JC FROM TBL_Account WHERE ACC_JC <= ?");
  DbParams params{query.ACCJC};
  const QString prefix = query.AccCode.trimmed();
  if (!prefix.isEmpty()) {
    // A prefix range on the code index; codes are digits.
    sql += QStringLiteral(" AND ACC_Code >= ? AND ACC_Code < ? || x'7f'");
    // Bound twice, as the lower and the upper end of the range, after the level parameter. Prefix
    // "1002" takes in "1002" and "100201" but not "1003".
    params.push_back(prefix);
    params.push_back(prefix);
  }
  const auto accounts = Database::GetRecordset(sql + QStringLiteral(" ORDER BY ACC_Code"), params);
  if (!accounts) {
    ModLog::WriteErrorLog(QStringLiteral("GeneralLedger\taccounts\t") + Database::LastError());
    return std::nullopt;
  }
  // The hash holds pointers into `span->Accounts`, which stays unchanged until the function
  // returns.
  QHash<QString, const AccountBalances*> byCode;
  for (const AccountBalances& a : span->Accounts) byCode.insert(a.Code, &a);

  GeneralLedgerBook book;
  book.Year = ModAccountWrap::AccountWrap().GetYear();
  book.startMonth = query.startMonth;
  book.EndMonth = query.EndMonth;
  for (int i = 0; i < accounts->RecordCount(); ++i) {
    LedgerAccount account;
    account.Code = accounts->Value(i, 0).ToString();
    account.Name = accounts->Value(i, 1).ToString();
    account.Level = accounts->Value(i, 2).ToInt();
    // Null when the account has no balances; each use below then falls back to zero.
    const AccountBalances* a = byCode.value(account.Code);
    // The year's totals start with the movement before the range. From month 4, with debits of 300
    // before it and 50 in it, month 4 shows 350 for the year.
    PeriodRows::Pair year = a ? a->MovementBefore : PeriodRows::Pair{};
    account.Opening = a ? Net(a->Opening) : 0;
    for (int p = query.startMonth; p <= query.EndMonth; ++p) {
      LedgerPeriod period;
      period.Range = p;
      if (a) {
        // The period arrays start at the first month of the range: with `startMonth` 4, month 6 is
        // at index 2.
        const size_t k = static_cast<size_t>(p - query.startMonth);
        period.Movement = a->Movement[k];
        period.Balance = Net(a->Closing[k]);
      } else {
        period.Balance = account.Opening;
      }
      year.Debit += period.Movement.Debit;
      year.Credit += period.Movement.Credit;
      period.YearToDate = year;
      account.Periods.push_back(period);
    }
    // With `Display` set, accounts without any figure are dropped; otherwise every account
    // selected stays.
    if (query.Display && !Shows(account)) continue;
    book.Accounts.push_back(std::move(account));
  }
  return book;
}

void SetupGeneralLedgerGrid(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kGeneralLedgerColumns);
  grid.SetColumnHeaderRows(2);
  grid.SetHeaderTexts(1, {QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("期间"),
                          QStringLiteral("摘要"), QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("余额"),
                          QString()});
  grid.SetHeaderTexts(2, {QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("方向"),
                          QStringLiteral("金额")});
  // The first six headers span both header rows, while 余额 spans two columns above 方向 and 金额.
  for (int c = 1; c <= 6; ++c) grid.AddHeaderSpan(1, c, 2, 1);
  grid.AddHeaderSpan(1, 7, 1, 2);
  const double widths[kGeneralLedgerColumns] = {8.5, 23, 6.75, 10.37, 11, 11.25, 3.87, 11.5};
  for (int c = 1; c <= kGeneralLedgerColumns; ++c) grid.SetColumnWidth(c, widths[c - 1]);
  const Grid::NumberFormat money{2, -999999999999.99, 9999999999999.99, true};
  grid.SetNumberCells(Grid::CellRange::Columns(5, 6), money);
  grid.SetNumberCells(Grid::CellRange::Column(8), money);
}

// The rows are counted before any is written: two accounts with three periods each need 2 * (1 + 2
// * 3) = 14. The count has to match the loops below, which advance `r` once per opening row and
// twice per period.
void FillGeneralLedger(const GeneralLedgerBook& book, GridModel& grid) {
  grid.SetRedraw(false);
  // Old rows are dropped first because zero amounts are not written and would leave earlier
  // figures standing.
  grid.SetRowCount(0);
  int rows = 0;
  for (const LedgerAccount& a : book.Accounts) rows += 1 + 2 * static_cast<int>(a.Periods.size());
  grid.SetRowCount(rows);
  const auto periodText = [&](int p) -> QString { return book.Year + QLatin1Char('.') + QString::number(p); };
  int r = 0;
  for (const LedgerAccount& a : book.Accounts) {
    ++r;
    grid.SetText(r, 1, a.Code);
    grid.SetText(r, 2, a.Name);
    grid.SetText(r, 3, periodText(book.startMonth));
    // Only a range that begins in month 1 opens with the balance of the year's start.
    grid.SetText(r, 4, book.startMonth == 1 ? QStringLiteral("年初余额") : QStringLiteral("期初余额"));
    WriteBalance(grid, r, a.Opening);
    grid.SetBackColor(Grid::CellRange::Block(r, 1, r, kGeneralLedgerColumns), kOpeningRow);
    for (const LedgerPeriod& p : a.Periods) {
      ++r;
      grid.SetText(r, 3, periodText(p.Range));
      grid.SetText(r, 4, QStringLiteral("本期合计"));
      WriteAmount(grid, r, 5, p.Movement.Debit);
      WriteAmount(grid, r, 6, p.Movement.Credit);
      WriteBalance(grid, r, p.Balance);
      ++r;
      grid.SetText(r, 3, periodText(p.Range));
      grid.SetText(r, 4, QStringLiteral("本年累计"));
      WriteAmount(grid, r, 5, p.YearToDate.Debit);
      WriteAmount(grid, r, 6, p.YearToDate.Credit);
      // The same balance as the row above, since both rows stand at the end of the same period.
      WriteBalance(grid, r, p.Balance);
    }
  }
  if (rows > 0) {
    grid.SetLocked(Grid::CellRange::Block(1, 1, rows, kGeneralLedgerColumns), true);
    grid.SetBorder(Grid::CellRange::Block(1, 1, rows, kGeneralLedgerColumns - 1), Grid::Edge::Left | Grid::Edge::Right,
                   Grid::BorderLine{Grid::LineStyle::Solid, 0});
  }
  grid.BlankZeroNumberCells();
  grid.SetRedraw(true);
}

// The read snapshot lives inside the computation and has ended before the grid is filled or a
// message is shown.
bool LoadGeneralLedger(const GeneralLedgerQuery& query, GridModel& grid) {
  const auto book = ComputeGeneralLedger(query);
  if (!book) {
    grid.SetRowCount(0);
    grid.SetRedraw(true);
    ModCommon::ShowInternalError(kGeneralLedgerTitle);
    return false;
  }
  FillGeneralLedger(*book, grid);
  return true;
}

// One line per header row; the second begins with six empty fields, so that 方向 and 金额 fall on
// columns 7 and 8.
QStringList GeneralLedgerExportHeader() {
  return {QStringLiteral("R1:科目代码,R1:科目名称,R1:期间,R1:摘要,R1:借方,R1:贷方,C1:余额,"),
          QStringLiteral(",,,,,,1:方向,1:金额")};
}

// The three font settings come before the text, which picks the first for the title and the third
// for the line with the set name and period.
QString GeneralLedgerPrintHeader(const QString& periodCaption, const QString& setName) {
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c总分类账") +
         QStringLiteral("/n/n/f3/l制表单位：") + setName + QStringLiteral("/r") + periodCaption;
}

}  // namespace Books
