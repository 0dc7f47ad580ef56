#include "data/User.h"

#include "data/Database.h"

namespace {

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

std::optional<ClsUser>& Current() {
  static std::optional<ClsUser> user;
  return user;
}

}  // namespace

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

bool ClsUser::Save() {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  if (Database::ExecuteTemplate(
          QStringLiteral("INSERT INTO TBL_User(USR_Name,USR_Auth,USR_Pwd,USR_Desc) VALUES(?,?,?,?)"),
          *config, {UserName, UserAuth, UserPwd, UserDesc}) < 0) {
    return false;
  }
  UserID = QString::number(config->LastInsertRowId());
  return true;
}

bool ClsUser::UpData() const {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  return Database::ExecuteTemplate(
             QStringLiteral("UPDATE TBL_User SET USR_Name=?, USR_Desc=?, USR_Auth=?, USR_Pwd=?, "
                            "USR_Default=?, USR_Display=? WHERE USR_Id=?"),
             *config, {UserName, UserDesc, UserAuth, UserPwd, IsDefault, IsDisplay, UserID}) > 0;
}

bool ClsUser::DelData() const {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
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

namespace ModUser {

QString GetCurrentUserName() {
  const ClsUser* user = ModCommon::CurrentUser();
  return user ? user->UserName : QString();
}

std::optional<ClsUser> GetUserByName(const QString& name) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT USR_Id, USR_Name, USR_Desc, USR_Auth, USR_Pwd FROM TBL_User WHERE USR_Name=?"),
      {name});
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  return UserFromRow(*rows, false);
}

QStringList GetUserNamesOfOpenSet() {
  QStringList names;
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT USR_Name FROM TBL_User ORDER BY USR_Id"));
  if (!rows) return names;
  for (int r = 0; r < rows->RecordCount(); ++r) names << rows->Value(r, 0).ToString();
  return names;
}

}  // namespace ModUser

namespace ModCommon {

ClsUser* CurrentUser() { return Current() ? &*Current() : nullptr; }
void SetCurrentUser(const ClsUser& user) { Current() = user; }
void ClearCurrentUser() { Current().reset(); }

}  // namespace ModCommon
