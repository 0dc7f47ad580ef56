/*
 * Keeps the users of TBL_User and decides whether a typed password lets one in. The ClsUser
 * methods work on the configuration database, each fetching its connection anew, while
 * LogOnToOpenSet works on the shared connection. Both logons go through CheckUserRow inside a
 * transaction of their own, which replaces a password kept as typed by its hash, and only the
 * commit makes that count as accepted. The user at work is held apart from the tables, in one
 * process-wide slot that SetCurrentUser fills and the logons here leave alone.
 */
#include "data/User.h"

#include "data/ConnectionTransaction.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/SharedTransaction.h"

namespace {

// Pass withFlags only when the query selects USR_Default and USR_Display: otherwise each lookup
// would log a warning and read the Empty value. Without it the two flags keep what a new ClsUser
// has.
ClsUser UserFromRow(const Recordset& rows, bool withFlags) {
  ClsUser user;
  user.UserID = rows[QStringLiteral("USR_Id")].ToString();
  user.UserName = rows[QStringLiteral("USR_Name")].ToString();
  user.UserPwd = rows[QStringLiteral("USR_Pwd")].ToString();
  user.UserAuth = rows[QStringLiteral("USR_Auth")].ToInt();
  user.UserDesc = rows[QStringLiteral("USR_Desc")].ToString();
  if (withFlags) {
    user.IsDefault = rows[QStringLiteral("USR_Default")].ToBool();
    user.IsDisplay = rows[QStringLiteral("USR_Display")].ToBool();
  }
  return user;
}

// Inside the caller's transaction on `db`: checks the typed password against the row with this id
// (and this name, where given) and rewrites a password kept as typed. *stored gets what the row
// keeps afterwards.
ClsUser::LogOnResult CheckUserRow(DbConnection& db, const QString& id, const QString& name, const QString& typed,
                                  QString* stored) {
  using Result = ClsUser::LogOnResult;
  // Null, not empty, means "no name given": an empty but non-null name is still compared with
  // USR_Name. The same test decides below whether a second value is bound, so placeholders and
  // values stay equal in number.
  const QString where =
      name.isNull() ? QStringLiteral(" WHERE USR_Id=?") : QStringLiteral(" WHERE USR_Id=? AND USR_Name=?");
  DbParams key{id};
  if (!name.isNull()) key.emplace_back(name);
  const auto rows = Database::GetRecordsetOn(QStringLiteral("SELECT USR_Pwd FROM TBL_User") + where, db, key);
  if (!rows) return Result::Failed;
  if (rows->RecordCount() == 0) return Result::Failed;  // deleted meanwhile by another copy
  *stored = rows->Value(0, 0).ToString();
  // The verdict rests on the row as read inside the transaction, not on anything the caller read
  // earlier. Right falls through to Accepted with nothing written.
  const Passwords::Verdict verdict = Passwords::Check(*stored, typed);
  if (verdict == Passwords::Verdict::Wrong) return Result::Wrong;
  if (verdict == Passwords::Verdict::RightButRewrite) {
    const std::optional<QString> hash = Passwords::Stored(typed);
    if (!hash) return Result::Failed;
    // The password as typed is to leave the file, not to linger in the space its row gave up.
    if (Database::ExecuteOn(QStringLiteral("PRAGMA secure_delete=ON"), db) < 0) return Result::Failed;
    // Values bind in the order of the question marks: the hash for SET comes first, then the id
    // and, where given, the name for WHERE.
    DbParams values{*hash};
    values.insert(values.end(), key.begin(), key.end());
    // Exactly one row must change; a count of 0 or of 2 fails the logon as an error does, and the
    // caller then returns without committing.
    if (Database::ExecuteOn(QStringLiteral("UPDATE TBL_User SET USR_Pwd=?") + where, db, values) != 1) {
      return Result::Failed;
    }
    *stored = *hash;
  }
  return Result::Accepted;
}

// Made at the first call and empty until a user is set. Being reached through a function, it is
// ready even if used while other statics are being initialised.
std::optional<ClsUser>& Current() {
  static std::optional<ClsUser> user;
  return user;
}

}  // namespace

