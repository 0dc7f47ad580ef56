// Whom a user whose role may not make a set is told to log on as.

#include <gtest/gtest.h>

#include "admin/WhoMay.h"

namespace {

// Builds a user in memory, nothing is stored. With shown false he is one the note must leave out.
ClsUser WhoMayUser(const char* name, int role, bool shown = true) {
  ClsUser user;
  user.UserName = QString::fromUtf8(name);
  user.UserAuth = role;
  user.IsDisplay = shown;
  return user;
}

TEST(WhoMay, TheCreateSetNoteNamesTheUsersOfferedAtTheLogonWhoMay) {
  const std::vector<ClsUser> fresh{WhoMayUser("管理员", 1), WhoMayUser("输入员", 2), WhoMayUser("审核员", 3),
                                   WhoMayUser("主管", 4)};
  struct Case {
    const char* what;
    int role;
    std::vector<ClsUser> users;
    // Empty where the role may create a set, which here holds for roles 2 and 4.
    QString note;
  };
  const Case cases[] = {
      {"管理员 on a fresh installation", 1, fresh, QStringLiteral("您的角色不能新建账套：请以“输入员”或“主管”登录后新建。")},
      {"审核员", 3, fresh, QStringLiteral("您的角色不能新建账套：请以“输入员”或“主管”登录后新建。")},
      {"输入员 may", 2, fresh, QString()},
      {"主管 may", 4, fresh, QString()},
      {"a hidden user is not offered, a user of the role's own is",
       1,
       {WhoMayUser("管理员", 1), WhoMayUser("输入员", 2, false), WhoMayUser("张三", 4), WhoMayUser("李四", 2)},
       QStringLiteral("您的角色不能新建账套：请以“张三”或“李四”登录后新建。")},
      {"three who may", 0, {WhoMayUser("甲", 2), WhoMayUser("乙", 4), WhoMayUser("丙", 2)},
       QStringLiteral("您的角色不能新建账套：请以“甲”、“乙”或“丙”登录后新建。")},
      {"nobody may",
       1,
       {WhoMayUser("管理员", 1), WhoMayUser("审核员", 3)},
       QStringLiteral("您的角色不能新建账套：只有角色为“输入员”或“主管”的用户能新建账套，请先在“权限管理”中设置这样的用户。")},
  };
  // Names follow the order of the list, joined by 、 with 或 before the last: 甲, 乙 and 丙 become
  // “甲”、“乙”或“丙”. With nobody to name, the note says where such a user is set up instead.
  for (const Case& c : cases) EXPECT_EQ(ModRights::CreateSetNote(c.role, c.users), c.note) << c.what;
}

}  // namespace
