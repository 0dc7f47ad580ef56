/*
 * Keeps the currency rows of TBL_Rate: looks up a rate, lists and reads rows, writes them and
 * deletes them. Accounts refer to a currency by its code while rows are addressed by serial, so
 * the check for use joins the two tables. That one check serves both the callers' question and the
 * guarded delete.
 */
#include "masterdata/ModRate.h"

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/VbFormat.h"
#include "opening/OpeningPeriod.h"
#include "platform/Clock.h"

namespace ModRate {

QString RateText(double rate) { return ModFormat::FormatNumber(rate, QStringLiteral("#,##0.0000")); }

std::optional<bool> ReadCurrencyUse(const QString& serial) {
  bool number = false;
  const qint64 key = serial.trimmed().toLongLong(&number);
  // Text that is no number cannot name a row, so it is answered as used without asking the
  // database.
  if (!number) return true;
  const std::optional<DbValue> count = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_Account a, TBL_Rate b WHERE a.ACC_BZ = b.Rat_Code AND b.RAT_Serial = ?"),
      {key});
  if (!count) return std::nullopt;
  return count->ToInt64() > 0;
}

bool IsCurrencyUsed(const QString& serial) { return ReadCurrencyUse(serial).value_or(true); }

std::optional<double> GetRateByCode(const QString& code) {
  const std::optional<DbValue> rate =
      Database::GetValue(QStringLiteral("SELECT RAT_Rate FROM TBL_Rate WHERE Rat_Code = ?"), {code});
  // The order matters: a failed read or a stored NULL gives nothing, and only then does an empty
  // value, the sign that no row matched, become 0.
  if (!rate || rate->IsNull()) return std::nullopt;
  if (rate->IsEmpty()) return 0.0;
  return rate->ToDouble();
}

// The texts are used as passed, without trimming, so a blank typed in a filter is searched for as
// well.
std::optional<Recordset> SearchRates(const QString& code, const QString& name, const QDate& date) {
  QString sql = QStringLiteral(
      "SELECT RAT_Serial, Rat_Code, RAT_Type, RAT_Date, RAT_Rate FROM TBL_Rate WHERE 1 <> 2");
  if (!code.isEmpty()) sql += QStringLiteral(" AND Rat_Code LIKE ") + ModCommon::LikeContains(code);
  if (!name.isEmpty()) sql += QStringLiteral(" AND RAT_Type LIKE ") + ModCommon::LikeContains(name);
  // The date is matched as text: 5 March 2024 looks for "2024-03-05" within the stored value. An
  // invalid date leaves the filter out.
  if (date.isValid()) sql += QStringLiteral(" AND RAT_Date LIKE ") + ModCommon::LikeContains(DateText::Iso(date));
  sql += QStringLiteral(" ORDER BY RAT_Serial");
  return Database::GetRecordset(sql);
}

std::optional<RateRow> ReadRate(qint64 serial) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT RAT_Serial, Rat_Code, RAT_Type, RAT_Date, RAT_Rate FROM TBL_Rate WHERE RAT_Serial = ?"),
      {serial});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  RateRow row;
  row.serial = rs->Field(0).ToInt64();
  row.code = rs->Field(1).ToString();
  row.name = rs->Field(2).ToString();
  // A date that cannot be parsed becomes an invalid QDate; the rest of the row is still returned.
  row.date = DateText::ParseDate(rs->Field(3).ToString()).value_or(QDate());
  row.rate = rs->Field(4).ToDouble();
  return row;
}

QDate DefaultRateDate() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) return Platform::Today();
  const std::optional<int> month = Opening::ReadFirstBookMonth();
  // Stops here with an invalid date rather than falling back to today, so the caller can see that
  // the start month is unknown.
  if (!month) return QDate();
  // Year 2024 with start month 4 gives 2024-04-01. A month outside 1 to 12 makes the date invalid,
  // and today is used instead.
  const QDate first(wrap->Yeared, *month, 1);
  return first.isValid() ? first : Platform::Today();
}

int InsertRate(const QString& code, const QString& name, const QDate& date, double rate) {
  // RAT_Serial is not among the columns, so the caller gets back only a row count. Rounding
  // happens here and in UpdateRate, whatever the caller passes: 7.12346 is stored as 7.1235.
  return Database::ExecuteSql(
      QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES (?, ?, ?, ?)"),
      {code, name, DbValue(date), Amount::Round(rate, 4)});
}

int UpdateRate(qint64 serial, const QString& code, const QString& name, const QDate& date, double rate) {
  return Database::ExecuteSql(
      QStringLiteral("UPDATE TBL_Rate SET Rat_Code = ?, RAT_Type = ?, RAT_Date = ?, RAT_Rate = ? WHERE RAT_Serial = ?"),
      {code, name, DbValue(date), Amount::Round(rate, 4), serial});
}

ModMasterData::GuardedDelete DeleteRate(qint64 serial) {
  // The check is passed as a function, not as a finished answer, so that it can be run at the time
  // of the delete. The serial is turned into text only because ReadCurrencyUse takes it so.
  return ModMasterData::DeleteUnless([serial] { return ReadCurrencyUse(QString::number(serial)); },
                                     {QStringLiteral("DELETE FROM TBL_Rate WHERE RAT_Serial = ?"), {serial}});
}

}  // namespace ModRate