// Nothing means the table could not be read; an empty list means it was read and holds no users.
std::optional<std::vector<ClsUser>> ClsUser::GetUsers() {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return std::nullopt;
  auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT USR_Id, USR_Name, USR_Desc, USR_Auth, USR_Pwd, USR_Default, USR_Display "
                     "FROM TBL_User ORDER BY USR_Id"),
      *config);
  if (!rows) return std::nullopt;
  std::vector<ClsUser> users;
  for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) users.push_back(UserFromRow(*rows, true));
  return users;
}

// UserPwd goes in as it stands, no hash being made here. IsDefault and IsDisplay are not part of
// the insert, so the new row gets the table's own defaults whatever the object holds.
bool ClsUser::Save() {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  if (Database::ExecuteTemplate(
          QStringLiteral("INSERT INTO TBL_User(USR_Name,USR_Auth,USR_Pwd,USR_Desc) VALUES(?,?,?,?)"),
          *config, {UserName, UserAuth, UserPwd, UserDesc}) < 0) {
    return false;
  }
  // The id must come from the same connection that ran the insert, before it inserts anything
  // else. When the insert fails, UserID stays as it was.
  UserID = QString::number(config->LastInsertRowId());
  return true;
}

// Writes the password this object holds, so an object loaded before a logon rewrote the row would
// put the old value back; UpDataKeepingPassword leaves the column alone. False also when no row
// has this id.
bool ClsUser::UpData() const {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  return Database::ExecuteTemplate(
             QStringLiteral("UPDATE TBL_User SET USR_Name=?, USR_Desc=?, USR_Auth=?, USR_Pwd=?, "
                            "USR_Default=?, USR_Display=? WHERE USR_Id=?"),
             *config, {UserName, UserDesc, UserAuth, UserPwd, IsDefault, IsDisplay, UserID}) > 0;
}

bool ClsUser::UpDataKeepingPassword() {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  if (Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET USR_Name=?, USR_Desc=?, USR_Auth=?, "
                                               "USR_Default=?, USR_Display=? WHERE USR_Id=?"),
                                *config, {UserName, UserDesc, UserAuth, IsDefault, IsDisplay, UserID}) <= 0) {
    return false;
  }
  // The object may have been loaded before the password changed; taking over the row's present
  // value keeps a later UpData from writing the old one back.
  const auto rows = Database::GetTemplateRecordSet(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=?"),
                                                   *config, {UserID});
  if (!rows || rows->RecordCount() == 0) return false;
  UserPwd = rows->Value(0, 0).ToString();
  return true;
}

bool ClsUser::DelData() const {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  // Zero rows is a success here, unlike in UpData: a user already deleted is gone, which is what
  // was asked.
  return Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_User WHERE USR_Id=?"), *config,
                                   {UserID}) >= 0;
}

bool ClsUser::SetDefault(qint64 userId) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  // Both or neither: a failure between the two must not leave the logon without a default.
  return Database::ExecuteBatchOn(
      std::vector<DbStatement>{
          QStringLiteral("UPDATE TBL_User SET USR_Default=FALSE"),
          {QStringLiteral("UPDATE TBL_User SET USR_Default=TRUE WHERE USR_Id=?"), {userId}}},
      *config);
}

