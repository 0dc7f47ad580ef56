/*
 * Tests that an item still named in the books cannot be deleted and that an unused one can.
 * Kinds() holds the columns, message and delete function of customers, departments and clerks, so
 * most tests run one scenario for the three. A delete looks for uses first, then asks, then
 * deletes, so the recorded texts show how far it came. The last test uses another fixture to run a
 * real month close and see what its balance rows do to a delete.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "masterdata/ClerkEntry.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ItemGuards.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ProjectDelete.h"
#include "periodend/MonthClose.h"
#include "support/PeriodFixture.h"
#include "ItemFixture.h"

namespace {

using ModMasterData::DeleteResult;
using ModMasterData::ItemKind;

// What differs between the kinds when the same scenario is run. The two column names are not built
// alike: a department is DTL_DepartmentID on a voucher line but ABD_DepartID on a transfer line.
struct Kind {
  ItemKind kind;
  const char* lineColumn;
  const char* transferColumn;
  const char* message;
  std::function<DeleteResult(const QString&)> remove;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds{
      {ItemKind::Customer, "DTL_CustomerID", "ABD_CustomerID", "该客户已被使用，不能被删除。", ModCustomer::DeleteAfterChecks},
      {ItemKind::Department, "DTL_DepartmentID", "ABD_DepartID", "该部门已被使用，不能被删除。",
       ModDepartment::DeleteAfterChecks},
      {ItemKind::Clerk, "DTL_ClerkID", "ABD_ClerkID", "该职员已被使用，不能被删除。", ModClerk::DeleteAfterChecks},
  };
  return kinds;
}

class ItemGuards : public ItemFixture {
 protected:
  // The three items share the id X1, so a guard that looked in another kind's column would give a
  // wrong answer in the tests below.
  void SetUp() override {
    ItemFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('X1', '甲')"));
    Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('X1', '甲')"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('X1', '1', '客户:甲')"));
  }
  // Transfer lines stand under a scheme.
  void MakeOtherTables() { Exec(QStringLiteral("INSERT INTO TBL_AutoBillMaster (ABM_ID) VALUES (1)")); }
};

TEST_F(ItemGuards, AnItemNamedOnlyElsewhereIsRefusedDeletion) {
  // The transfer lines below name scheme 1, so it has to exist before they are inserted.
  MakeOtherTables();
  for (const Kind& k : Kinds()) {
    const QString line = QString::fromLatin1(k.lineColumn);
    const QString transfer = QString::fromLatin1(k.transferColumn);
    // The voucher line has no SQL here because AddLine makes it together with the voucher it
    // belongs to. The current-account row names x1 in small letters and still counts as a use of
    // X1. The balance row holds just 0.01 in one amount, which is enough to keep the item.
    const std::vector<std::pair<const char*, QString>> uses{
        {"voucher line", QString()},
        {"current-account item", QStringLiteral("INSERT INTO TBL_Business (") + line + QStringLiteral(") VALUES ('x1')")},
        {"auxiliary balance",
         QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_CreditAmountQM) "
                        "VALUES ('1131', %1, 'X1', 0, 0.01)")
             .arg(static_cast<int>(k.kind))},
        {"transfer line",
         QStringLiteral("INSERT INTO TBL_AutoBillDetail (ABD_MasterId, ") + transfer + QStringLiteral(") VALUES (1, 'X1')")},
    };
    for (const auto& [what, insert] : uses) {
      SCOPED_TRACE(std::string(k.lineColumn) + " / " + what);
      if (insert.isEmpty()) {
        AddLine(line, QStringLiteral("X1"));
      } else {
        Exec(insert);
      }
      // The texts of the round before would otherwise be counted in the comparison below.
      prompter.Clear();
      EXPECT_TRUE(ModMasterData::IsItemUsed(k.kind, QStringLiteral("X1")));
      // No answer is queued: a use is found before the question, and the item's row stays for the
      // next round.
      EXPECT_EQ(k.remove(QStringLiteral("X1")), DeleteResult::InUse);
      EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(k.message)});  // no confirmation asked
      EXPECT_EQ(prompter.Messages().back().style, Msg::Information);
      // Each use has to be found on its own. A voucher line left behind would make the later
      // rounds pass even if their table were not consulted.
      for (const char* table : {"TBL_BillDetail", "TBL_Business", "TBL_FZHSRest", "TBL_AutoBillDetail"})
        Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }
  }
}

TEST_F(ItemGuards, OtherItemsAndOtherDimensionsDoNotCount) {
  MakeOtherTables();
  // A balance of another dimension with the same id, and rows naming another item.
  Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC) "
                      "VALUES ('1131', 4, 'X1', 0, 50)"));
  // Balances of the item itself that hold nothing, as every month close writes them.
  for (const Kind& k : Kinds())
    Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1131', ?, 'X1', 1)"),
         {static_cast<int>(k.kind)});
  // The same id on a line's project column is a use of the project X1, not of the three items
  // here.
  AddLine(QStringLiteral("DTL_ProjectID"), QStringLiteral("X1"));
  for (const Kind& k : Kinds()) {
    // Lines that name another item in the right column must not count. X10 below begins with X1,
    // so it would be caught if ids were compared by their beginning.
    AddLine(QString::fromLatin1(k.lineColumn), QStringLiteral("X2"));
    Exec(QStringLiteral("INSERT INTO TBL_AutoBillDetail (ABD_MasterId, ") + QString::fromLatin1(k.transferColumn) +
         QStringLiteral(") VALUES (1, 'X10')"));
  }
  // A second loop, so that the rows of the three kinds are all in place before the first guard is
  // asked.
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.lineColumn);
    EXPECT_FALSE(ModMasterData::IsItemUsed(k.kind, QStringLiteral("X1")));
    prompter.Answer(Msg::OK);
    EXPECT_EQ(k.remove(QStringLiteral("X1")), DeleteResult::Deleted);
  }
}

// The three lists ask and refuse alike, each in its own words: a delete the database refuses is
// told, after the executor's report, as that list tells it, and the item stays.
TEST_F(ItemGuards, ADeleteTheDatabaseRefusesIsToldInEachListsWords) {
  const struct {
    std::function<DeleteResult(const QString&)> remove;
    const char* table;
    const char* question;
    const char* failed;
    int style;
    const char* caption;
  } cases[] = {
      {ModCustomer::DeleteAfterChecks, "tbl_Customer", "确定删除X1这条记录吗 ？", "删除失败 ！", Msg::Exclamation, "错误提示"},
      {ModDepartment::DeleteAfterChecks, "TBL_Department", "确定删除 X1 这条记录吗 ？", "删除失败 ！", Msg::Exclamation,
       "提示信息"},
      {ModClerk::DeleteAfterChecks, "TBL_Clerk", "确定删除这条记录吗 ？", "记录删除失败！", Msg::Information, "提示信息"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const QString table = QString::fromLatin1(c.table);
    // A table name cannot be a bound parameter, so it is put into the SQL text. The trigger makes
    // the DELETE itself fail after the use check and the confirmation have passed.
    Exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'kept'); END").arg(table));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(c.remove(QStringLiteral("X1")), DeleteResult::Failed);
    // The next round creates a trigger of the same name, which would fail while this one exists.
    Exec(QStringLiteral("DROP TRIGGER keep"));
    // The order is fixed: the question, the executor's report of the failed statement, then the
    // list's own words.
    EXPECT_EQ(prompter.Texts(), (QStringList{QString::fromUtf8(c.question), QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                             QString::fromUtf8(c.failed)}));
    // The entries are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(prompter.Messages().size(), 3u);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages()[0].style, Msg::OKCancel + Msg::Question);
    EXPECT_EQ(prompter.Messages()[2].style, c.style);
    EXPECT_EQ(prompter.Messages()[2].caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM %1").arg(table)), QStringList{QStringLiteral("1")});
  }
}

// A year file from before those tables existed has only its voucher lines to consult.
TEST_F(ItemGuards, MissingTablesAreSkipped) {
  for (const Kind& k : Kinds()) EXPECT_FALSE(ModMasterData::IsItemUsed(k.kind, QStringLiteral("X1")));
}

// A use that cannot be counted keeps the item: here a year file whose voucher lines cannot be read.
// The delete fails, and says so, rather than calling the item used or asking to delete it.
TEST_F(ItemGuards, ACountThatCannotBeReadKeepsTheItem) {
  // The items' own tables are untouched, so the failure comes from counting uses and not from the
  // delete.
  Exec(QStringLiteral("DROP TABLE TBL_BillDetail"));
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.lineColumn);
    // A yes or no answer has no room for "unknown", so IsItemUsed says used, which keeps the item.
    // ReadItemUse returns no value instead, and so the delete can end as Failed and not as InUse.
    EXPECT_TRUE(ModMasterData::IsItemUsed(k.kind, QStringLiteral("X1")));
    EXPECT_FALSE(ModMasterData::ReadItemUse(k.kind, QStringLiteral("X1")).has_value());
    prompter.Clear();
    EXPECT_EQ(k.remove(QStringLiteral("X1")), DeleteResult::Failed);
    // Two texts, the executor's report and the list's failure, leave no place for a question. The
    // second is searched for 删除失败 because the lists word it differently.
    ASSERT_EQ(prompter.Texts().size(), 2) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.Texts().first(), QStringLiteral("执行数据库操作时程序发生内部错误！"));
    EXPECT_TRUE(prompter.Texts().last().contains(QStringLiteral("删除失败"))) << prompter.Texts().last().toStdString();
  }
  EXPECT_TRUE(ModDepartment::GetDepartment(QStringLiteral("X1")).has_value());
}

// Every month close writes a balance row for every item of every dimension an account is kept
// by, most of them holding nothing; only a row that holds an amount keeps its item.
using ItemGuardsAfterClose = PeriodFixture;

TEST_F(ItemGuardsAfterClose, ItemsWhoseClosedBalancesHoldNothingCanBeDeleted) {
  OpenYear();
  ASSERT_TRUE(Database::ExecuteBatch({
      QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1111' WHERE ACC_Code = '1131'"),
      QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('X1', '甲')"),
      QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('X1', '甲')"),
      QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('X1', '甲')"),
  }));
  // The voucher is dated in the month closed next and puts 117 on both sides; its first line names
  // K2, which makes K2 a used customer.
  Voucher(1, QStringLiteral("2009-01-10"), 2, {QStringLiteral("1131:117:0:0:0:0:0:K2"), QStringLiteral("5101:0:117")});
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  // The four empty rows are K3 as a customer and X1 as department, clerk and project. Without them
  // the deletes below would prove nothing about empty balances.
  ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_Range = 1 AND CSR_HSId IN ('K3', 'X1') "
                                 "AND CSR_DebitAmountQM = 0 AND CSR_CreditAmountQM = 0")),
            4);

  // K1 has an opening balance and K2 a line: both stay.
  for (const char* used : {"K1", "K2"}) {
    prompter.Clear();
    EXPECT_EQ(ModCustomer::DeleteAfterChecks(QString::fromLatin1(used)), DeleteResult::InUse) << used;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该客户已被使用，不能被删除。")});
  }
  prompter.Clear();
  // One answer for each of the four deletes that follow.
  for (int i = 0; i < 4; ++i) prompter.Answer(Msg::OK);
  EXPECT_EQ(ModCustomer::DeleteAfterChecks(QStringLiteral("K3")), DeleteResult::Deleted);
  EXPECT_EQ(ModDepartment::DeleteAfterChecks(QStringLiteral("X1")), DeleteResult::Deleted);
  EXPECT_EQ(ModClerk::DeleteAfterChecks(QStringLiteral("X1")), DeleteResult::Deleted);
  EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("X1"), false), ModProjectDelete::Result::Deleted);
  // Counts cannot be negative, so a sum of 0 means that each of the four is 0. The customers are
  // narrowed to K3 because K1 and K2 remain.
  EXPECT_EQ(Count(QStringLiteral("SELECT (SELECT count(*) FROM tbl_Customer WHERE CTM_Id = 'K3') + "
                                 "(SELECT count(*) FROM TBL_Department) + (SELECT count(*) FROM TBL_Clerk) + "
                                 "(SELECT count(*) FROM TBL_Project)")),
            0);
}

}  // namespace
