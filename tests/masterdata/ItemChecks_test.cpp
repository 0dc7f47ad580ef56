/*
 * Tests the rules an entry must pass before it is saved. Each table of cases pairs an entry with
 * the refusal it should get, and ExpectRefusal compares the message, style, caption and field; a
 * check that returns no value has accepted the entry. The checks stop at the first broken rule, so
 * entries that break two rules show the order. SetUp stores one department, one clerk and one
 * party, against which the duplicate rules are tried.
 */
#include <gtest/gtest.h>

#include "masterdata/ClerkEntry.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ModDepartment.h"
#include "ItemFixture.h"

namespace {

// The refusal a case should get. The texts are UTF-8 literals, converted when compared, and the
// field names the input at fault, or None when the failure lies in no input.
struct Expected {
  const char* message;
  int style;
  const char* caption;
  ModMasterData::Field field;
};

void ExpectRefusal(const std::optional<ModMasterData::Refusal>& refusal, const Expected& expected) {
  // A failed ASSERT leaves only this helper, so the refusal is not read when it is absent and the
  // caller's loop goes on with its next case.
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->message, QString::fromUtf8(expected.message));
  EXPECT_EQ(refusal->style, expected.style);
  EXPECT_EQ(refusal->caption, QString::fromUtf8(expected.caption));
  EXPECT_EQ(refusal->field, expected.field);
}

constexpr int kWarn = Msg::Exclamation;
constexpr int kInfo = Msg::Information;

class ItemChecks : public ItemFixture {
 protected:
  // The base class opens the set, so it has to run before the inserts.
  void SetUp() override {
    ItemFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D01', '财务部')"));
    Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('C01', '张三')"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('S01', '2', '供应商:甲')"));
  }
};

TEST_F(ItemChecks, DepartmentEntriesAreRefusedInOrder) {
  struct Case {
    DepartmentEntry entry;
    bool isNew;
    Expected expected;
  };
  // The first entry lacks both id and name, and only the id is complained of. The last one, "d01
  // ", counts as D01 once trimmed and compared without regard to case.
  const std::vector<Case> cases{
      {{QString(), QString(), QString()}, true, {"请输入部门编号！", kWarn, "提示信息", ModMasterData::Field::Id}},
      {{QStringLiteral("   "), QStringLiteral("名"), QString()},
       false,
       {"请输入部门编号！", kWarn, "提示信息", ModMasterData::Field::Id}},
      {{QStringLiteral("D02"), QStringLiteral("  "), QString()},
       true,
       {"请输入部门名称 ！", kWarn, "提示信息", ModMasterData::Field::Name}},
      {{QStringLiteral("D01"), QStringLiteral("人事部"), QString()},
       true,
       {"部门编号已存在 ！", kInfo, "提示信息", ModMasterData::Field::Id}},
      {{QStringLiteral("d01 "), QStringLiteral("人事部"), QString()},
       true,
       {"部门编号已存在 ！", kInfo, "提示信息", ModMasterData::Field::Id}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.id.toStdString() + "/" + c.entry.name.toStdString());
    // The check writes nothing, so the cases do not affect each other and D01 stays the only
    // stored department.
    ExpectRefusal(ModDepartment::CheckDepartment(c.entry, c.isNew), c.expected);
  }
  // A change is not a duplicate of itself.
  EXPECT_FALSE(ModDepartment::CheckDepartment({QStringLiteral("D01"), QStringLiteral("财务部"), QString()}, false));

  // A refused save is told and writes nothing.
  const ModMasterData::SaveOutcome outcome =
      ModDepartment::SaveDepartment({QStringLiteral("D01"), QStringLiteral("人事部"), QString()}, true);
  EXPECT_EQ(outcome.result, ModMasterData::SaveResult::Refused);
  EXPECT_EQ(outcome.field, ModMasterData::Field::Id);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("部门编号已存在 ！")});
  // The stored name is still 财务部, so the refused entry neither added a row nor overwrote the one
  // with its id.
  EXPECT_EQ(Rows(QStringLiteral("SELECT Dpt_Name FROM TBL_Department")), QStringList{QStringLiteral("财务部")});
}

