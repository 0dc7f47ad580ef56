#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>

// Which menus of the main window a user may use and which picture-menu buttons he sees, by his
// role and by whether the open account set has finished its initialisation; and the same for the
// clickable labels of the accounting-process and system pages.
namespace ModMenuRules {

// Picture-menu buttons and the pages they bring forward.
inline constexpr int PageInitial = 0;      // frmInitial
inline constexpr int PageBook = 1;         // frmBook
inline constexpr int PageReport = 2;       // frmReport
inline constexpr int PageWrapInfo = 3;     // frmAccountWrapInfo
inline constexpr int PageSystem = 4;       // frmSystem
QString PageForm(int button);

struct MenuState {
  std::map<QString, bool> enabled;  // by menu control name; a name not listed is enabled
  std::array<bool, 5> buttonVisible{true, true, true, true, true};
  std::array<bool, 5> buttonEnabled{true, true, true, true, true};

  bool IsEnabled(const QString& control) const;
  void Set(const QString& control, bool on) { enabled[control] = on; }
};

// The menus and items the rules touch.
QStringList RuledControls();

// The main window's SetMenu: applies the rules to the state the window has now (items a rule
// leaves unchanged keep it). `industry` is the set's industry id: 1 and 3 have no tax statement.
// A role outside 1-4 (ModRights::IsRole) gets only what all four roles get: every item and
// button that some role goes without is off.
void ApplySetMenu(MenuState& state, int role, bool started, int industry);

// The accounting-process page: flow labels and book labels enabled by role, none for no role. Once
// period 12 is closed the year-end steps (自动转账, 期末调汇, 结转损益) are off for every role.
QStringList BookFlowLabels();     // lblBillNew .. lblBillFinish
QStringList BookLabels();         // lblBalance .. lblRest
QStringList BookYearEndLabels();  // lblAutoBill, lblRate, lblProfit
std::map<QString, bool> BookPageLabels(int role, bool period12Closed);

// The system page: 权限管理 is for the roles that may manage users (1 and 4).
bool SystemUserLabelEnabled(int role);

// The initialisation page: its four words (科目管理, 初始余额, 汇率管理, 结束初始化) are off for
// 管理员 (1) and 审核员 (3), who neither keep the chart nor type balances, and for a user of no
// role; the enterer and the supervisor keep them.
bool InitialPageLabelsEnabled(int role);

}  // namespace ModMenuRules
