/*
 * Answers whether a role may run an operation from one table of four yes/no columns, one for each
 * role. Allows reads that table for a given role, while CurrentUserMay and Check go through
 * UserMay, which finds the logged-on user's role and reads the set's start status only where the
 * answer turns on it. Both treat an unknown answer as no, but only Check shows the refusal
 * message. ForWindow stands apart: it turns a form name into the operation to ask about.
 */
#include "admin/Rights.h"

#include <array>
#include <map>

#include "accountsets/AccountWrap.h"
#include "data/Messages.h"
#include "data/User.h"

namespace ModRights {
namespace {

// Roles 1 管理员, 2 输入员, 3 审核员, 4 主管, as the main window's menus and the set chooser's
// buttons give them.
using Roles = std::array<bool, 4>;

// Column n holds the answer for role n + 1, so the order of the four values matters: {false, true,
// false, true} admits roles 2 and 4. Only BackupRestore depends on `started`.
Roles RolesFor(Operation operation, bool started) {
  switch (operation) {
    case Operation::ManageUsers:
      return {true, false, false, true};
    case Operation::BackupRestore:
      // 系统管理 is closed to the enterer only once the set is started.
      return {true, !started, true, true};
    case Operation::Depreciate:
    case Operation::EndInitialisation:
    case Operation::CreateSet:
      return {false, true, false, true};
    case Operation::Post:
    case Operation::CloseMonth:
    case Operation::ReopenMonth:
    case Operation::CarryForward:
    case Operation::AdjustRate:
    case Operation::Transfer:
    case Operation::NewYear:
    case Operation::Reverse:
    case Operation::RenameSet:
    case Operation::DeleteSet:
      return {false, false, false, true};
    // A full row still keeps somebody out: Allows refuses a role outside 1 to 4 before it looks
    // here.
    case Operation::EnterVoucher:
    case Operation::ReviewVoucher:
    case Operation::DeleteVoucher:
    case Operation::Verify:
    case Operation::MasterData:
    case Operation::Openings:
      return {true, true, true, true};
  }
  // Reached only by a value that is none of the enumerators; the empty braces make all four
  // columns false, so it is refused to every role.
  return {};
}

bool OpenToEveryRole(Operation operation) {
  // Asked as for a started set, the stricter case: BackupRestore then gives false for role 2 and
  // is not open to all, where an unstarted set would make its row all true.
  const Roles roles = RolesFor(operation, true);
  return roles == Roles{true, true, true, true};
}

}  // namespace

bool IsRole(int role) { return role >= 1 && role <= 4; }

bool Allows(Operation operation, int role, bool started) {
  // Must come before the indexing: role 0 would become a huge index after the subtraction and the
  // cast, and role 5 would read past the array.
  if (!IsRole(role)) return false;
  return RolesFor(operation, started)[static_cast<size_t>(role - 1)];
}

namespace {

// Whether the logged-on user may; nothing when the set's start status, which the answer for the
// user's role depends on, could not be read (told): a failed read is not "not started".
std::optional<bool> UserMay(Operation operation) {
  const ClsUser* user = ModCommon::CurrentUser();
  if (!user) return OpenToEveryRole(operation);
  const bool whenStarted = Allows(operation, user->UserAuth, true);
  // Where both answers agree the status is not read, so a failed read cannot block the operation.
  // They differ only for role 2 with BackupRestore: no once started, yes before.
  if (whenStarted == Allows(operation, user->UserAuth, false)) return whenStarted;
  const std::optional<bool> started = ModAccountWrap::AccountWrap().ReadStartStatus();
  if (!started) return std::nullopt;
  return Allows(operation, user->UserAuth, *started);
}

}  // namespace

bool CurrentUserMay(Operation operation) { return UserMay(operation).value_or(false); }

bool Check(Operation operation) {
  const std::optional<bool> may = UserMay(operation);
  if (!may) return false;
  if (*may) return true;
  ModCommon::ShowMsg(kRefusal);
  return false;
}

std::optional<Operation> ForWindow(const QString& formName) {
  // Built once, on the first call. Names match exactly, case included, and several windows may
  // share one operation.
  static const std::map<QString, Operation> windows = {
      {QStringLiteral("frmUserList"), Operation::ManageUsers},
      {QStringLiteral("frmBackup"), Operation::BackupRestore},
      {QStringLiteral("frmCertificatePosting"), Operation::Post},
      {QStringLiteral("frmClose"), Operation::CloseMonth},
      {QStringLiteral("frmProfitLoss"), Operation::CarryForward},
      {QStringLiteral("frmAdjustRate"), Operation::AdjustRate},
      {QStringLiteral("frmAutoBill"), Operation::Transfer},
      {QStringLiteral("frmCreateNew"), Operation::NewYear},
      {QStringLiteral("frmGDZCJTZJ"), Operation::Depreciate},
      {QStringLiteral("frmBillNew"), Operation::EnterVoucher},
      {QStringLiteral("frmBillSimple"), Operation::EnterVoucher},
      {QStringLiteral("frmBillInput"), Operation::EnterVoucher},
      {QStringLiteral("frmInputService"), Operation::EnterVoucher},
      {QStringLiteral("frmServiceList"), Operation::EnterVoucher},
      {QStringLiteral("frmBillCheck"), Operation::ReviewVoucher},
      {QStringLiteral("frmWLCheckSearch"), Operation::Verify},
      {QStringLiteral("frmWLCheckDetail"), Operation::Verify},
      {QStringLiteral("frmAccountantInfo"), Operation::MasterData},
      {QStringLiteral("frmAccountInput"), Operation::MasterData},
      {QStringLiteral("frmDepartmentInfo"), Operation::MasterData},
      {QStringLiteral("frmClerkShow"), Operation::MasterData},
      {QStringLiteral("frmCustomerInfo"), Operation::MasterData},
      {QStringLiteral("frmProjectShow"), Operation::MasterData},
      {QStringLiteral("frmProjectEdit"), Operation::MasterData},
      {QStringLiteral("frmRateShow"), Operation::MasterData},
      {QStringLiteral("frmRateEdit"), Operation::MasterData},
      {QStringLiteral("frmSummaryInfo"), Operation::MasterData},
      {QStringLiteral("frmSummary"), Operation::MasterData},
      {QStringLiteral("frmInitialData"), Operation::Openings},
      {QStringLiteral("frmInitialSelect"), Operation::Openings},
      {QStringLiteral("frmWLCSH"), Operation::Openings},
  };
  const auto it = windows.find(formName);
  // Nothing here means only that the table does not list the window; it is not a refusal.
  if (it == windows.end()) return std::nullopt;
  return it->second;
}

}  // namespace ModRights
