// The texts of a voucher: amounts and numbers as printed, the stored number, a line's items.

#include <gtest/gtest.h>

#include "vouchers/BillStore.h"
#include "vouchers/BillText.h"
#include "vouchers/VoucherFixture.h"

namespace {

// Compares the printed forms of amounts and voucher numbers with tables of expected texts, then
// reads a stored voucher back through ModBill. The first two tests work on values alone. The third
// needs the fixture's database: it writes the item lists by SQL, stores one voucher whose lines
// refer to them, and asks for the texts.
TEST(BillTextTest, AmountsAsPrintedOnAVoucher) {
  // Rounding goes by the decimal value: 2.675, held in binary as slightly less, must still give
  // 2.68. A negative fraction loses its leading zero, so -0.5 gives -.50 while 0.5 gives 0.50.
  const struct {
    double amount;
    const char* text;
  } cases[] = {{0, "0.00"},        {0.5, "0.50"},       {1234567.891, "1,234,567.89"}, {-1234.5, "-1,234.50"},
               {-0.5, "-.50"},     {0.001, "0.00"},     {2.675, "2.68"},               {100, "100.00"},
               {999999999999.99, "999,999,999,999.99"}};
  for (const auto& c : cases) EXPECT_EQ(ModBill::FormatAmount(c.amount), QString::fromLatin1(c.text)) << c.amount;
}

// Three digits is a least width, not a limit: 1234 stays whole.
TEST(BillTextTest, NumbersPaddedToThreeDigits) {
  const struct {
    const char* no;
    const char* padded;
  } cases[] = {{"7", "007"}, {"12", "012"}, {"123", "123"}, {"1234", "1234"}, {"", "000"}};
  for (const auto& c : cases) EXPECT_EQ(ModBill::PadBillNo(QString::fromLatin1(c.no)), QString::fromLatin1(c.padded));
}

class BillTextStoreTest : public VoucherFixture {};

TEST_F(BillTextStoreTest, TheStoredNumberAndTheNamesOfALinesItems) {
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C''1', '华北公司')"));
  Exec(QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('P1', 'Alpha')"));
  Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('K1', 'Li')"));
  ASSERT_TRUE(ModBill::InsertBill(
      Voucher(1, kReceipt, 7, QDate(2009, 4, 1),
              {{.explanation = QStringLiteral("a"), .department = QStringLiteral("d1"), .customer = QStringLiteral("C'1")},
               {.explanation = QStringLiteral("b"), .clerk = QStringLiteral("K1"), .project = QStringLiteral("P1")},
               {.explanation = QStringLiteral("c"), .customer = QStringLiteral("nobody")},
               {.explanation = QStringLiteral("d")}})));
  EXPECT_EQ(ModBill::GetBillNo(1), QStringLiteral("7"));
  EXPECT_EQ(ModBill::GetBillNo(2), QString());

  // The customer comes before the department, and d1 finds the department stored as D1.
  EXPECT_EQ(ModBill::GetDetailAssistantText(1), QStringLiteral(" ---华北公司 ---销售部"));
  EXPECT_EQ(ModBill::GetDetailAssistantText(2), QStringLiteral(" ---Alpha ---Li"));
  // An unknown id, a line without items and a line that does not exist all give an empty text.
  EXPECT_EQ(ModBill::GetDetailAssistantText(3), QString());
  EXPECT_EQ(ModBill::GetDetailAssistantText(4), QString());
  EXPECT_EQ(ModBill::GetDetailAssistantText(99), QString());
}

}  // namespace
