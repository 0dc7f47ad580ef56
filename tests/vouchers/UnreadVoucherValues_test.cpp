// A stored voucher holding a value the program cannot take (written by another tool: a line without
// explanation, a text in a figure column, a number that is none) is not a voucher that is not
// stored: its review and its opening say what cannot be read, and in which voucher, and do nothing.

#include <gtest/gtest.h>

#include <functional>

#include "data/Database.h"
#include "data/User.h"
#include "support/BooksFixture.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillNavigation.h"
#include "vouchers/ClsBillMaster.h"

namespace {

class UnreadVoucherValues : public BooksFixture {};

TEST_F(UnreadVoucherValues, TheReviewAndTheOpeningSayWhatCannotBeReadAndInWhichVoucher) {
  struct Case {
    const char* name;
    const char* spoil;  // voucher 5, entered in March, its 800 debit line first
    const char* said;   // the voucher and what of it cannot be read
  };
  const Case cases[] = {
      {"a line without explanation", "UPDATE TBL_BillDetail SET DTL_Explanation = NULL WHERE DTL_MasterId = 5 AND DTL_DebitAmount > 0",
       "2009-03期间的记账-5第1行分录的摘要无法识别"},
      {"a text in a figure column", "UPDATE TBL_BillDetail SET DTL_CreditAmount = 'abc' WHERE DTL_MasterId = 5 AND DTL_DebitAmount = 0",
       "2009-03期间的记账-5第2行分录的贷方金额无法识别"},
      {"a number that is none", "UPDATE TBL_BillMaster SET VCH_No = 'x' WHERE VCH_MasterId = 5",
       "编号为5的凭证的凭证号无法识别"},
  };
  ClsUser reviewer;
  reviewer.UserName = QStringLiteral("审核员");
  reviewer.UserAuth = ClsUser::Supervisor;
  const auto expectSaid = [this](const char* said) {
    ASSERT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(prompter.Texts().first().contains(QString::fromUtf8(said))) << prompter.Texts().first().toStdString();
    prompter.Clear();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Database::ExecuteBatch(QStringList{
        QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 5 WHERE VCH_MasterId = 5"),
        QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = '收入', DTL_CreditAmount = 0 WHERE DTL_MasterId = 5 AND DTL_DebitAmount > 0"),
        QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = '收入', DTL_CreditAmount = 800 WHERE DTL_MasterId = 5 AND DTL_DebitAmount = 0"),
        QString::fromUtf8(c.spoil)}));
    prompter.Clear();
    EXPECT_NE(BillActions::DoCheck(5, reviewer).outcome, BillActions::Outcome::Done);
    expectSaid(c.said);
    EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT VCH_Status FROM TBL_BillMaster WHERE VCH_MasterId = 5"))->ToInt(), 0);
    // Opened, it is neither shown nor taken for a voucher deleted meanwhile.
    EXPECT_FALSE(ModBill::OpenBill(5).has_value());
    expectSaid(c.said);
  }
}

// Paged to, from either side or as the first or the last, the voucher is said as its opening says
// it, once, and no voucher is shown in its place.
TEST_F(UnreadVoucherValues, PagingOntoTheVoucherSaysWhatCannotBeReadAndInWhichVoucher) {
  const std::optional<qint32> before = ModBill::GetPreviousBillId(5);
  const std::optional<qint32> after = ModBill::GetNextBillId(5);
  ASSERT_TRUE(before && after);
  ASSERT_NE(*before, 5);
  ASSERT_NE(*after, -1);
  ASSERT_TRUE(Database::ExecuteBatch(QStringList{QStringLiteral(
      "UPDATE TBL_BillDetail SET DTL_Explanation = NULL WHERE DTL_MasterId = 5 AND DTL_DebitAmount > 0")}));
  // The first and the last voucher spoiled likewise, for the steps to either end.
  const qint32 first = ModBill::GetFirstBillId().value_or(-1);
  const qint32 last = ModBill::GetLastBillId().value_or(-1);
  ASSERT_TRUE(first > 0 && last > 0 && first != 5 && last != 5) << first << " " << last;
  ASSERT_TRUE(Database::ExecuteBatch(QStringList{QStringLiteral(
      "UPDATE TBL_BillMaster SET VCH_Status = 'x' WHERE VCH_MasterId IN (%1, %2)").arg(first).arg(last)}));
  struct Step {
    const char* name;
    std::function<std::optional<ClsBillMaster>()> step;
    qint32 voucher;
  };
  const Step steps[] = {
      {"next", [&] { return ModBill::GetNextBill(*before); }, 5},
      {"previous", [&] { return ModBill::GetPreviousBill(*after); }, 5},
      {"first", [] { return ModBill::GetFirstBill(); }, first},
      {"last", [] { return ModBill::GetLastBill(); }, last},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Database::ClearFailure();
    prompter.Clear();
    EXPECT_FALSE(s.step().has_value());
    EXPECT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join(QStringLiteral("\n--\n")).toStdString();
    if (prompter.Texts().isEmpty()) continue;
    const QString said = s.voucher == 5 ? QStringLiteral("2009-03期间的记账-5第1行分录的摘要无法识别")
                                        : QStringLiteral("的状态无法识别");
    EXPECT_TRUE(prompter.Texts().first().contains(said)) << prompter.Texts().first().toStdString();
  }
}

}  // namespace