ClsUser::LogOnResult ClsUser::LogOn(const QString& userId, const QString& typed, ClsUser* loggedOn) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return LogOnResult::Failed;
  // Opened before the password is read, so that the check, the rewrite to a hash and the move of
  // the default flag belong to one unit. The returns before Commit leave it uncommitted.
  ConnectionTransaction transaction(*config);
  if (!transaction.IsOpen()) return LogOnResult::Failed;
  QString stored;
  // The null name makes CheckUserRow match by id alone.
  const LogOnResult checked = CheckUserRow(*config, userId, QString(), typed, &stored);
  if (checked != LogOnResult::Accepted) return checked;
  // The flag is cleared on all rows first; in the other order the user just marked would be
  // cleared as well.
  if (Database::ExecuteOn(QStringLiteral("UPDATE TBL_User SET USR_Default=FALSE"), *config) < 0 ||
      Database::ExecuteOn(QStringLiteral("UPDATE TBL_User SET USR_Default=TRUE WHERE USR_Id=?"), *config,
                          {userId}) < 0) {
    return LogOnResult::Failed;
  }
  // Read after the updates and inside the same transaction, so the object carries the new hash and
  // the default flag. It is filled before the commit: use it only when the result is Accepted.
  if (loggedOn) {
    const auto rows = Database::GetRecordsetOn(
        QStringLiteral("SELECT USR_Id, USR_Name, USR_Desc, USR_Auth, USR_Pwd, USR_Default, USR_Display "
                       "FROM TBL_User WHERE USR_Id=?"),
        *config, {userId});
    if (!rows || rows->RecordCount() == 0) return LogOnResult::Failed;
    *loggedOn = UserFromRow(*rows, true);
  }
  return transaction.Commit() ? LogOnResult::Accepted : LogOnResult::Failed;
}

namespace ModUser {

ClsUser::LogOnResult LogOnToOpenSet(ClsUser& user, const QString& typed) {
  // Only a password kept as typed asks for a write: a set file that is only read is logged on to
  // as before.
  const auto rows = Database::GetRecordsetOn(
      QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=? AND USR_Name=?"), Database::Connection(),
      {user.UserID, user.UserName});
  if (!rows || rows->RecordCount() == 0) return ClsUser::LogOnResult::Failed;
  const QString asRead = rows->Value(0, 0).ToString();
  // Right and Wrong are settled from this plain read, with no transaction. Only RightButRewrite
  // goes on to the steps below.
  switch (Passwords::Check(asRead, typed)) {
    case Passwords::Verdict::Wrong: return ClsUser::LogOnResult::Wrong;
    case Passwords::Verdict::Right: user.UserPwd = asRead; return ClsUser::LogOnResult::Accepted;
    case Passwords::Verdict::RightButRewrite: break;
  }
  // A set file this user may only read keeps its row as it is: the password was right, and
  // refusing the logon would lock the user out of books they may read.
  if (Database::Connection().IsReadOnly()) {
    user.UserPwd = asRead;
    return ClsUser::LogOnResult::Accepted;
  }
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return ClsUser::LogOnResult::Failed;
  QString stored;
  // The row is checked afresh, since another copy may have changed it after the first read. If
  // that copy already stored the hash, the verdict is now Right and nothing is rewritten; if it
  // set another password, the logon ends as Wrong.
  const ClsUser::LogOnResult checked =
      CheckUserRow(transaction.Connection(), user.UserID, user.UserName, typed, &stored);
  if (checked != ClsUser::LogOnResult::Accepted) return checked;
  if (!transaction.Commit()) return ClsUser::LogOnResult::Failed;
  // Taken over only after the commit, so a failed logon leaves the caller's object unchanged.
  user.UserPwd = stored;
  return checked;
}

QString GetCurrentUserName() {
  const ClsUser* user = ModCommon::CurrentUser();
  return user ? user->UserName : QString();
}

std::optional<ClsUser> GetUserByName(const QString& name) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT USR_Id, USR_Name, USR_Desc, USR_Auth, USR_Pwd FROM TBL_User WHERE USR_Name=?"),
      {name});
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  // Where several rows share the name, the first one returned is used, and the query sets no
  // order. The flags are not selected, hence false.
  return UserFromRow(*rows, false);
}

std::optional<QStringList> GetUserNamesOfOpenSet() {
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT USR_Name FROM TBL_User ORDER BY USR_Id"));
  if (!rows) return std::nullopt;
  QStringList names;
  for (int r = 0; r < rows->RecordCount(); ++r) names << rows->Value(r, 0).ToString();
  return names;
}

}  // namespace ModUser

namespace ModCommon {

// Points into the slot itself: a later SetCurrentUser changes what an earlier pointer shows, and
// after ClearCurrentUser that pointer must not be used.
ClsUser* CurrentUser() { return Current() ? &*Current() : nullptr; }
void SetCurrentUser(const ClsUser& user) { Current() = user; }
void ClearCurrentUser() { Current().reset(); }

}  // namespace ModCommon
