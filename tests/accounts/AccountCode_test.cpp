/*
 * Checks how account codes are cut into levels by a list of level lengths, and how ClsAccount
 * turns raw column values into flags, texts and numbers. The first tests pass their lengths in or
 * need none; those on ChartFixture ask the chart and the code structure of the open set.
 */
#include <gtest/gtest.h>

#include "accounts/AccountCode.h"
#include "accounts/ClsAccount.h"
#include "data/DbValue.h"
#include "ChartFixture.h"

namespace {

// Whole levels end after 4, 6 and 8 digits.
const std::vector<int> k422{4, 2, 2};

struct CodeCase {
  const char* code;
  bool format;
  int level;
  const char* parent;
};

TEST(AccountCode, CutsCodesIntoLevels) {
  // A level counts as soon as one digit reaches into it, and the parent is the code less the full
  // length of that level: "21710" is at level 2, so two digits go and "217" is left, though the
  // format is wrong. A code at level 1 is its own parent, and digits past the last level still
  // count as level 3.
  const CodeCase cases[] = {
      {"2171", true, 1, "2171"},    {"217101", true, 2, "2171"}, {"21710101", true, 3, "217101"},
      {"21710", false, 2, "217"},   {"217", false, 1, "217"},    {"217101011", false, 3, "2171010"},
      {"", false, 0, ""},
  };
  for (const CodeCase& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(ModAccount::CheckAccountCodeFormat(code, k422), c.format) << c.code;
    EXPECT_EQ(ModAccount::GetAccountLevel(code, k422), c.level) << c.code;
    EXPECT_EQ(ModAccount::GetParentCode(code, k422), QString::fromLatin1(c.parent)) << c.code;
  }
}

// One bad part empties the whole list, and without lengths no code is well formed.
TEST(AccountCode, LevelLengthsMustBeNumbers) {
  EXPECT_EQ(ModAccount::ParseLevelLengths(QStringLiteral("4,2,2,2")), (std::vector<int>{4, 2, 2, 2}));
  EXPECT_TRUE(ModAccount::ParseLevelLengths(QString()).empty());
  EXPECT_TRUE(ModAccount::ParseLevelLengths(QStringLiteral("4,x")).empty());
  EXPECT_FALSE(ModAccount::CheckAccountCodeFormat(QStringLiteral("1001"), {}));
}

TEST(AccountCode, LevelLettersKeyTreeNodes) {
  // Level 0 has a letter that is empty, while levels outside 0 to 12 have no value at all.
  EXPECT_EQ(ModAccount::GetLevelLetter(0), QString());
  EXPECT_EQ(ModAccount::GetLevelLetter(1), QStringLiteral("a"));
  EXPECT_EQ(ModAccount::GetLevelLetter(12), QStringLiteral("l"));
  EXPECT_FALSE(ModAccount::GetLevelLetter(13).has_value());
  EXPECT_FALSE(ModAccount::GetLevelLetter(-1).has_value());
  EXPECT_EQ(ModAccount::TreeKey(QStringLiteral("217101"), 2), QStringLiteral("217101b"));
  EXPECT_EQ(ModAccount::CodeOfKey(QStringLiteral("217101b")), QStringLiteral("217101"));
}

TEST(ClsAccount, AuxiliaryFlagsReadPositionsOneToFour) {
  struct Case {
    const char* fzhs;
    bool customer, department, employee, project;
  };
  // The positions stand for customer, department, employee and project in that order; a text that
  // is too short leaves the rest false.
  const Case cases[] = {{"0100", false, true, false, false},
                        {"1", true, false, false, false},
                        {"", false, false, false, false},
                        {"00000", false, false, false, false},
                        {"1001", true, false, false, true}};
  for (const Case& c : cases) {
    ClsAccount a;
    a.SetFZHS(QString::fromLatin1(c.fzhs));
    EXPECT_EQ(a.IsCustomerCheck(), c.customer) << c.fzhs;
    EXPECT_EQ(a.IsDepartmentCheck(), c.department) << c.fzhs;
    EXPECT_EQ(a.IsEmployeeCheck(), c.employee) << c.fzhs;
    EXPECT_EQ(a.IsProjectCheck(), c.project) << c.fzhs;
  }
}

TEST(ClsAccount, SettersConvertColumnValues) {
  ClsAccount a;
  a.SetIsQuantityCheck(1);
  EXPECT_TRUE(a.IsQuantityCheck());
  // Only 1 switches the flag on here; -1 switches it off again.
  a.SetIsQuantityCheck(-1);
  EXPECT_FALSE(a.IsQuantityCheck());
  a.SetIsQuantityCheck(0);
  EXPECT_FALSE(a.IsQuantityCheck());

  a.SetAccountWLHS(DbValue(true));
  EXPECT_EQ(a.AccountWLHS(), QStringLiteral("True"));
  a.SetAccountWLHS(DbValue(0));
  EXPECT_EQ(a.AccountWLHS(), QStringLiteral("False"));

  a.SetCurrencyType(QStringLiteral("USD"));
  // Null leaves the earlier currency in place.
  a.SetCurrencyType(DbValue::Null());
  EXPECT_EQ(a.CurrencyType(), QStringLiteral("USD"));

  // Set first, so that the last check shows the three refused values left it alone.
  a.SetAccountLevel(2);
  EXPECT_FALSE(a.SetAccountLevel(DbValue::Null()));
  EXPECT_FALSE(a.SetAccountLevel(QStringLiteral("abc")));
  EXPECT_FALSE(a.SetAccountLevel(100000));
  EXPECT_EQ(a.AccountLevel(), 2);
}

using ClsAccountLeaf = ChartFixture;

TEST_F(ClsAccountLeaf, IsLeaveAsksTheChart) {
  ClsAccount a;
  a.SetAccountCode(QStringLiteral("2171"));
  EXPECT_FALSE(a.IsLeave());  // 217101 exists
  a.SetAccountCode(QStringLiteral("217102"));
  EXPECT_TRUE(a.IsLeave());
  // An empty code is no leaf, although it names no account with others below it.
  a.SetAccountCode(QString());
  EXPECT_FALSE(a.IsLeave());
}

// Without a list of lengths the calls use those of the open set: 4+2+2+2 makes ten digits level 4,
// and its parent drops the last two.
TEST_F(ClsAccountLeaf, CodeStructureFollowsTheOpenSet) {
  EXPECT_EQ(ModAccount::LevelLengths(), (std::vector<int>{4, 2, 2, 2}));
  EXPECT_TRUE(ModAccount::CheckAccountCodeFormat(QStringLiteral("1001010101")));
  EXPECT_EQ(ModAccount::GetAccountLevel(QStringLiteral("1001010101")), 4);
  EXPECT_EQ(ModAccount::GetParentCode(QStringLiteral("1001010101")), QStringLiteral("10010101"));
}

}  // namespace
