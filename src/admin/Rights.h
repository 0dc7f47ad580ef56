#pragma once

#include <QString>
#include <optional>

// What each role may do, for the operations that only some roles reach. The main window's menus
// and the pages offer these commands by role; every operation checks again here, so that a road
// the menus forget (a key, a window opened from a window) cannot lend a role more than its menus.
namespace ModRights {

enum class Operation {
  ManageUsers,        // 权限管理: the user list, saving and deleting users
  BackupRestore,      // 备份与恢复
  Post,               // 凭证过账
  CloseMonth,         // 本月结账
  ReopenMonth,        // 反结账
  CarryForward,       // 结转损益
  AdjustRate,         // 期末调汇
  Transfer,           // 自动转账
  NewYear,            // 生成新年度账套
  Reverse,            // 凭证冲销
  Depreciate,         // 固定资产计提折旧
  EndInitialisation,  // 结束初始化
  CreateSet,          // 新建账套
  RenameSet,          // 账套更名
  DeleteSet,          // 删除账套
  // Open to every role (the menus narrow them for some roles, and the roads judge further, as a
  // review by the voucher's own preparer): refused to a user of no role.
  EnterVoucher,   // 凭证输入, 简易输入, 智能输入: a voucher written
  ReviewVoucher,  // 凭证审核 and its taking back
  DeleteVoucher,  // 删除凭证
  Verify,         // 往来核销
  MasterData,     // 基础设置: the chart, departments, clerks, customers, projects, currencies, summaries
  Openings,       // 初始余额: opening balances and opening current-account items
};

// The refusal every operation shows to a role that may not run it.
inline const QString kRefusal = QStringLiteral("您没有该操作的权限。");

// Whether the number is one of the four roles (USR_Auth: 1 管理员, 2 输入员, 3 审核员, 4 主管). Any
// other (a NULL, which reads as 0, or a number from a year file made elsewhere) is no role: its
// user gets the rights of no role, and of the menus only what every role has.
bool IsRole(int role);

// Whether `role` may run the operation in a set whose initialisation is `started` or not. A role
// outside 1-4 may run none of them.
bool Allows(Operation operation, int role, bool started);

// The same for the logged-on user in the open set. Before anyone has logged on (only the
// program's own work runs then: a generated year, its checks) the operations open to every role
// are allowed, the others not.
bool CurrentUserMay(Operation operation);

// CurrentUserMay, and tells a refused user kRefusal; a start status that could not be read has been
// told already, and nothing more is said.
bool Check(Operation operation);

// The operation a window exists to run, for the windows only some roles may open.
std::optional<Operation> ForWindow(const QString& formName);

}  // namespace ModRights
