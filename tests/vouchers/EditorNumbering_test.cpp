// Voucher numbers stay 1, 2, 3 ... per type and month through the editor's saves: a typed number
// that is taken makes room, a stored voucher that moves closes the gap it leaves and never
// shifts itself, numbers are compared as numbers, and other types and months never change.

#include <gtest/gtest.h>

#include "vouchers/EditorSaveFixture.h"

namespace {

class EditorNumberingTest : public EditorSaveFixture {
 protected:
  // 转 of January numbered 1..5 as ids 1..5, 收 of January 1..2 as ids 6..7, 转 of February
  // 1..3 as ids 8..10.
  void SetUp() override {
    EditorSaveFixture::SetUp();
    StoreRun(kTransfer, QDate(2009, 1, 5), 5, 1);
    StoreRun(kReceipt, QDate(2009, 1, 6), 2, 6);
    StoreRun(kTransfer, QDate(2009, 2, 3), 3, 8);
    TwoLines();
  }
};

TEST_F(EditorNumberingTest, SavesKeepTheNumbersWithoutHolesOrDuplicates) {
  const QString untouched = QStringLiteral("3-2:1=8 3-2:2=9 3-2:3=10");  // February
  const struct {
    const char* name;
    qint32 id;  // the voucher saved; above 10 a new one
    const char* type;
    const char* no;
    const char* numbers;  // afterwards
    qint32 storedNo;
  } cases[] = {
      {"new, the proposed number", 11, "转", "6", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4 3-1:5=5 3-1:6=11", 6},
      {"new, a number taken", 11, "转", "3", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=11 3-1:4=3 3-1:5=4 3-1:6=5", 3},
      {"new, past the last number", 11, "转", "9", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4 3-1:5=5 3-1:9=11", 9},
      {"new, as 03", 11, "转", "03", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=11 3-1:4=3 3-1:5=4 3-1:6=5", 3},
      {"5 to 2", 5, "转", "2", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=5 3-1:3=2 3-1:4=3 3-1:5=4", 2},
      {"2 to 5", 2, "转", "5", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=3 3-1:3=4 3-1:4=5 3-1:5=2", 5},
      {"3 as 03", 3, "转", "03", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4 3-1:5=5", 3},
      {"3 past the end", 3, "转", "9", "1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=4 3-1:4=5 3-1:5=3", 5},
      {"转-3 to 收, next number", 3, "收", "3", "1-1:1=6 1-1:2=7 1-1:3=3 3-1:1=1 3-1:2=2 3-1:3=4 3-1:4=5", 3},
      {"转-3 to 收-1", 3, "收", "1", "1-1:1=3 1-1:2=6 1-1:3=7 3-1:1=1 3-1:2=2 3-1:3=4 3-1:4=5", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = Numbers();
    header.masterId = QString::number(c.id);
    header.typeName = QString::fromUtf8(c.type);
    header.no = QString::fromLatin1(c.no);
    const EditorSave::Result result = Save(c.id > 10 ? EditorSave::Context{} : Stored());
    ASSERT_TRUE(result.Saved()) << prompter.Texts().join(u'/').toStdString();
    EXPECT_EQ(result.no, c.storedNo);
    EXPECT_EQ(Numbers(), QString::fromUtf8(c.numbers) + QLatin1Char(' ') + untouched);
    // Back to the start for the next case.
    ASSERT_TRUE(Database::ExecuteBatch({DbStatement(QStringLiteral("DELETE FROM TBL_BillMaster"))}));
    StoreRun(kTransfer, QDate(2009, 1, 5), 5, 1);
    StoreRun(kReceipt, QDate(2009, 1, 6), 2, 6);
    StoreRun(kTransfer, QDate(2009, 2, 3), 3, 8);
    ASSERT_EQ(Numbers(), before);
  }
}

TEST_F(EditorNumberingTest, AVoucherMovedToAnotherMonthClosesItsGapThere) {
  // 转-2 of February saved into January (the current period) under the proposed 6, then its
  // number typed past the end: it goes no further than the end of January's numbers.
  for (const char* no : {"6", "9"}) {
    header.masterId = QStringLiteral("9");
    header.no = QString::fromLatin1(no);
    const EditorSave::Result result = Save(Stored());
    ASSERT_EQ(result.kind, EditorSave::Result::Kind::Updated) << prompter.Texts().join(u'/').toStdString();
    EXPECT_EQ(result.no, 6);
    EXPECT_EQ(Numbers(), QStringLiteral("1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4 3-1:5=5 3-1:6=9 "
                                        "3-2:1=8 3-2:2=10"));
  }
}

TEST_F(EditorNumberingTest, AVoucherStoredAsZeroLeavesNoGapToClose) {
  // A 转 of January numbered 0 beside 1..5, as a file written before such numbers were refused
  // may hold it, saved under the next number: the month's numbers close no gap for it.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(11, kTransfer, 0, QDate(2009, 1, 7))));
  header.masterId = QStringLiteral("11");
  header.no = QStringLiteral("6");
  const EditorSave::Result result = Save(Stored());
  ASSERT_EQ(result.kind, EditorSave::Result::Kind::Updated) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(result.no, 6);
  EXPECT_EQ(Numbers(), QStringLiteral("1-1:1=6 1-1:2=7 3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4 3-1:5=5 3-1:6=11 "
                                      "3-2:1=8 3-2:2=9 3-2:3=10"));
}

}  // namespace
