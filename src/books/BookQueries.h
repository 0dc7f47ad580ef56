#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The conditions each book query dialog collects and each book reads, and the lists those dialogs
// offer. The members keep the names the windows hand back and forth; list positions (...Index)
// are only handed back to the dialog on "返回查询条件(&E)".
namespace Books {

// Account balance table (科目余额表).
struct BalanceTableQuery {
  int ACCJC = 1;  // deepest level listed
  int ACCJCIndex = 0;
  int startMonth = 1;
  int StartMonthIndex = 0;
  int EndMonth = 1;
  int EndMonthIndex = 0;
  bool Display = true;  // hide accounts whose six figures are all zero
  QString MoneyTypeName = QStringLiteral("综合本位币");
  QString BaseMoney;  // a Rat_Code: only accounts of that currency; "" lists all
  int IntMoney = 0;   // position in the currency list, 0 = "综合本位币"
};

// Trial balance (试算平衡表).
struct TrialBalanceQuery {
  QDate stDate;
  QDate EndDate;
  int ACCJC = 1;
  int ACCJCIndex = 0;
  bool Display = true;
  int BillStatus = 3;  // VCH_Status 0, 1 or 2; 3 = every voucher
};

// General ledger (总分类账).
struct GeneralLedgerQuery {
  int ACCJC = 1;
  int ACCJCIndex = 0;
  int startMonth = 1;
  int StartMonthIndex = 0;
  int EndMonth = 1;
  int EndMonthIndex = 0;
  bool Display = true;
  QString AccCode;  // a code prefix; "" for every account
};

// One currency of the balance table dialog's list.
struct Currency {
  QString Code;  // Rat_Code
  QString Name;  // RAT_Type
};

// The level list of every book dialog: "1" up to the number of code levels of the open set.
QStringList LevelItems();

// The periods the balance table dialog offers: from the year's first month in these books up to the
// first period after the last closed one (12 at most; that month to 12 when TBL_Rest holds no row).
// None when the balances cannot be read, after the failure was told.
std::vector<int> BalanceTablePeriods();

// The periods the general ledger dialog offers: from the year's first month to the first open period;
// when that list would be empty, the current period alone (13 when the year is closed). None when
// the balances cannot be read, after the failure was told.
std::vector<int> GeneralLedgerPeriods();

// The currencies of TBL_Rate in table order (the base currency included); nothing after a
// failed read ("程序发生内部错误！" is shown).
std::optional<std::vector<Currency>> Currencies();

// The trial balance dialog's default dates: the first and last day of the month of the current
// period's last day (December when the year is closed).
std::pair<QDate, QDate> TrialBalanceDefaultDates();

// Whether an account with exactly this code exists; false when the chart cannot be read.
bool AccountExists(const QString& code);

// "会计期间：2009年3期" or "会计期间：2009年3期—2009年5期".
QString PeriodCaption(const QString& year, int startMonth, int endMonth);
// "会计期间：2009-03-01—2009-03-31".
QString DateRangeCaption(const QDate& start, const QDate& end);

}  // namespace Books
