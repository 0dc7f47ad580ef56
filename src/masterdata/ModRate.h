#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "masterdata/ItemGuards.h"

class Recordset;

// The currencies of the open set and their current rates (TBL_Rate): one row per currency, kept
// by the currency list and its editor. Dates are stored as 'yyyy-MM-dd' text, rates to four
// decimals; texts go in as bound values.
namespace ModRate {

// The rates are kept to four decimals (the editor takes no more), and every list and table
// shows them so: "7.1000".
inline constexpr int kRateDecimals = 4;
// A rate as the rate lists show it, thousands grouped: "1,234.5679".
QString RateText(double rate);

// Whether an account carries the currency of that row (RAT_Serial, as text) in ACC_BZ; true too
// when the serial is no number. Nothing when the answer cannot be read (the last database failure
// says why).
std::optional<bool> ReadCurrencyUse(const QString& serial);
// The same with an answer that cannot be read taken as a use: a currency is never deleted blindly.
bool IsCurrencyUsed(const QString& serial);

// The rate of a currency code: 0 when the set has no such currency; nothing when the rate could
// not be read or is null.
std::optional<double> GetRateByCode(const QString& code);

// The currency list's rows: RAT_Serial, Rat_Code, RAT_Type, RAT_Date, RAT_Rate in serial order,
// narrowed to codes and names that contain the typed texts (taken literally, wildcards and all)
// and to the day of the date, each only when given. Nothing when the query failed.
std::optional<Recordset> SearchRates(const QString& code, const QString& name, const QDate& date);

// One currency row.
struct RateRow {
  qint64 serial = 0;
  QString code;
  QString name;
  QDate date;   // invalid when the row has none
  double rate = 0;
};
// The row of a serial; nothing when there is none or it could not be read.
std::optional<RateRow> ReadRate(qint64 serial);

// The first day of the set's start month in the open year: the date new currencies and the
// list's search start from. Today when no set is open; an invalid date when the set's start
// could not be read (told), never a month in its place.
QDate DefaultRateDate();

// Writers: the rows written, or -1 after the database's own message. The rate is stored rounded
// to four decimals.
int InsertRate(const QString& code, const QString& name, const QDate& date, double rate);
int UpdateRate(qint64 serial, const QString& code, const QString& name, const QDate& date, double rate);
// Deletes the currency of the serial unless an account carries it (ReadCurrencyUse), read in the
// delete's own transaction; nothing shown.
ModMasterData::GuardedDelete DeleteRate(qint64 serial);

}  // namespace ModRate
