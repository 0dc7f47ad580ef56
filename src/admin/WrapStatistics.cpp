/*
 * Gathers the open account set's facts for its current period into a local statistics database and
 * submits the unsent rows to a service. UpdateWrapStatistics reads the year file, turns codes into
 * names, counts the month's vouchers and stores the row with AWI_IsSend at 0. SendWrapStatistics
 * picks up rows with that flag and sets it to 1 through SetSendFlag once they are accepted, so the
 * flag is what links the two. Both open their own connection to the statistics database and must
 * release it on every way out after that. ReportAccountInfo bypasses that database and submits
 * straight from the year file.
 */
#include "admin/WrapStatistics.h"

#include <QFileInfo>
#include <initializer_list>

#include "accountsets/AccountWrap.h"
#include "admin/DriveUpgrade.h"
#include "admin/Soap.h"
#include "admin/Installation.h"
#include "admin/Version.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "periodend/PeriodRows.h"

namespace ModUpdateWrapInfo {
namespace {

// The code is the position in the list, blanks around it ignored: with two names " 1 " gives the
// second, while "2", "-1", "x" and an empty code give the empty text. Inserting a name anywhere
// but at the end would shift the meaning of stored codes.
QString CodeName(const QString& code, std::initializer_list<const char*> names) {
  bool isNumber = false;
  const int index = code.trimmed().toInt(&isNumber);
  if (!isNumber || index < 0 || index >= static_cast<int>(names.size())) return QString();
  return QString::fromUtf8(*(names.begin() + index));
}

void LogFailure(const char* where, const QString& why) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModUpdateWrapInfo.") + QString::fromLatin1(where), why));
}

}  // namespace

QString StatisticsPath() { return ProgramFolder::StatisticsDbPath(); }

QString GetSystemText(const QString& code) { return CodeName(code, {"企业会计制度", "新企业会计制度"}); }
QString GetScaleText(const QString& code) { return CodeName(code, {"5人或5人以上", "10人或10人以上", "20人或20人以上"}); }
QString GetBillTypeText(const QString& code) { return CodeName(code, {"记账", "收、付、转"}); }

QString GetIndustryText(const QString& id) {
  const auto name = Database::GetValue(QStringLiteral("select KND_Name from TBL_Kind where KND_ID = ?"), {DbValue(id)});
  return name ? name->ToString() : QString();
}

QString YearMonth(int year, int period) {
  // The period is padded to two digits: 2024 and 3 give "202403", and period 13 gives "202413".
  // The text is half of the key under which a statistics row is stored.
  return QString::number(year) + QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0'));
}

qint64 CountMonthVouchers(DbConnection& connection, int year, int period) {
  // Period 13 has no calendar month, so it counts as 0 without a query, and MonthOf is only asked
  // about 1 to 12.
  if (period < 1 || period > 12) return 0;
  const PeriodRows::MonthDates month = PeriodRows::MonthOf(period, year);
  // The upper bound is exclusive, so month.To has to be the first day after the month.
  const auto count = Database::GetRecordsetOn(
      QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"), connection,
      {DbValue(month.From), DbValue(month.To)});
  // -1 keeps a failed count apart from a month without vouchers; UpdateWrapStatistics stops on it
  // instead of storing a wrong figure.
  return count ? count->Value(0, 0).ToInt64() : -1;
}

