#pragma once

#include <QString>

class DbConnection;

// The installation's statistics database <p>/DB/AccountWrapInfo.qzr: one row per account set and
// month, written at each month-close attempt and sent to the maker's statistics service. Values
// go into its statements bound, so no name, currency or date can break them.
namespace ModUpdateWrapInfo {

// The base name the month close passes, and the path SendWrapStatistics is given.
inline constexpr const char* kDbName = "AccountWrapInfo";
QString StatisticsPath();

// The names of the set's codes as the statistics carry them; "" for a code outside the table.
QString GetSystemText(const QString& code);    // accounting system: "0", "1"
QString GetScaleText(const QString& code);     // company size: "0", "1", "2"
QString GetBillTypeText(const QString& code);  // voucher-type scheme: "0", "1"
// The name of the industry with that id in the open year file; "" when there is none.
QString GetIndustryText(const QString& id);

// "yyyymm" of a fiscal year and a period 1..13 (13: every period closed).
QString YearMonth(int year, int period);
// Vouchers dated in that year and month of the year file on `connection`, whatever their state;
// 0 for period 13; -1 when the count failed.
qint64 CountMonthVouchers(DbConnection& connection, int year, int period);

// Inserts or rewrites the open set's row for its current period in <p>/DB/<dbName>.qzr and marks
// it unsent. False, writing nothing, when that database is missing or cannot be written, the year
// file cannot be read, or one of the set's codes lies outside its table. An industry missing from
// TBL_Kind is stored with an empty name.
bool UpdateWrapStatistics(const QString& dbName);

// Sends every unsent row of the statistics database at `dbPath` (of every set, not only the open
// one) and marks a row sent when the service's reply starts with the status "000". False on a
// failure of the database; an unreachable service or a refusal is no failure, those rows wait for
// the next call. The first row without any answer ends the round: the service is out of reach.
bool SendWrapStatistics(const QString& dbPath);

// Sets the sent flag of one row. False when the statement failed.
bool SetSendFlag(DbConnection& connection, int flag, const QString& wrapName, const QString& yearMonth);

// In the drive upgrade mode the statistics travel on the update drive instead of the network:
// copies the statistics database into the drive's Config folder. Nothing when no update drive is
// found; a failed copy is shown to the user.
void CopyStatisticsToDrive(const QString& passport);

}  // namespace ModUpdateWrapInfo

namespace ModInet {

// Sends the open set's facts (voucher-type scheme, base currency, start date) with the set's
// folder name to the account-information service. True when the service answered.
bool ReportAccountInfo();

}  // namespace ModInet
