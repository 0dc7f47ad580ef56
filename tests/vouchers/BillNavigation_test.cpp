// Stepping through the vouchers of the year in voucher order: month, number, id.

#include <gtest/gtest.h>

#include "vouchers/BillNavigation.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

class BillNavigationTest : public VoucherFixture {};

TEST_F(BillNavigationTest, AnEmptyYearHasNoVoucherToStepTo) {
  EXPECT_EQ(ModBill::GetFirstBillId(), -1);
  EXPECT_EQ(ModBill::GetLastBillId(), -1);
  EXPECT_EQ(ModBill::GetPreviousBillId(1), -1);
  EXPECT_EQ(ModBill::GetNextBillId(1), -1);
  EXPECT_FALSE(ModBill::GetFirstBill().has_value());
  EXPECT_FALSE(ModBill::GetLastBill().has_value());
  EXPECT_FALSE(ModBill::GetPreviousBill(1).has_value());
  EXPECT_FALSE(ModBill::GetNextBill(1).has_value());
}

struct Step {
  qint32 from;
  qint32 previous;
  qint32 next;
};

TEST_F(BillNavigationTest, NumbersOfEveryTypeInterleaveWithinAMonthAndTheDayPlaysNoPart) {
  // 收-1 (id 5) of 25 April, 付-1 (id 7) of 3 April, 收-2 (id 6) of 26 April, 转-1 (id 2) of May,
  // 收-1 (id 9) of March and a voucher without a date (id 11), which comes first, written in an
  // order unlike the voucher order.
  const struct {
    qint32 id;
    qint16 type;
    qint32 no;
    QDate date;
  } vouchers[] = {{2, kTransfer, 1, QDate(2009, 5, 1)},
                  {7, kPayment, 1, QDate(2009, 4, 3)},
                  {6, kReceipt, 2, QDate(2009, 4, 26)},
                  {5, kReceipt, 1, QDate(2009, 4, 25)},
                  {9, kReceipt, 1, QDate(2009, 3, 31)}};
  for (const auto& v : vouchers) ASSERT_TRUE(ModBill::InsertBill(Voucher(v.id, v.type, v.no, v.date)));
  ASSERT_TRUE(ModBill::InsertBill(Voucher(11, kReceipt, 1, QDate())));

  EXPECT_EQ(ModBill::GetFirstBillId(), 11);
  EXPECT_EQ(ModBill::GetLastBillId(), 2);
  const std::vector<Step> steps = {
      {11, 11, 9},  // the first steps back to itself
      {9, 11, 5},
      {5, 9, 7},
      {7, 5, 6},
      {6, 7, 2},
      {2, 6, -1},   // the last has no next
      {42, 2, -1},  // a voucher not yet saved: back to the last, nothing after it
  };
  for (const Step& s : steps) {
    EXPECT_EQ(ModBill::GetPreviousBillId(s.from), s.previous) << s.from;
    EXPECT_EQ(ModBill::GetNextBillId(s.from), s.next) << s.from;
  }
  EXPECT_EQ(ModBill::GetNextBill(7)->MasterId, 6);
  EXPECT_EQ(ModBill::GetPreviousBill(2)->MasterId, 6);
  EXPECT_EQ(ModBill::GetFirstBill()->MasterId, 11);
  EXPECT_EQ(ModBill::GetLastBill()->MasterId, 2);
  EXPECT_FALSE(ModBill::GetNextBill(2).has_value());
}

TEST_F(BillNavigationTest, TheReversingVoucherIsFoundByTheVoucherItReverses) {
  ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 4, 1))));
  ClsBillMaster red = Voucher(2, kReceipt, 2, QDate(2009, 4, 2));
  red.RelatedID = 1;
  red.RedBlue = 1;
  ASSERT_TRUE(ModBill::InsertBill(red));
  EXPECT_EQ(ModBill::GetRedBillId(1), 2);
  EXPECT_EQ(ModBill::GetRedBill(1)->RelatedID, 1);
  EXPECT_EQ(ModBill::GetRedBillId(2), -1);
  EXPECT_FALSE(ModBill::GetRedBill(2).has_value());
}

}  // namespace
