#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One row of TBL_User in the configuration database, with the operations that read and write the
// table. A plain value: creating one reads nothing. Texts are kept as typed; quoting happens
// only where they meet SQL. UserPwd is the password as stored (Passwords::Stored): a hash, empty,
// or, in a row of an older release nobody has logged on with since, the password as typed.
class ClsUser {
 public:
  // Roles, in USR_Auth.
  static constexpr int Admin = 1;       // 管理员
  static constexpr int Enterer = 2;     // 输入员
  static constexpr int Reviewer = 3;    // 审核员
  static constexpr int Supervisor = 4;  // 主管

  QString UserID;  // USR_Id as text; empty until saved or read
  QString UserName;
  QString UserDesc;
  int UserAuth = 0;
  QString UserPwd;  // as stored, never as typed: see Passwords
  bool IsDefault = false;
  bool IsDisplay = false;

  // Every user, in the table's order; an empty list for an empty table; nothing when the
  // configuration database cannot be read (already logged).
  static std::optional<std::vector<ClsUser>> GetUsers();
  // Inserts this user and sets UserID to the new key. False when the insert failed.
  bool Save();
  // Rewrites this user's row. False when the statement failed or no row has this id.
  bool UpData() const;
  // UpData for all but the password: the row keeps the one it holds now, which may be newer than
  // UserPwd (changed or made a hash since this object was read), and UserPwd becomes it.
  bool UpDataKeepingPassword();
  // Deletes this user's row. False when the statement failed.
  bool DelData() const;
  // Makes the user with this id the only default user (none when no row has the id).
  static bool SetDefault(qint64 userId);

  // The logon of the user with this id, in one transaction on the configuration database: the
  // typed password is checked against the row as it stands (another copy of the program may have
  // changed it since the list was read), a password an older release kept as typed is replaced by
  // its hash, and the user becomes the only default user. Accepted fills *loggedOn with the row as
  // it now stands. Wrong and Failed (a statement, the lock, the library; the reason is remembered
  // as Database's last failure) change nothing.
  enum class LogOnResult { Accepted, Wrong, Failed };
  static LogOnResult LogOn(const QString& userId, const QString& typed, ClsUser* loggedOn = nullptr);
};

namespace ModUser {
// The current user's name; "" before anyone has logged on.
QString GetCurrentUserName();
// The user of that name in TBL_User of the open account-set file (the older set logon lists the
// users of the set file itself); nothing when no row has the name or the statement failed.
std::optional<ClsUser> GetUserByName(const QString& name);
// The names of the users in TBL_User of the open account-set file, in its order; nothing when
// they cannot be read (the table missing or damaged).
std::optional<QStringList> GetUserNamesOfOpenSet();
// The older set logon: checks the typed password against the row of the open account-set file
// that has this user's id and name, as it stands, and replaces a password kept as typed by its
// hash, in one transaction on the shared connection. Accepted updates user.UserPwd.
ClsUser::LogOnResult LogOnToOpenSet(ClsUser& user, const QString& typed);
}  // namespace ModUser

namespace ModCommon {
// The user who logged on; nullptr before that. Changes made through it are seen by every reader.
ClsUser* CurrentUser();
void SetCurrentUser(const ClsUser& user);
void ClearCurrentUser();
}  // namespace ModCommon