bool UpdateWrapStatistics(const QString& dbName) {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const int period = set.GetCurrentRange(false);
  const int year = set.GetYear().toInt();
  // A year that toInt cannot convert comes out as 0 and stops here, before any database is
  // touched.
  if (period < 1 || year <= 0) return false;
  const QString yearMonth = YearMonth(year, period);

  // The file is the program folder's own (made at start); one that has gone missing since is
  // not made here, so that the user hears of it.
  QString path = ProgramFolder::DbFolder() + QLatin1Char('/') + dbName + QStringLiteral(".qzr");
  if (!QFileInfo::exists(path)) {
    LogFailure("UpdateWrapStatistics", path + QStringLiteral(" is missing"));
    return false;
  }
  const auto facts = Database::GetRecordset(
      QStringLiteral("SELECT AWI_AccountWrapName,AWI_KJZD,AWI_QYGM,AWI_BillType,AWI_BWBName,AWI_KJND,AWI_ZTQYRQ,"
                     "AWI_CreateDate,AWI_HY FROM TBL_AccountWrapInfo"));
  if (!facts) {
    LogFailure("UpdateWrapStatistics", Database::LastError());
    return false;
  }
  const qint64 vouchers = CountMonthVouchers(Database::Connection(), year, period);
  if (vouchers < 0) {
    LogFailure("UpdateWrapStatistics", Database::LastError());
    return false;
  }
  // Opened only after the facts and the voucher count have been read, so the returns above have no
  // connection to release. Each exit from here on that holds one releases it.
  auto statistics = Database::GetTemplateConnect(path, -1);
  if (!statistics) return false;
  const QString passport = ModInstallation::Passport();
  const QString version = ModInet::GetVersion();
  std::vector<DbStatement> rows;
  for (int row = 0; row < facts->RecordCount(); ++row) {
    // A null becomes the empty text. For the three codes that means a null is refused below like
    // an unknown code; a null name or date is stored as empty text.
    const auto field = [&](const char* name) { return ModCommon::NullToEmpty(facts->Value(row, QString::fromLatin1(name))).ToString(); };
    // A code no table knows is a damaged year file, not a fact to count: the month close is
    // stopped so that the user looks at the set.
    const QString system = GetSystemText(field("AWI_KJZD"));
    const QString scale = GetScaleText(field("AWI_QYGM"));
    const QString billType = GetBillTypeText(field("AWI_BillType"));
    if (system.isEmpty() || scale.isEmpty() || billType.isEmpty()) {
      LogFailure("UpdateWrapStatistics", QStringLiteral("a code outside its table: AWI_KJZD=") + field("AWI_KJZD") +
                                             QStringLiteral(" AWI_QYGM=") + field("AWI_QYGM") +
                                             QStringLiteral(" AWI_BillType=") + field("AWI_BillType"));
      // Statements have only been gathered in rows so far, so leaving here writes nothing, not
      // even for facts rows that passed before this one.
      Database::ReleaseConnection(statistics);
      return false;
    }
    // Set name and month form the key, and the conflict clause needs a unique index on both. A
    // second run for "202403" rewrites the existing row and puts AWI_IsSend back to 0, so the new
    // figures are sent even if the old ones had been. The thirteen parameters follow the column
    // list; the flag is the literal 0 at its end.
    rows.emplace_back(
        QStringLiteral(
            "INSERT INTO tbl_accountwrapinfo(AWI_AccountWrapName,AWI_KJZD,AWI_QYGM,AWI_BillType,AWI_BWBName,AWI_KJND,"
            "AWI_ZTQYRQ,AWI_CreateDate,AWI_HY,AWI_YearMonth,AWI_BillAmount,AWI_Passport,AWI_Version,AWI_IsSend) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,0) "
            "ON CONFLICT (AWI_AccountWrapName,AWI_YearMonth) DO UPDATE SET AWI_KJZD=excluded.AWI_KJZD,"
            "AWI_QYGM=excluded.AWI_QYGM,AWI_BillType=excluded.AWI_BillType,AWI_BWBName=excluded.AWI_BWBName,"
            "AWI_KJND=excluded.AWI_KJND,AWI_ZTQYRQ=excluded.AWI_ZTQYRQ,AWI_CreateDate=excluded.AWI_CreateDate,"
            "AWI_HY=excluded.AWI_HY,AWI_BillAmount=excluded.AWI_BillAmount,AWI_Passport=excluded.AWI_Passport,"
            "AWI_Version=excluded.AWI_Version,AWI_IsSend=0"),
        DbParams{DbValue(field("AWI_AccountWrapName")), DbValue(system), DbValue(scale), DbValue(billType),
                 DbValue(field("AWI_BWBName")), DbValue(facts->Value(row, QStringLiteral("AWI_KJND")).ToInt64()),
                 DbValue(field("AWI_ZTQYRQ")), DbValue(field("AWI_CreateDate")),
                 DbValue(GetIndustryText(field("AWI_HY"))), DbValue(yearMonth), DbValue(vouchers), DbValue(passport),
                 DbValue(version)});
  }
  const bool written = Database::ExecuteBatchOn(rows, *statistics);
  if (!written) LogFailure("UpdateWrapStatistics", Database::LastError());
  Database::ReleaseConnection(statistics);
  return written;
}

