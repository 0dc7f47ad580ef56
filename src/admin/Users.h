#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/User.h"

// The rules of the user administration: which users the list shows, which it protects, the checks
// of the user editor and its add and change. Messages go through the prompter; the windows only
// move the focus and refresh.
namespace ModUsers {

// The longest texts the editor accepts, after trimming.
inline constexpr int kNameMax = 20;
inline constexpr int kPasswordMax = 20;
inline constexpr int kDescriptionMax = 100;

// "管理员", "输入员", "审核员", "主管" for roles 1 to 4; "" for anything else.
QString GetAuthName(int auth);
// The role box's items; an item's index is the role, 0 meaning none chosen.
QStringList RoleItems();
// The four users named after the roles belong to the program: nobody changes or deletes them.
bool IsSystemUserName(const QString& name);

// Whether the list shows the user under a search for a part of the name (letter case counts,
// blanks are part of it; "" for any name) and a role (0 for any role). Hidden users never show.
bool IsListed(const ClsUser& user, const QString& search, int auth);
std::vector<ClsUser> Listed(const std::vector<ClsUser>& users, const QString& search, int auth);

// The list's guards on the user in a row (name and id as the row shows them). Each shows its
// refusal and returns false.
bool CanModify(const QString& name, const QString& id);
bool CanDelete(const QString& name, const QString& id);
// Asks "确定删除该记录吗？" and deletes the user; a failed delete is reported. Refused (told) to a
// role that may not manage users.
enum class DeleteResult { Refused, Cancelled, Deleted, Failed };
DeleteResult DeleteUser(const QString& id);

// The editor's boxes.
enum class Field { None, Name, Password, Role, Description };
struct UserInput {
  QString name;  // as typed; the checks and the save trim them
  // As typed; nothing where the box was left as it was shown: the stored password stays.
  std::optional<QString> password;
  int auth = 0;
  QString description;
};

// What the editor lets change: a new user everything; a user editing himself his password but not
// his role; anyone else's role but not his password.
struct EditRights {
  bool password = true;
  bool role = true;
};
EditRights RightsFor(const ClsUser& record);

// True when a stored user, shown or not, bears the name (trimmed stored names, exact comparison);
// nothing when the users cannot be read.
std::optional<bool> NameIsExist(const QString& name);

// The editor's checks in order: the "机制" prefix, then the empty, role, length and duplicate
// checks for `mode` "NEW" or "EDIT". The first failure shows its message and names the box to
// focus; Field::None when every check passed.
Field CheckInput(const QString& mode, const UserInput& input, const QString& recordId);

struct SaveOutcome {
  bool saved = false;
  Field focus = Field::None;        // where the editor puts the focus after a refusal
  bool currentUserChanged = false;  // the logged-on user edited himself: he is now the new record
};
// Adds the record (no UserID yet) or rewrites it with the trimmed input. The record changes only
// when the write succeeded; a password typed where the user may change it is stored as its hash
// (Passwords::Stored), any other stays as stored. A refusal (among
// them a role that may not manage users) or a failure has shown its message.
SaveOutcome SaveUser(ClsUser& record, const UserInput& input);

}  // namespace ModUsers
