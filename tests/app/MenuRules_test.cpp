/*
 * Tests which menus, page buttons and labels a user's role switches on. The table runs
 * ApplySetMenu on a fresh MenuState for each role, with the set started and not started, and
 * checks all ruled controls. The tests after it cover what the table cannot show: items left as
 * they were, the tax menu by industry, and the labels on the pages. Numbers that are no role are
 * tried too and must not open more than a real role has.
 */
#include <gtest/gtest.h>

#include "app/MenuRules.h"
#include "support/CaseNames.h"

namespace {

using ModMenuRules::MenuState;

// Menus that a row names as "off" for the role; every other ruled menu is on.
struct RoleCase {
  // 1 is 管理员, 2 输入员, 3 审核员 and 4 主管; 0 and 5 stand for users without a valid role.
  int role;
  bool started;
  QStringList off;
  // Which of the five page buttons are visible, in order. In the rows below the first one shows
  // only on a set not started, and there only for roles 2, 3 and 4.
  std::array<bool, 5> buttons;
};

class SetMenuRules : public ::testing::TestWithParam<RoleCase> {};

TEST_P(SetMenuRules, EnablesByRoleAndStartState) {
  const RoleCase& c = GetParam();
  MenuState state;
  // The last argument is the industry. 2 is one that leaves MenuTax on, as
  // TaxStatementFollowsTheIndustry shows, so the rows need not name it.
  ModMenuRules::ApplySetMenu(state, c.role, c.started, 2);
  // Goes through every ruled control, not just the listed ones. A menu that is wrongly on fails,
  // and so does one that is off without being named in the row.
  for (const QString& control : ModMenuRules::RuledControls()) {
    EXPECT_EQ(state.IsEnabled(control), !c.off.contains(control)) << control.toStdString();
  }
  EXPECT_EQ(state.buttonVisible, c.buttons);
}

// What no role has before the set is started. The rows for such sets add to it what their own role
// lacks besides; role 4 lacks nothing more.
const QStringList kNotStartedOff{
    QStringLiteral("MainMenuGDZC"),  QStringLiteral("MainMenuBill"), QStringLiteral("MainMenuBook"),
    QStringLiteral("MenuYearEndHandle"), QStringLiteral("MainMenuReport"), QStringLiteral("MainWangLai"),
    QStringLiteral("WangLaiC"), QStringLiteral("WangLaiD")};

// Under a menu that is off an item some role has stays as it was (固定资产's 计提折旧, 折旧明细表, 清单).
const QStringList kNoRoleStartedOff{
    QStringLiteral("MainMenuBasic"), QStringLiteral("MainMenuGDZC"), QStringLiteral("MainMenuBill"),
    QStringLiteral("MenuBillNew"), QStringLiteral("MenuBillOffen"), QStringLiteral("MenuBillAuto"),
    QStringLiteral("MenuBillFlow"), QStringLiteral("MenuBillEdit"), QStringLiteral("MenuBillCheck"),
    QStringLiteral("MenuBillModify"), QStringLiteral("MainMenuBook"), QStringLiteral("MenuYearEndHandle"),
    QStringLiteral("MainMenuReport"), QStringLiteral("MainWangLai"), QStringLiteral("WangLaiC"),
    QStringLiteral("WangLaiD"), QStringLiteral("MainMenuSystem"), QStringLiteral("MenuSystemUser")};

// Takes the list by value, so the shared constant is copied and stays as it is for the other rows.
QStringList Plus(QStringList list, const QStringList& more) {
  list << more;
  return list;
}

// Roles 0 to 5 have two rows each, one for a started set and one for a set not started: twelve
// cases. A new role or a newly ruled menu needs its place in these rows, or the loop in the test
// fails for it.
INSTANTIATE_TEST_SUITE_P(
    Roles, SetMenuRules,
    ::testing::Values(
        // 管理员 on a started set: 账套, 系统管理, 帮助 and the system page only.
        RoleCase{1, true,
                 {QStringLiteral("MainMenuBasic"), QStringLiteral("MainMenuGDZC"), QStringLiteral("MainMenuBill"),
                  QStringLiteral("MainMenuBook"), QStringLiteral("MenuYearEndHandle"), QStringLiteral("MainMenuReport"),
                  QStringLiteral("MainWangLai"), QStringLiteral("WangLaiC"), QStringLiteral("WangLaiD")},
                 {false, false, false, false, true}},
        // 输入员: vouchers to enter, no review; no system menu and no system page.
        RoleCase{2, true,
                 {QStringLiteral("MenuBillCheck"), QStringLiteral("MenuBillModify"), QStringLiteral("MainMenuBook"),
                  QStringLiteral("MenuYearEndHandle"), QStringLiteral("MainMenuReport"), QStringLiteral("MainWangLai"),
                  QStringLiteral("WangLaiC"), QStringLiteral("WangLaiD"), QStringLiteral("MainMenuSystem")},
                 {false, true, false, true, false}},
        // 审核员: 凭证 with only 凭证审核, 系统管理 without 权限管理.
        RoleCase{3, true,
                 {QStringLiteral("MainMenuBasic"), QStringLiteral("MainMenuGDZC"), QStringLiteral("MenuBillNew"),
                  QStringLiteral("MenuBillOffen"), QStringLiteral("MenuBillAuto"), QStringLiteral("MenuBillEdit"),
                  QStringLiteral("MenuBillModify"), QStringLiteral("MenuBillFlow"),
                  QStringLiteral("MainMenuBook"), QStringLiteral("MenuYearEndHandle"), QStringLiteral("MainMenuReport"),
                  QStringLiteral("MainWangLai"), QStringLiteral("WangLaiC"), QStringLiteral("WangLaiD"),
                  QStringLiteral("MenuSystemUser")},
                 {false, true, false, false, true}},
        // 主管: everything, four pages.
        RoleCase{4, true, {}, {false, true, true, true, true}},
        RoleCase{1, false, Plus(kNotStartedOff, {QStringLiteral("MainMenuBasic")}), {false, false, false, false, true}},
        RoleCase{2, false, Plus(kNotStartedOff, {QStringLiteral("MenuSystemUser")}), {true, false, false, false, true}},
        RoleCase{3, false, Plus(kNotStartedOff, {QStringLiteral("MainMenuBasic"), QStringLiteral("MenuSystemUser")}),
                 {true, false, false, false, true}},
        RoleCase{4, false, kNotStartedOff, {true, false, false, false, true}},
        // No role (a NULL reads as 0; 5 from a year file made elsewhere): what all four roles have,
        // 账套 and 帮助, and on a set not started 系统管理 without 权限管理 and the system page.
        RoleCase{0, true, kNoRoleStartedOff, {false, false, false, false, false}},
        RoleCase{5, true, kNoRoleStartedOff, {false, false, false, false, false}},
        RoleCase{0, false, Plus(kNotStartedOff, {QStringLiteral("MainMenuBasic"), QStringLiteral("MenuSystemUser")}),
                 {false, false, false, false, true}},
        RoleCase{5, false, Plus(kNotStartedOff, {QStringLiteral("MainMenuBasic"), QStringLiteral("MenuSystemUser")}),
                 {false, false, false, false, true}}),
    [](const auto& info) {
      // Test names must differ, and each role occurs twice, so the start state goes into the name:
      // the sixth row becomes "role 2 not started".
      const std::string state = info.param.started ? " started" : " not started";
      return CaseNames::Readable("role " + std::to_string(info.param.role) + state, info.index);
    });

TEST(MenuRules, UnchangedItemsKeepWhatTheyHad) {
  MenuState state;
  // Role 4 has everything, yet ApplySetMenu does not switch these two back on. A caller that
  // applies role 2, which turns MenuBillModify off, and then role 4 to the same state would find
  // it still off; a fresh state avoids that.
  state.Set(QStringLiteral("MenuBillModify"), false);
  state.Set(QStringLiteral("MenuGDZCList"), false);
  ModMenuRules::ApplySetMenu(state, 4, true, 2);
  EXPECT_FALSE(state.IsEnabled(QStringLiteral("MenuBillModify")));
  EXPECT_FALSE(state.IsEnabled(QStringLiteral("MenuGDZCList")));
  EXPECT_TRUE(state.IsEnabled(QStringLiteral("MenuGDZCJTZJ")));
}

TEST(MenuRules, TaxStatementFollowsTheIndustry) {
  // Industries 2 and 4 have the tax menu, 1 and 3 do not, whatever the role. The state is made
  // anew inside the inner loop, so no result carries over to the next role.
  for (const auto& [industry, on] : {std::pair{1, false}, {2, true}, {3, false}, {4, true}}) {
    for (int role = 1; role <= 4; ++role) {
      MenuState state;
      ModMenuRules::ApplySetMenu(state, role, true, industry);
      EXPECT_EQ(state.IsEnabled(QStringLiteral("MenuTax")), on) << industry << " " << role;
    }
  }
}

TEST(MenuRules, BookPageLabelsByRole) {
  // Returns the names of the labels that are on for the role in an open year. They are sorted, as
  // books is below, so the order in which BookLabels() gives them does not matter.
  const auto enabled = [](int role) {
    QStringList on;
    for (const auto& [name, state] : ModMenuRules::BookPageLabels(role, false)) {
      if (state) on << name;
    }
    on.sort();
    return on;
  };
  QStringList books = ModMenuRules::BookLabels();
  books.sort();
  // 管理员 reads exactly the books and gets no voucher or year-end step.
  EXPECT_EQ(enabled(1), books);
  EXPECT_EQ(enabled(2), (QStringList{QStringLiteral("lblBillNew"), QStringLiteral("lblModifyBill")}));
  EXPECT_EQ(enabled(3), QStringList{QStringLiteral("lblBillCheck")});
  EXPECT_EQ(enabled(4).size(), 14);
  // No role, no label: a user whose role is none of the four reads no books either.
  for (const int role : {0, 5, 7}) EXPECT_TRUE(enabled(role).isEmpty()) << role;
  // A closed year takes the year-end steps from every role, and nothing else.
  for (const int role : {1, 2, 3, 4}) {
    const std::map<QString, bool> open = ModMenuRules::BookPageLabels(role, false);
    const std::map<QString, bool> closed = ModMenuRules::BookPageLabels(role, true);
    for (const auto& [name, state] : open) {
      // For a year-end label the closed year must give false even where the open year gave true;
      // for the rest both must agree. at() throws when a label is absent from the closed year's
      // map, so a dropped label is noticed.
      const bool yearEnd = ModMenuRules::BookYearEndLabels().contains(name);
      EXPECT_EQ(closed.at(name), yearEnd ? false : state) << role << " " << name.toStdString();
    }
  }
  // The label for managing users is left to roles 1 and 4, as 权限管理 is missing for 审核员 in the table
  // above.
  EXPECT_FALSE(ModMenuRules::SystemUserLabelEnabled(2));
  EXPECT_FALSE(ModMenuRules::SystemUserLabelEnabled(3));
  EXPECT_TRUE(ModMenuRules::SystemUserLabelEnabled(1));
  EXPECT_TRUE(ModMenuRules::SystemUserLabelEnabled(4));
}

TEST(MenuRules, InitialPageWordsFollowTheRole) {
  const struct {
    int role;
    bool enabled;
  } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {0, false}, {5, false}, {7, false}};
  // Only roles 2 and 4 may use these words, the same two that keep MainMenuBasic in the table.
  // Numbers that are no role get false, not some default of their own.
  for (const auto& c : cases) {
    EXPECT_EQ(ModMenuRules::InitialPageLabelsEnabled(c.role), c.enabled) << "role " << c.role;
  }
}

}  // namespace
