/*
 * Drives the save, load and delete paths of departments, clerks and parties against a real
 * database and checks both the stored rows and the messages shown. The fixture starts each test
 * without items, so most queries here read a whole table without a condition. An answer is queued
 * in the prompter before a delete that asks, and the recorded texts are read afterwards. The three
 * modules differ in what an empty text is stored as and in how a change of a vanished row ends,
 * and the tests hold those differences fixed.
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

using ModMasterData::DeleteResult;
using ItemBackEnds = ItemFixture;

TEST_F(ItemBackEnds, DepartmentIsAddedChangedAndDeleted) {
  // The last argument says whether the entry is new: true inserts a row, false changes the row
  // that has the id.
  EXPECT_EQ(
      ModDepartment::SaveDepartment({QStringLiteral(" D01 "), QStringLiteral(" 财务部 "), QString()}, true).result,
      ModMasterData::SaveResult::Saved);
  // A NULL field reads as empty text in Rows, so the query selects IS NULL as a column of its own,
  // where 1 means NULL.
  EXPECT_EQ(Rows(QStringLiteral("SELECT Dpt_Id, Dpt_Name, Dpt_Mome IS NULL FROM TBL_Department")),
            QStringList{QStringLiteral("D01|财务部|1")});  // trimmed; an empty memo is NULL

  const std::optional<clsDepartment> loaded = ModDepartment::GetDepartment(QStringLiteral("d01"));
  ASSERT_TRUE(loaded.has_value());  // ids compare without regard to case
  EXPECT_EQ(loaded->DepartmentID(), QStringLiteral("D01"));
  // A null and an empty QString compare equal, so this shows only that the NULL memo loads as no
  // text.
  EXPECT_EQ(loaded->DepartmentMome(), QString());

  EXPECT_EQ(
      ModDepartment::SaveDepartment({QStringLiteral("D01"), QStringLiteral("财务一部"), QStringLiteral("二楼")}, false)
          .result,
      ModMasterData::SaveResult::Saved);
  EXPECT_EQ(ModDepartment::GetDepartment(QStringLiteral("D01"))->DepartmentMome(), QStringLiteral("二楼"));
  // A blank memo is trimmed to nothing on a change as well, and replaces the stored 二楼 with NULL.
  EXPECT_EQ(
      ModDepartment::SaveDepartment({QStringLiteral("D01"), QStringLiteral("财务一部"), QStringLiteral(" ")}, false)
          .result,
      ModMasterData::SaveResult::Saved);
  EXPECT_EQ(Rows(QStringLiteral("SELECT Dpt_Name, Dpt_Mome IS NULL FROM TBL_Department")),
            QStringList{QStringLiteral("财务一部|1")});

  // The question is asked inside the delete call, so its answer has to be queued first.
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModDepartment::DeleteAfterChecks(QStringLiteral("D01")), DeleteResult::Deleted);
  // The prompter has not been cleared since the test began, so this one text also shows that the
  // three saves above said nothing.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除 D01 这条记录吗 ？")});
  EXPECT_EQ(prompter.Messages().back().style, Msg::OKCancel + Msg::Question);
  EXPECT_FALSE(ModDepartment::GetDepartment(QStringLiteral("D01")).has_value());
}

TEST_F(ItemBackEnds, DepartmentWritesOfAMissingIdAreFailures) {
  // Not stored at first, so the writes below match no row; it is inserted further down for the
  // cancelled delete.
  clsDepartment ghost;
  ghost.SetDepartmentID(QStringLiteral("X9"));
  ghost.SetDepartmentName(QStringLiteral("无"));
  // SQL counts a statement that matches no row as a success. The department writers report it as a
  // failure all the same.
  EXPECT_FALSE(ModDepartment::UpdateDepartment(ghost));
  EXPECT_FALSE(ModDepartment::DeleteDepartment(QStringLiteral("X9")).Deleted());

  // Another user deleted it meanwhile: the dialog stays open with "保存失败 ！".
  EXPECT_EQ(ModDepartment::SaveDepartment({QStringLiteral("X9"), QStringLiteral("无"), QString()}, false).result,
            ModMasterData::SaveResult::Failed);
  // The statement itself ran without an error, so the executor's own report does not stand before
  // this text.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败 ！")});
  EXPECT_EQ(prompter.Messages().back().caption, QStringLiteral("错误提示"));

  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModDepartment::DeleteAfterChecks(QStringLiteral("X9")), DeleteResult::Failed);
  // Only the last text is compared, which leaves out what was shown before the failure.
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("删除失败 ！"));

  // Cancel on the confirmation deletes nothing.
  ASSERT_TRUE(ModDepartment::InsertDepartment(ghost));
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(ModDepartment::DeleteAfterChecks(QStringLiteral("X9")), DeleteResult::Declined);
  EXPECT_TRUE(ModDepartment::GetDepartment(QStringLiteral("X9")).has_value());
}

TEST_F(ItemBackEnds, ClerkIsAddedChangedAndDeleted) {
  EXPECT_EQ(ModClerk::SaveClerk({QStringLiteral("C01"), QStringLiteral("张三"), QString()}, true).result,
            ModMasterData::SaveResult::Saved);
  // The description is selected twice: the 0 says it is not NULL, and nothing after the last bar
  // says it is empty. A department's memo would be NULL here.
  EXPECT_EQ(Rows(QStringLiteral("SELECT CLK_Id, CLK_Name, CLK_Desc IS NULL, CLK_Desc FROM TBL_Clerk")),
            QStringList{QStringLiteral("C01|张三|0|")});  // an empty description is empty text
  EXPECT_EQ(
      ModClerk::SaveClerk({QStringLiteral("C01"), QStringLiteral("张三丰"), QStringLiteral("出纳")}, false).result,
      ModMasterData::SaveResult::Saved);
  const std::optional<ClsClerk> clerk = ModClerk::GetClerk(QStringLiteral("C01"));
  ASSERT_TRUE(clerk.has_value());
  EXPECT_EQ(clerk->ClerkName(), QStringLiteral("张三丰"));
  EXPECT_EQ(clerk->ClerkDesc(), QStringLiteral("出纳"));

  // A change of a clerk deleted meanwhile writes nothing and closes as the design has it.
  EXPECT_EQ(ModClerk::SaveClerk({QStringLiteral("C99"), QStringLiteral("无"), QString()}, false).result,
            ModMasterData::SaveResult::Saved);
  // Saved is no proof that a row exists: the change of C99 did not fall back to an insert.
  EXPECT_FALSE(ModClerk::GetClerk(QStringLiteral("C99")).has_value());

  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModClerk::DeleteAfterChecks(QStringLiteral("C01")), DeleteResult::Deleted);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除这条记录吗 ？")});
  EXPECT_FALSE(ModClerk::GetClerk(QStringLiteral("C01")).has_value());
  // The first answer was used up by the delete above, so the second delete of C01 needs its own.
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModClerk::DeleteAfterChecks(QStringLiteral("C01")), DeleteResult::Failed);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("记录删除失败！"));
  // The clerk list tells a failed delete in the Information style, while the other two lists use
  // Exclamation.
  EXPECT_EQ(prompter.Messages().back().style, Msg::Information);
}

TEST_F(ItemBackEnds, AFailedClerkWriteKeepsTheDialogOpen) {
  // A trigger stands for a database that refuses the write.
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Clerk BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // A statement that raises an error ends as Failed, unlike the change of a missing clerk, which
  // raises none and ends as Saved.
  EXPECT_EQ(ModClerk::SaveClerk({QStringLiteral("C01"), QStringLiteral("张三"), QString()}, true).result,
            ModMasterData::SaveResult::Failed);
  // The single text is the executor's report; the clerk save adds no message of its own to it.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});
}

TEST_F(ItemBackEnds, PartyIsStoredWithItsTypeWordAndChangedWithIt) {
  // The third value is the party type: 1 is 客户, 2 is 供应商 and 3 is 其他. The name is trimmed before
  // the word goes in front, so " ABC " with type 2 is stored as 供应商:ABC.
  EXPECT_EQ(ModCustomer::SaveCustomer({QStringLiteral("S01"), QStringLiteral(" ABC "), 2}, true).result,
            ModMasterData::SaveResult::Saved);
  EXPECT_EQ(Rows(QStringLiteral("SELECT CTM_Id, CTM_Type, CTM_Name FROM tbl_Customer")),
            QStringList{QStringLiteral("S01|2|供应商:ABC")});
  std::optional<clsCustomer> party = ModCustomer::GetCustomer(QStringLiteral("S01"));
  ASSERT_TRUE(party.has_value());
  EXPECT_EQ(party->CustomerType(), QStringLiteral("2"));
  EXPECT_EQ(ModCustomer::NamePart(party->CustomerName()), QStringLiteral("ABC"));

  // The type is held twice, as a number and as the word before the name, so a change from 2 to 3
  // has to rewrite both columns.
  EXPECT_EQ(ModCustomer::SaveCustomer({QStringLiteral("S01"), QStringLiteral("ABC"), 3}, false).result,
            ModMasterData::SaveResult::Saved);
  EXPECT_EQ(Rows(QStringLiteral("SELECT CTM_Type, CTM_Name FROM tbl_Customer")), QStringList{QStringLiteral("3|其他:ABC")});

  // A name that holds colons keeps them after the first one.
  EXPECT_EQ(ModCustomer::NamePart(QStringLiteral("客户:A:B:C")), QStringLiteral("A:B:C"));
  // Without a colon there is no name part at all; the text is not returned whole.
  EXPECT_EQ(ModCustomer::NamePart(QStringLiteral("无冒号")), QString());
  // RecordOf puts the word in front without looking at colons in the name, and NamePart cuts at
  // the first one, so A:B:C survives the way there and back.
  EXPECT_EQ(ModCustomer::RecordOf({QStringLiteral("K1"), QStringLiteral("A:B:C"), 1}).CustomerName(),
            QStringLiteral("客户:A:B:C"));

  // A change of a party deleted meanwhile stays open without a message of its own.
  EXPECT_EQ(ModCustomer::SaveCustomer({QStringLiteral("S99"), QStringLiteral("X"), 1}, false).result,
            ModMasterData::SaveResult::Failed);
  EXPECT_TRUE(prompter.Texts().isEmpty());

  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModCustomer::DeleteAfterChecks(QStringLiteral("S01")), DeleteResult::Deleted);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除S01这条记录吗 ？")});
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModCustomer::DeleteAfterChecks(QStringLiteral("S01")), DeleteResult::Failed);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("删除失败 ！"));
  EXPECT_EQ(prompter.Messages().back().caption, QStringLiteral("错误提示"));
}

TEST_F(ItemBackEnds, PartyLoaderLeavesNullColumnsEmptyAndWritersStoreAnEmptyNameAsNull) {
  // Written by SQL because a saved entry gets a type and a prefixed name, which would leave no
  // NULL to load.
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('P1', NULL, NULL)"));
  const std::optional<clsCustomer> party = ModCustomer::GetCustomer(QStringLiteral("P1"));
  ASSERT_TRUE(party.has_value());
  EXPECT_EQ(party->CustomerType(), QString());
  EXPECT_EQ(party->CustomerName(), QString());

  // UpdateCustomer stores the record as given, so the name has to carry its type word already.
  clsCustomer renamed;
  renamed.SetCustomerID(QStringLiteral("P1"));
  renamed.SetCustomerType(QStringLiteral("1"));
  renamed.SetCustomerName(QStringLiteral("客户:甲"));
  EXPECT_TRUE(ModCustomer::UpdateCustomer(renamed));
  // The first update gave the column a value, so the NULL found below comes from this empty name
  // and not from the inserted row.
  renamed.SetCustomerName(QString());
  EXPECT_TRUE(ModCustomer::UpdateCustomer(renamed));
  EXPECT_EQ(Rows(QStringLiteral("SELECT CTM_Type, CTM_Name IS NULL FROM tbl_Customer")), QStringList{QStringLiteral("1|1")});
  // An empty id finds no party, even with a row in the table.
  EXPECT_FALSE(ModCustomer::GetCustomer(QString()).has_value());
}

}  // namespace
