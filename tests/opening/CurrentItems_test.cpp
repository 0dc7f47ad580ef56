// The 往来初始化 sheet's core: which items it lists and how, the sheet list's entry, the delete.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "opening/CurrentItems.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"
#include "support/OpeningSet.h"

namespace {

using namespace Opening;

// Each test starts from a set opened at 2009-04-01 with one customer, one department and three
// rows in TBL_Business. The tests lean on the exact ids and amounts of these rows, so a changed or
// added row shifts the counts and cell checks below.
class CurrentItemsTest : public OpeningSetTest {
 protected:
  void SetUp() override {
    OpeningSetTest::SetUp();
    // A fatal failure here leaves SetUp before the inserts, and gtest then skips the test body.
    ASSERT_TRUE(OpenOpeningSet("2009-04-01"));
    Exec({QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司')"),
          QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"),
          // 1: every name found; 2: a party id that names nobody and an account gone from the chart;
          // 3: an item of voucher 7, which is the voucher's and never shown here.
          QStringLiteral("INSERT INTO TBL_Business (DTL_DetailId, DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Explanation, "
                         "DTL_Date, DTL_CustomerID, DTL_DepartmentID, DTL_DebitAmount, DTL_CreditAmount) VALUES "
                         "(1, NULL, '1131', 'B-1', '期初', '2009-03-01', 'C1', 'D1', 120.5, 0), "
                         "(2, NULL, '9999', 'B-2', NULL, NULL, 'C9', '', 0, 50), "
                         "(3, 7, '1131', 'B-3', '凭证', '2009-04-02', 'C1', '', 80, 0)")});
  }
  // Counts in the table itself rather than through ReadCurrentItems, so voucher rows, which the
  // sheet leaves out, can be checked too.
  static int Items(const QString& where) {
    return Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Business WHERE ") + where)->ToInt();
  }
};

TEST_F(CurrentItemsTest, OpeningItemsAreListedWithTheNamesTheirIdsFind) {
  const auto items = ReadCurrentItems();
  ASSERT_TRUE(items);
  // Fatal, because both elements are indexed below.
  ASSERT_EQ(items->size(), 2u) << "the voucher's item stays off the sheet";
  const CurrentItem& found = (*items)[0];
  EXPECT_EQ(found.id, "1");
  EXPECT_EQ(found.accountName, "应收账款");
  EXPECT_EQ(found.customer, "C1 - 甲公司");
  EXPECT_EQ(found.department, "D1 - 销售部");
  EXPECT_EQ(found.clerk, "") << "no id: no cell";
  const CurrentItem& missing = (*items)[1];
  EXPECT_EQ(missing.accountCode, "9999");
  EXPECT_EQ(missing.accountName, "");
  EXPECT_EQ(missing.customer, "") << "an id that names nobody shows nothing";
  EXPECT_EQ(missing.credit, 50);

  GridModel grid(0, 0);
  LayOutCurrentItemsSheet(grid);
  FillCurrentItemsSheet(grid, *items);
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_TRUE(grid.IsColumnHidden(CurrentItemCol::Id));
  // Grid rows count from 1 and the vector from 0: row 1 is items[0], row 2 is items[1], whose
  // debit is 0 and credit 50.
  EXPECT_EQ(grid.Text(1, CurrentItemCol::Customer), "C1 - 甲公司");
  EXPECT_EQ(grid.RawText(2, CurrentItemCol::Debit), "") << "an amount of nought stays blank";
  const ClsWL item = ItemOfRow(grid, 1);
  EXPECT_EQ(item.WLID, "1");
  EXPECT_EQ(item.WLCode, "B-1");
  EXPECT_EQ(item.WLDepartment, "D1 - 销售部");
  // The amounts come back as text, so the debit is compared as a number, while the credit of 0
  // comes back as an empty string.
  EXPECT_EQ(item.WLDebitAmount.toDouble(), 120.5);
  EXPECT_EQ(item.WLCreditAmount, "");

  // No item left: the rows the sheet had stay, empty.
  FillCurrentItemsSheet(grid, {});
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Text(1, CurrentItemCol::AccountCode), "");
}

TEST_F(CurrentItemsTest, TheSheetIsListedOnlyWhenAnAccountIsKeptByBusinessNumber) {
  // Builds the list anew on each call, so the second call sees the updated account. The check
  // inside is EXPECT because a gtest ASSERT cannot stand in a lambda that returns a value.
  const auto listed = [] {
    const auto list = SheetList();
    EXPECT_TRUE(list);
    QStringList texts;
    for (const SheetEntry& entry : *list) texts << entry.text;
    return texts;
  };
  EXPECT_FALSE(listed().contains("往来初始化"));
  // In TBL_Account DTL_No is a flag; in TBL_Business the column of that name holds the item's own
  // number, such as B-1.
  Exec({QStringLiteral("UPDATE TBL_Account SET DTL_No = 1 WHERE ACC_Code = '1131'")});
  const QStringList texts = listed();
  ASSERT_TRUE(texts.contains("往来初始化"));
  EXPECT_EQ(texts.indexOf("往来初始化"), texts.indexOf("固定资产") + 1);
  EXPECT_EQ(texts.last(), "综合本位币");
}

TEST_F(CurrentItemsTest, DeleteRemovesOnlyTheOpeningItemOfThatId) {
  // The cases share one table and run in order; only the last, with its blanks trimmed, removes a
  // row.
  const struct {
    const char* id;
    int deleted;
  } cases[] = {
      {"3", 0},            // the voucher's item
      {"42", 0},           // no such item
      {"1 OR 1=1", 0},     // an id is a number, never SQL
      {"", 0},
      {" 2 ", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(DeleteCurrentItem(QString::fromUtf8(c.id)), c.deleted) << c.id;
  // Row 1 would be gone if "1 OR 1=1" were read as its leading 1, and row 3 if the voucher's item
  // were not spared.
  EXPECT_EQ(Items("DTL_DetailId IN (1, 3)"), 2);
  EXPECT_EQ(Items("DTL_DetailId = 2"), 0);
}

TEST_F(CurrentItemsTest, AFailingDeleteIsReportedAsFailed) {
  Exec({QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TBL_Business BEGIN SELECT RAISE(ABORT, 'refused'); END")});
  // Below zero means the delete failed; 0 is kept for an id that matches no opening item.
  EXPECT_LT(DeleteCurrentItem("1"), 0);
  EXPECT_EQ(Items("DTL_DetailId = 1"), 1);
}

}  // namespace