TEST_F(ItemChecks, ClerkEntriesAreRefusedByTheSixRulesInOrder) {
  // These texts are exactly as long as the limits allow, and the cases add one character to get
  // 21, 31 and 101. Length is counted in QString characters, not bytes: 30 of these Chinese
  // characters pass although they take 90 bytes in UTF-8.
  const QString id20(20, QLatin1Char('a'));
  const QString name30(30, QChar(0x5f20));
  const QString desc100(100, QChar(0x8bf4));
  struct Case {
    ClerkEntry entry;
    bool isNew;
    Expected expected;
  };
  const std::vector<Case> cases{
      {{QStringLiteral(" "), QString(), QString()},
       true,
       {"职员编号不能为空。", kWarn, "提示信息", ModMasterData::Field::Id}},
      {{QStringLiteral("C02"), QStringLiteral(" "), QString()},
       true,
       {"职员姓名不能为空。", kWarn, "提示信息", ModMasterData::Field::Name}},
      {{id20 + QLatin1Char('a'), QStringLiteral("李四"), QString()},
       true,
       {"职员编号长度不能超过20。", kWarn, "提示信息", ModMasterData::Field::Id}},
      {{QStringLiteral("C02"), name30 + QChar(0x5f20), QString()},
       true,
       {"职员姓名长度不能超过30。", kWarn, "提示信息", ModMasterData::Field::Name}},
      {{QStringLiteral("C02"), QStringLiteral("李四"), desc100 + QChar(0x8bf4)},
       true,
       {"职员说明长度不能超过100。", kWarn, "提示信息", ModMasterData::Field::Third}},
      {{QStringLiteral("c01"), QStringLiteral("李四"), QString()},
       true,
       {"该职员编号已存在，无法添加。", kWarn, "提示信息", ModMasterData::Field::Id}},
      // The length rules come before the duplicate rule.
      {{QStringLiteral("C01"), name30 + QChar(0x5f20), QString()},
       true,
       {"职员姓名长度不能超过30。", kWarn, "提示信息", ModMasterData::Field::Name}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.message);
    ExpectRefusal(ModClerk::DataCheck(c.entry, c.isNew), c.expected);
  }
  // The limits themselves pass, and a change is not a duplicate.
  EXPECT_FALSE(ModClerk::DataCheck({id20, name30, desc100}, true));
  EXPECT_FALSE(ModClerk::DataCheck({QStringLiteral("C01"), QStringLiteral("张三"), QString()}, false));
}

TEST_F(ItemChecks, PartyEntriesAreRefusedInOrder) {
  struct Case {
    CustomerEntry entry;
    bool isNew;
    Expected expected;
  };
  // The second case is a change, so the name rule is not only for new entries. In the third, s01
  // has type 3 and the stored S01 type 2, yet they collide: a party id is unique across the types.
  const std::vector<Case> cases{
      {{QString(), QStringLiteral("甲"), 1}, true, {"请输入往来编号。", kWarn, "提示信息", ModMasterData::Field::Id}},
      {{QStringLiteral("S02"), QStringLiteral(" "), 1},
       false,
       {"请输入往来名称。", kWarn, "提示信息", ModMasterData::Field::Name}},
      {{QStringLiteral("s01"), QStringLiteral("乙"), 3},
       true,
       {"往来编号已存在。", kWarn, "提示信息", ModMasterData::Field::Id}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.message);
    ExpectRefusal(ModCustomer::CheckData(c.entry, c.isNew), c.expected);
  }
  // A change may give S01 a new name and a new type; only a new entry is tested for a duplicate
  // id.
  EXPECT_FALSE(ModCustomer::CheckData({QStringLiteral("S01"), QStringLiteral("乙"), 3}, false));
}

// A duplicate test that cannot run refuses the save; nothing is written unchecked.
TEST_F(ItemChecks, AnUnreadableTableRefusesWithTheInternalError) {
  // With the tables gone the lookup fails outright, which differs from finding no row. Finding
  // none would let a new entry pass.
  Exec(QStringLiteral("DROP TABLE TBL_Department"));
  Exec(QStringLiteral("DROP TABLE TBL_Clerk"));
  Exec(QStringLiteral("DROP TABLE tbl_Customer"));
  // Id and name are filled in, so the earlier rules pass and the refusal can come only from the
  // lookup.
  ExpectRefusal(ModDepartment::CheckDepartment({QStringLiteral("D02"), QStringLiteral("人事部"), QString()}, true),
                {"程序发生内部错误！", kInfo, "提示信息", ModMasterData::Field::None});
  // This is a change, not a new clerk: the clerk check reads its table in both cases, and an
  // unreadable table stops a change too.
  ExpectRefusal(ModClerk::DataCheck({QStringLiteral("C02"), QStringLiteral("李四"), QString()}, false),
                {"程序发生内部错误！", kInfo, "提示信息", ModMasterData::Field::None});
  // The party check words the same failure in its own way.
  ExpectRefusal(ModCustomer::CheckData({QStringLiteral("S02"), QStringLiteral("乙"), 1}, true),
                {"往来编辑程序发生内部错误！", kInfo, "提示信息", ModMasterData::Field::None});
}

}  // namespace
