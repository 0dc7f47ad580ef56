/*
 * Builds SQL texts about sets and their monthly figures, stores them in the configuration database
 * and later runs them against admin.qzr. A builder quotes its values and then encodes the whole
 * statement; QueueUpdateSqls and QueueUpdateSqlsOnce both store such texts through Append, inside
 * a transaction they open themselves; ApplyUpdateList decodes each text and executes it. Nothing
 * is kept in memory between calls: the queue and the noted tokens are the shared state. A caller
 * that wants repeats skipped takes LastQueuedId before it queues, and needs the returned ids if it
 * may have to withdraw.
 */
#include "admin/UpdataList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "accountsets/Regions.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/SqlText.h"
#include "data/User.h"
#include "periodend/PeriodRows.h"
#include "platform/StepPoints.h"

namespace ModUpdataList {
namespace {

// A value between single quotes inside a queued statement.
QString Quoted(const QString& value) { return QLatin1Char('\'') + ModCommon::SqlEncode(value) + QLatin1Char('\''); }

// The second layer of doubling, over the one Quoted applies to a value. The name O'Neil stands as
// 'O''Neil' in the statement and as ''O''''Neil'' in the queue; SqlDecode in ApplyUpdateList takes
// off this outer layer only, leaving valid SQL.
QString Encoded(const QString& statement) { return ModCommon::SqlEncode(statement); }

// Empty when no user is current. The statistics insert and delete both take the name from here, so
// they still agree with each other.
QString UserName() {
  const ClsUser* user = ModCommon::CurrentUser();
  return user ? user->UserName : QString();
}

}  // namespace

// Compares against the listed names, case included, so a file called Admin.qzr does not count even
// where the file system ignores case. A missing folder lists nothing and gives "".
QString FindAdminDb(const QString& folder) {
  const QDir dir(folder);
  const QStringList files = dir.entryList(QDir::Files);
  return files.contains(QStringLiteral("admin.qzr")) ? dir.filePath(QStringLiteral("admin.qzr")) : QString();
}

QString GetAdminDbPath() { return FindAdminDb(ProgramFolder::DbFolder()); }

// False also covers a database that could not be opened or queried, so it does not prove that the
// name is absent.
bool IsClientListed(const QString& wrapName) {
  QString path = GetAdminDbPath();
  if (path.isEmpty()) return true;
  auto connection = Database::GetTemplateConnect(path, -1);
  if (!connection) return false;
  const auto rows = Database::GetTemplateRecordSet(QStringLiteral("select CUS_Id from TBL_Income_Basic where CUS_Name=?"),
                                                   *connection, {DbValue(wrapName)});
  Database::ReleaseConnection(connection);
  return rows && rows->RecordCount() > 0;
}

QString GetInsertClientSql(const QString& wrapName) {
  return Encoded(QStringLiteral("insert into TBL_Income_Basic(CUS_Name) values (") + Quoted(wrapName) +
                 QLatin1Char(')'));
}

// An empty result means there is no open set, no account information row, or a failed count. Test
// for it before queueing, since Append stores whatever text it is given.
QString GetInsertStatSql(int month) {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) return QString();
  const auto info = Database::GetRecordset(QStringLiteral("select AWI_CmpAdress,AWI_HY from TBL_AccountWrapInfo"));
  if (!info || info->RecordCount() == 0) return QString();
  const QString address = info->Value(0, 0).ToString();
  bool isNumber = false;
  // Parsing alone is not enough: "010" parses as 10, but its text differs from "10", so it is kept
  // as a written address.
  const qlonglong areaId = address.toLongLong(&isNumber);
  // An address that is an area id (its own decimal text) becomes the names of the area.
  const QString location = isNumber && QString::number(areaId) == address
                               ? GetAreaNames(address).replace(QLatin1Char('|'), QLatin1Char(' '))
                               : address;
  // The month's vouchers found by their indexed date text: working out the year and month of each
  // voucher of the year instead reads them all.
  const PeriodRows::MonthDates dates = PeriodRows::MonthOf(month, wrap->Yeared);
  // The range takes in From and leaves out To. count() skips vouchers whose attachment is NULL,
  // while sum() over no rows is NULL and needs the ifnull: attachments 2, 0 and NULL give bCount 2
  // and aCount 2.
  const auto counts = Database::GetRecordset(
      QStringLiteral("SELECT count(VCH_Attachment) as bCount, ifnull(sum(VCH_Attachment),0) as aCount "
                     "From TBL_BillMaster WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
      {DbValue(dates.From), DbValue(dates.To)});
  if (!counts) return QString();
  // Must stay in the order of the column list below, as the values are matched by position. Texts
  // go through Quoted, numbers stand bare.
  const QStringList values{Quoted(UserName()),
                           Quoted(wrap->Named),
                           Quoted(location),
                           QStringLiteral("True"),
                           QString::number(counts->Value(0, 0).ToInt64()),
                           QString::number(counts->Value(0, 1).ToInt64()),
                           QString::number(info->Value(0, 1).ToInt()),
                           QString::number(wrap->Yeared),
                           QString::number(month)};
  return Encoded(QStringLiteral("insert into TBL_Accountant_Stat(ACC_Name,ACC_AccountWrapName,ACC_Location,"
                                "ACC_ReceiptFlag,ACC_BillCount,ACC_ReceiptCount,ACC_Industry,ACC_Year,ACC_Month )"
                                "values(") +
                 values.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// The four conditions repeat values GetInsertStatSql writes. A change to how one of them is formed
// there has to be made here too, or the reopen finds no row.
QString GetDeleteStatSql(int month) {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) return QString();
  return Encoded(QStringLiteral("delete from TBL_Accountant_Stat where ACC_Name=") + Quoted(UserName()) +
                 QStringLiteral(" and ACC_AccountWrapName=") + Quoted(wrap->Named) +
                 QStringLiteral(" and ACC_Year=") + QString::number(wrap->Yeared) +
                 QStringLiteral(" and ACC_Month=") + QString::number(month));
}

// Has no condition on user, year or month, so all statistics rows under the old name move
// together.
QString GetRenameStatSql(const QString& newName, const QString& oldName) {
  return Encoded(QStringLiteral("update TBL_Accountant_Stat set ACC_AccountWrapName =") + Quoted(newName) +
                 QStringLiteral("where ACC_AccountWrapName=") + Quoted(oldName));
}

// The client list holds the name separately from the statistics, so a full rename needs this
// statement as well as the one from GetRenameStatSql.
QString GetRenameClientSql(const QString& newName, const QString& oldName) {
  return Encoded(QStringLiteral("update TBL_Income_Basic set CUS_Name=") + Quoted(newName) +
                 QStringLiteral(" where CUS_Name = ") + Quoted(oldName));
}

// Removes the set's rows for all users and months; its entry in TBL_Income_Basic is untouched.
QString GetDeleteWrapStatSql(const QString& wrapName) {
  return Encoded(QStringLiteral("delete from TBL_Accountant_Stat where ACC_AccountWrapName =") + Quoted(wrapName));
}

namespace {

// Adds the statements inside the transaction the caller holds; their ids, or nothing.
std::optional<std::vector<qint64>> Append(DbConnection& connection, const QStringList& encodedSqls,
                                          std::optional<qint64> heldAbove) {
  // Holds ids of rows really added. Skipped statements leave no id, so the list can be shorter
  // than the input, or empty, and still mean success.
  std::vector<qint64> ids;
  for (const QString& sql : encodedSqls) {
    // Trimmed before both the comparison and the insert, so the text looked up has the same form
    // as the text stored.
    const DbValue text(sql.trimmed());
    // With heldAbove 40, the same text under id 41 is skipped, while one under id 38 belongs to
    // earlier work and is added again.
    if (heldAbove) {
      const auto held = Database::GetTemplateRecordSet(
          QStringLiteral("SELECT count(*) FROM TBL_UpdateList WHERE UPL_SQL=? AND UPL_ID>?"), connection,
          {text, DbValue(*heldAbove)});
      if (!held) return std::nullopt;
      if (held->Value(0, 0).ToInt() > 0) continue;
    }
    if (Database::ExecuteTemplate(QStringLiteral("INSERT INTO TBL_UpdateList(UPL_SQL) VALUES(?)"), connection,
                                  {text}) <= 0) {
      return std::nullopt;
    }
    ids.push_back(connection.LastInsertRowId());
  }
  return ids;
}

bool Commit(DbConnection& connection) {
  if (!connection.Commit()) return false;
  Platform::StepDone("queue.committed");
  return true;
}

}  // namespace

// Test the optional, not the vector: an empty vector means the queue already held everything, and
// only nullopt is a failure.
std::optional<std::vector<qint64>> QueueUpdateSqls(const QStringList& encodedSqls, std::optional<qint64> heldAbove) {
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  if (!connection || !connection->Begin()) return std::nullopt;
  auto ids = Append(*connection, encodedSqls, heldAbove);
  if (!ids) {
    connection->Rollback();
    return std::nullopt;
  }
  if (!Commit(*connection)) return std::nullopt;
  return ids;
}

bool QueueUpdateSqlsOnce(const QStringList& encodedSqls, const QString& token) {
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  if (!connection || !connection->Begin()) return false;
  // The count tells the cases apart: 1 for a new token, 0 when OR IGNORE met one already noted,
  // negative for an error. Sharing the transaction with the statements means neither is ever
  // stored without the other.
  const int noted = Database::ExecuteTemplate(
      QStringLiteral("INSERT OR IGNORE INTO TBL_UpdateQueuedBy(UQB_Token) VALUES(?)"), *connection, {DbValue(token)});
  if (noted == 0) {
    connection->Rollback();  // queued before: nothing has changed
    return true;
  }
  // No heldAbove here: the token alone decides, because a look into the queue would miss
  // statements a replay has already removed.
  if (noted < 0 || !Append(*connection, encodedSqls, std::nullopt)) {
    connection->Rollback();
    return false;
  }
  return Commit(*connection);
}

// Uses substr rather than LIKE so that % and _ in a prefix are plain characters. Finding no token
// to delete is success too.
bool ForgetQueuedTokens(const QString& prefix) {
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  return connection && Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_UpdateQueuedBy WHERE substr(UQB_Token,1,?)=?"),
                                                 *connection, {DbValue(prefix.size()), DbValue(prefix)}) >= 0;
}

std::optional<qint64> LastQueuedId() {
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  if (!connection) return std::nullopt;
  // Ids only grow (a replayed statement's id is never given again), so whatever is queued later
  // lies above the highest one held now.
  const auto rows =
      Database::GetTemplateRecordSet(QStringLiteral("SELECT ifnull(max(UPL_ID),0) FROM TBL_UpdateList"), *connection);
  Database::ReleaseConnection(connection);
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  return rows->Value(0, 0).ToInt64();
}

// Deletes by id, not by text, so an identical statement queued by another operation stays.
bool WithdrawUpdateSql(const std::vector<qint64>& ids) {
  if (ids.empty()) return true;
  auto connection = Database::GetTemplateConnect(Database::ConfigKind);
  if (!connection) return false;
  std::vector<DbStatement> batch;
  for (const qint64 id : ids) {
    batch.emplace_back(QStringLiteral("DELETE FROM TBL_UpdateList WHERE UPL_ID=?"), DbParams{DbValue(id)});
  }
  return Database::ExecuteBatchOn(batch, *connection);
}

bool ApplyUpdateList() {
  const QString adminPath = GetAdminDbPath();
  if (adminPath.isEmpty()) return true;
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  // Id order matters because statements build on each other: a rename has to follow the insert
  // whose row it renames.
  const auto queue = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT UPL_ID,UPL_SQL FROM TBL_UpdateList WHERE UPL_IsUsed=FALSE ORDER BY UPL_ID"), *config);
  if (!queue) return false;
  QString path = adminPath;
  auto admin = Database::GetTemplateConnect(path, -1);
  if (!admin) return false;
  for (int row = 0; row < queue->RecordCount(); ++row) {
    const QString statement = ModCommon::SqlDecode(queue->Value(row, 1).ToString());
    // Only a negative result stops the replay. An update or delete that matches no row returns 0,
    // counts as applied and leaves the queue. A refused statement stays queued, and those behind
    // it wait so that the order holds.
    if (Database::ExecuteTemplate(statement, *admin) < 0) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModUpdataList.ApplyUpdateList"),
                                              Database::LastError() + QStringLiteral("   ") + statement));
      return false;
    }
    // A statement that stayed queued after it was applied would be applied twice next time.
    if (Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_UpdateList WHERE UPL_ID=?"), *config,
                                  {queue->Value(row, 0)}) < 0) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModUpdataList.ApplyUpdateList"), Database::LastError()));
      return false;
    }
  }
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  // Checked after the replay, since a queued insert or rename may just have listed the set; asking
  // earlier could add it a second time.
  if (wrap && !IsClientListed(wrap->Named)) {
    if (Database::ExecuteTemplate(QStringLiteral("insert into TBL_Income_Basic(CUS_Name) values (?)"), *admin,
                                  {DbValue(wrap->Named)}) < 0) {
      return false;
    }
  }
  return true;
}

QString UploadedLogPath() {
  return ProgramFolder::UploadFolder() + QLatin1Char('/') + ModCommon::GetComputerName() + QStringLiteral(".dat");
}

// The upload folder is not created here; while it is missing the answer is false and nothing is
// copied.
bool CopyLogToUpload() {
  if (!ModCommon::FolderExists(ProgramFolder::UploadFolder())) return false;
  // Replaced in one step: a management end collecting now finds the old copy or the new one, never
  // an empty or half one; and the copy is no more open to others than the log it comes from.
  return ModCommon::CopyWholeWritable(ModLog::GetOperationLogPath(), UploadedLogPath());
}

// Both separators are there even for an unknown code, which gives "||"; GetInsertStatSql turns
// them into blanks.
QString GetAreaNames(const QString& areaId) {
  const auto names = ModRegion::LookupArea(areaId).value_or(ModRegion::AreaNames{});
  return names.province + QLatin1Char('|') + names.city + QLatin1Char('|') + names.area;
}

}  // namespace ModUpdataList
