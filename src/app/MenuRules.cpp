/*
 * Decides which menu items, picture buttons and page labels are on for a role, depending for the
 * menu on whether the account set is started. ApplySetMenu is the entry for the menu: it applies
 * one role's rules, or for a user of no role what the four roles have in common, and then sets
 * MenuTax by industry. The rules are written over the state passed in, so an item a rule leaves
 * alone keeps its earlier value. The label functions stand apart and return their answers
 * directly.
 */
#include "app/MenuRules.h"

#include "admin/Rights.h"

namespace ModMenuRules {
namespace {

// A cell of the role tables: leave the item as it is, or set it.
enum Cell { Keep, Off, On };

struct Row {
  const char* control;
  Cell role[4];  // roles 1 to 4
};

// The started set, by role 1 管理员, 2 输入员, 3 审核员, 4 主管.
constexpr Row kStarted[] = {
    {"MainMenuWrap", {On, On, On, On}},
    {"MainMenuBasic", {Off, On, Off, On}},
    {"MainMenuGDZC", {Off, On, Off, On}},
    {"MenuGDZCList", {Keep, On, Keep, Keep}},
    {"MenuGDZCJTZJ", {Keep, On, Keep, On}},
    {"MenuGDZCZJDetail", {Keep, On, Keep, On}},
    {"MainMenuBill", {Off, On, On, On}},
    {"MenuBillNew", {Keep, On, Off, Keep}},
    {"MenuBillOffen", {Keep, On, Off, Keep}},
    {"MenuBillAuto", {Keep, On, Off, Keep}},
    {"MenuBillFlow", {Keep, On, Off, Keep}},
    {"MenuBillEdit", {Keep, On, Off, Keep}},
    {"MenuBillCheck", {Keep, Off, On, Keep}},
    {"MenuBillModify", {Keep, Off, Off, Keep}},
    {"MainMenuBook", {Off, Off, Off, On}},
    {"MenuYearEndHandle", {Off, Off, Off, On}},
    {"MainMenuReport", {Off, Off, Off, On}},
    {"MainWangLai", {Off, Off, Off, On}},
    {"WangLaiC", {Off, Off, Off, On}},
    {"WangLaiD", {Off, Off, Off, On}},
    {"MainMenuSystem", {On, Off, On, On}},
    {"MenuSystemUser", {Keep, Keep, Off, On}},
    {"MainMenuHelp", {On, On, On, On}},
};

// Picture buttons 1 to 4 of a started set, by role: shown or hidden.
constexpr bool kStartedButtons[4][4] = {
    // frmBook, frmReport, frmAccountWrapInfo, frmSystem
    {false, false, false, true},  // 1
    {true, false, true, false},   // 2
    {true, false, false, true},   // 3
    {true, true, true, true},     // 4
};

void Apply(MenuState& state, const char* control, Cell cell) {
  if (cell != Keep) state.Set(QString::fromLatin1(control), cell == On);
}

// `role` has to be 1 to 4, as role - 1 indexes both tables; ApplySetMenu tests IsRole before it
// comes here.
void ApplyStarted(MenuState& state, int role) {
  state.buttonVisible[PageInitial] = false;
  for (const Row& row : kStarted) Apply(state, row.control, row.role[role - 1]);
  for (int b = 0; b < 4; ++b) state.buttonVisible[b + 1] = kStartedButtons[role - 1][b];
}

void ApplyNotStarted(MenuState& state, int role) {
  const bool admin = role == 1;
  for (const char* c : {"MainMenuWrap", "MainMenuSystem", "MainMenuHelp"}) Apply(state, c, On);
  // Off for roles 1 and 3, on for 2 and 4.
  Apply(state, "MainMenuBasic", admin || role == 3 ? Off : On);
  for (const char* c : {"MainMenuGDZC", "MainMenuBill", "MainMenuBook", "MenuYearEndHandle",
                        "MainMenuReport", "MainWangLai", "WangLaiC", "WangLaiD"}) {
    Apply(state, c, Off);
  }
  if (role == 2 || role == 3) Apply(state, "MenuSystemUser", Off);
  state.buttonVisible[PageInitial] = !admin;
  // The system button is left out of the loop, so its visibility stays as it came in.
  for (int b = PageBook; b <= PageWrapInfo; ++b) state.buttonVisible[b] = false;
  if (admin) state.buttonEnabled[PageSystem] = true;
}

void ApplyRole(MenuState& state, int role, bool started) {
  if (started) {
    ApplyStarted(state, role);
  } else {
    ApplyNotStarted(state, role);
  }
}

// A user of no role keeps what every role has and nothing that only some roles have: each item
// and button is on only when it is on for all four.
void ApplyNoRole(MenuState& state, bool started) {
  // Each role is tried on a fresh copy of the incoming state, so one role's settings do not leak
  // into the next; `state` itself is written only at the end.
  MenuState common = state;
  ApplyRole(common, 1, started);
  for (int role = 2; role <= 4; ++role) {
    MenuState one = state;
    ApplyRole(one, role, started);
    for (const Row& row : kStarted) {
      const QString control = QString::fromLatin1(row.control);
      // For a started set MenuBillNew ends up off, as role 3 turns it off; MainMenuHelp is on for
      // all four and stays on; MenuGDZCList is kept by three roles, so it is on only if it was on
      // before.
      common.Set(control, common.IsEnabled(control) && one.IsEnabled(control));
    }
    for (size_t b = 0; b < common.buttonVisible.size(); ++b) {
      common.buttonVisible[b] = common.buttonVisible[b] && one.buttonVisible[b];
      // Only role 1 sets an enabled flag, and the other three keep the incoming one, so a button
      // that came in disabled stays disabled.
      common.buttonEnabled[b] = common.buttonEnabled[b] && one.buttonEnabled[b];
    }
  }
  state = common;
}

}  // namespace

QString PageForm(int button) {
  switch (button) {
    case PageInitial: return QStringLiteral("frmInitial");
    case PageBook: return QStringLiteral("frmBook");
    case PageReport: return QStringLiteral("frmReport");
    case PageWrapInfo: return QStringLiteral("frmAccountWrapInfo");
    case PageSystem: return QStringLiteral("frmSystem");
    default: return QString();
  }
}

// A control with no entry counts as enabled; only one set to false is off.
bool MenuState::IsEnabled(const QString& control) const {
  const auto it = enabled.find(control);
  return it == enabled.end() || it->second;
}

QStringList RuledControls() {
  QStringList names;
  for (const Row& row : kStarted) names << QString::fromLatin1(row.control);
  // Added separately because it has no row in the role table: ApplySetMenu sets it by industry.
  names << QStringLiteral("MenuTax");
  return names;
}

void ApplySetMenu(MenuState& state, int role, bool started, int industry) {
  if (ModRights::IsRole(role)) {
    ApplyRole(state, role, started);
  } else {
    ApplyNoRole(state, started);
  }
  // Set after the role rules and for each role alike: off for industries 1 and 3, on otherwise.
  state.Set(QStringLiteral("MenuTax"), industry != 1 && industry != 3);
}

QStringList BookFlowLabels() {
  return {QStringLiteral("lblBillNew"), QStringLiteral("lblBillCheck"), QStringLiteral("lblModifyBill"),
          QStringLiteral("lblBillPost"), QStringLiteral("lblAutoBill"), QStringLiteral("lblRate"),
          QStringLiteral("lblProfit"), QStringLiteral("lblBillFinish")};
}

QStringList BookLabels() {
  return {QStringLiteral("lblBalance"), QStringLiteral("lblAccount"), QStringLiteral("lblDetail"),
          QStringLiteral("lblComplex"), QStringLiteral("lblQuantity"), QStringLiteral("lblRest")};
}

QStringList BookYearEndLabels() {
  return {QStringLiteral("lblAutoBill"), QStringLiteral("lblRate"), QStringLiteral("lblProfit")};
}

std::map<QString, bool> BookPageLabels(int role, bool period12Closed) {
  std::map<QString, bool> labels;
  for (const QString& flow : BookFlowLabels()) labels[flow] = role == 4;
  // Leaves roles 1 and 4; a number that is no role gets no label switched on at all.
  for (const QString& book : BookLabels()) labels[book] = ModRights::IsRole(role) && role != 2 && role != 3;
  if (role == 2) {
    labels[QStringLiteral("lblBillNew")] = true;
    labels[QStringLiteral("lblModifyBill")] = true;
  } else if (role == 3) {
    labels[QStringLiteral("lblBillCheck")] = true;
  }
  // Comes last so that it overrides the role: role 4 keeps five of its eight flow labels and loses
  // the three year-end ones.
  if (period12Closed) {
    for (const QString& step : BookYearEndLabels()) labels[step] = false;
  }
  return labels;
}

bool SystemUserLabelEnabled(int role) { return ModRights::Allows(ModRights::Operation::ManageUsers, role, true); }

bool InitialPageLabelsEnabled(int role) { return ModRights::IsRole(role) && role != 1 && role != 3; }

}  // namespace ModMenuRules