bool SetSendFlag(DbConnection& connection, int flag, const QString& wrapName, const QString& yearMonth) {
  // A negative result counts as the failure. Zero passes, so a name and month that match no row
  // are not reported.
  return Database::ExecuteTemplate(
             QStringLiteral("update tbl_accountwrapinfo set AWI_IsSend = ? where AWI_AccountWrapName = ? and "
                            "AWI_YearMonth = ?"),
             connection, {DbValue(flag), DbValue(wrapName), DbValue(yearMonth)}) >= 0;
}

bool SendWrapStatistics(const QString& dbPath) {
  if (!QFileInfo::exists(dbPath)) return false;
  QString path = dbPath;
  auto statistics = Database::GetTemplateConnect(path, -1);
  if (!statistics) return false;
  // The loop below reads these columns by position: 0 to 11 go out as texts and 12 is the voucher
  // count. Positions 2 and 11, set name and month, also serve as the key for SetSendFlag, so a
  // changed column list must be followed there.
  const auto unsent = Database::GetTemplateRecordSet(
      QStringLiteral("select AWI_Passport,AWI_Version,AWI_AccountWrapName,AWI_KJZD,AWI_QYGM,AWI_BillType,AWI_BWBName,"
                     "AWI_KJND,AWI_ZTQYRQ,AWI_CreateDate,AWI_HY,AWI_YearMonth,AWI_BillAmount from tbl_accountwrapinfo "
                     "where AWI_IsSend = 0 order by rowid"),
      *statistics);
  bool ok = unsent.has_value();
  // Testing ok first keeps a failed query from being dereferenced, and ends the loop when a flag
  // could not be set.
  for (int row = 0; ok && row < unsent->RecordCount(); ++row) {
    QStringList texts;
    for (int field = 0; field < 12; ++field) texts << ModCommon::NullToEmpty(unsent->Value(row, field)).ToString();
    const QString reply = ModSoap::SubmitAccountStat(texts, static_cast<int>(unsent->Value(row, 12).ToInt64()));
    // No answer at all: the service is out of reach, and every further row would wait out its
    // time-out again. The rows wait for the next call.
    if (reply.trimmed().isEmpty()) break;
    // Only the service's "000" says it took the row; any other status leaves the row for the
    // next call.
    if (!reply.trimmed().startsWith(QLatin1String("000"))) continue;
    // Each row is marked as soon as it is accepted, so a round that breaks off later does not send
    // the accepted ones again.
    ok = SetSendFlag(*statistics, 1, texts.at(2), texts.at(11));
  }
  // Leaving the loop on a missing reply still comes through here, with ok true, so the connection
  // is released in that case too.
  Database::ReleaseConnection(statistics);
  return ok;
}

void CopyStatisticsToDrive(const QString& passport) {
  const auto drive = ModUdriveAuth::FindUpdateDrive(passport);
  if (!drive) return;
  ModFile::CopyToFolder(StatisticsPath(), drive->Root + QStringLiteral("/Config"));
}

}  // namespace ModUpdateWrapInfo

namespace ModInet {

bool ReportAccountInfo() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  // The query itself turns the scheme into text: a nonzero AWI_BillType gives the first name, zero
  // or null the second. These are the same two texts GetBillTypeText uses.
  const auto facts = Database::GetRecordset(
      QStringLiteral("SELECT iif(AWI_BillType,'收、付、转','记账') as BillType,AWI_BWBName,AWI_ZTQYRQ FROM TBL_AccountWrapInfo"));
  // Without an open set or a facts row there is nothing to submit, and the service is not called.
  // Only the first row is read below.
  if (!wrap || !facts || facts->RecordCount() == 0) return false;
  const QString reply = ModSoap::SubmitAccountInfo(
      ModInstallation::Passport(), QStringLiteral("企业会计制度"), wrap->Named, facts->Value(0, 0).ToString(),
      ModCommon::NullToEmpty(facts->Value(0, 1)).ToString(), ModCommon::NullToEmpty(facts->Value(0, 2)).ToString());
  // Any reply that is not empty counts as an answer; its status is not looked at, unlike in
  // SendWrapStatistics.
  return !reply.isEmpty();
}

}  // namespace ModInet
