// Voucher header and line records: conversions, null rules, shared lines and sums.

#include <gtest/gtest.h>

#include "accounts/ClsAccount.h"
#include "data/Database.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"
#include "vouchers/ClsBillMaster.h"

namespace {

TEST(VoucherRecordsTest, LineSettersConvertAndKeepOrRefuseANullByField) {
  ClsBillDetail line;
  EXPECT_TRUE(line.SetDebitAmount(120.5));
  EXPECT_TRUE(line.SetDebitAmount(DbValue::Null()));  // ignored
  EXPECT_EQ(line.DebitAmount(), 120.5);
  EXPECT_FALSE(line.SetDebitAmount(QStringLiteral("abc")));
  EXPECT_EQ(line.DebitAmount(), 120.5);

  EXPECT_TRUE(line.SetExplanation(QStringLiteral("购料")));
  EXPECT_FALSE(line.SetExplanation(DbValue::Null()));
  EXPECT_EQ(line.Explanation(), QStringLiteral("购料"));

  EXPECT_TRUE(line.SetDetailID(QStringLiteral("17")));
  EXPECT_EQ(line.DetailID(), 17);
  EXPECT_FALSE(line.SetDetailID(DbValue::Null()));
  EXPECT_EQ(line.DetailID(), 17);
  EXPECT_TRUE(line.SetMasterId(2.5));  // rounded half to even
  EXPECT_EQ(line.MasterId(), 2);

  EXPECT_TRUE(line.SetRate(QStringLiteral("6.8265")));
  EXPECT_DOUBLE_EQ(line.Rate(), 6.8265);
  EXPECT_TRUE(line.SetClerkID(12));
  EXPECT_EQ(line.ClerkID(), QStringLiteral("12"));
  EXPECT_TRUE(line.SetClerkID(DbValue::Null()));
  EXPECT_EQ(line.ClerkID(), QStringLiteral("12"));
  EXPECT_FALSE(line.SetCheckNo(DbValue::Null()));

  line.SetMasterNewNo(DbValue::Null());
  EXPECT_TRUE(line.MasterNewNo().IsNull());
}

TEST(VoucherRecordsTest, AHeaderSumsItsSharedLinesAsTheyStandNow) {
  ClsBillMaster voucher;
  EXPECT_TRUE(voucher.BillDetail().empty());
  EXPECT_EQ(voucher.DebitSum(), 0);
  auto line = std::make_shared<ClsBillDetail>();
  line->SetDebitAmount(100);
  voucher.AddBillDetail(line);
  voucher.AddBillDetail(line);  // the same line twice counts twice
  EXPECT_EQ(voucher.DebitSum(), 200);
  line->SetDebitAmount(30);
  EXPECT_EQ(voucher.DebitSum(), 60);
  EXPECT_EQ(voucher.CreditSum(), 0);
  EXPECT_FALSE(voucher.EnterDate.isValid());  // the zero date
}

TEST(VoucherRecordsTest, AnInvoiceRefusesANull) {
  ClsInvoice invoice;
  EXPECT_TRUE(invoice.SetAmount(QStringLiteral("12.30")));
  EXPECT_FALSE(invoice.SetAmount(DbValue::Null()));
  EXPECT_DOUBLE_EQ(invoice.Amount(), 12.3);
  EXPECT_TRUE(invoice.SetInvoiceDate(QStringLiteral("2009-04-20")));
  EXPECT_EQ(invoice.InvoiceDate(), QDate(2009, 4, 20));
  EXPECT_FALSE(invoice.SetInvoiceNo(DbValue::Null()));
}

class VoucherLineAccountTest : public TempProgramFolder {};

TEST_F(VoucherLineAccountTest, TheAccountIsReadFromTheChartEachTime) {
  ASSERT_TRUE(OpenDemoSet());
  ClsBillDetail line;
  line.SetAccountCode(QStringLiteral("1001"));
  ASSERT_TRUE(line.account().has_value());
  EXPECT_EQ(line.account()->AccountCode(), QStringLiteral("1001"));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code='1001'")), 0);
  EXPECT_FALSE(line.account().has_value());
  EXPECT_EQ(line.AccountCode(), QStringLiteral("1001"));
}

}  // namespace
