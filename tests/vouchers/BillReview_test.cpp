// Review of single vouchers: the enterer may not review their own voucher unless a supervisor,
// every name reaches the database as it is, and whether a voucher may still be changed.

#include <gtest/gtest.h>

#include "data/User.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillReview.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

class BillReviewTest : public VoucherFixture {
 protected:
  static ClsUser User(const QString& name, int role) {
    ClsUser user;
    user.UserName = name;
    user.UserAuth = role;
    return user;
  }
  // 收-12 of April 2009, entered by `enter`, as id 1.
  static void StoreReceipt12(const QString& enter) {
    ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 12, QDate(2009, 4, 20), {}, enter)));
  }
  static QString Reviewer() {
    return Value(QStringLiteral("SELECT VCH_Status || ':' || ifnull(VCH_Checked, '-') FROM TBL_BillMaster"));
  }
};

TEST_F(BillReviewTest, TheEntererMayNotReviewUnlessASupervisor) {
  StoreReceipt12(QStringLiteral("张三"));
  QString errors;
  EXPECT_FALSE(ModBill::CheckBill(1, User(QStringLiteral("张三"), ClsUser::Enterer), errors));
  EXPECT_FALSE(ModBill::CheckBill(1, User(QStringLiteral("张三"), ClsUser::Reviewer), errors));
  const QString line =
      QStringLiteral("2009-04期间的收-12凭证的制表人与审核人是同一人，审核失败，请使用另外用户审核。\r\n");
  EXPECT_EQ(errors, line + line);
  EXPECT_EQ(Reviewer(), QStringLiteral("0:-"));

  EXPECT_TRUE(ModBill::CheckBill(1, User(QStringLiteral("张三"), ClsUser::Supervisor), errors));
  EXPECT_EQ(errors, line + line);
  EXPECT_EQ(Reviewer(), QStringLiteral("1:张三"));
  EXPECT_EQ(ModBill::GetBill(1)->Checked, QStringLiteral("张三"));

  EXPECT_TRUE(ModBill::CancelCheckBill(1, User(QStringLiteral("张三"), ClsUser::Reviewer)));
  EXPECT_EQ(Reviewer(), QStringLiteral("0:-"));
  EXPECT_FALSE(ModBill::CancelCheckBill(2, User(QStringLiteral("张三"), ClsUser::Supervisor)));
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(BillReviewTest, NamesWithAnApostropheSaveAndReview) {
  StoreReceipt12(QStringLiteral("O'Brien"));
  EXPECT_EQ(ModBill::GetBill(1)->Enter, QStringLiteral("O'Brien"));
  QString errors;
  EXPECT_FALSE(ModBill::CheckBill(1, User(QStringLiteral("O'Brien"), ClsUser::Enterer), errors));
  EXPECT_FALSE(errors.isEmpty());
  errors.clear();
  EXPECT_TRUE(ModBill::CheckBill(1, User(QStringLiteral("D'Arcy"), ClsUser::Reviewer), errors));
  EXPECT_EQ(errors, QString());
  EXPECT_EQ(Reviewer(), QStringLiteral("1:D'Arcy"));
}

TEST_F(BillReviewTest, AVoucherNotStoredOrAFailedUpdate) {
  QString errors = QStringLiteral("earlier\r\n");
  // Listed, and deleted by another copy since: no retry could review it.
  EXPECT_EQ(ModBill::ReviewBill(1, User(QStringLiteral("李四"), ClsUser::Reviewer), errors), ModBill::ReviewStep::Gone);
  EXPECT_EQ(errors, QStringLiteral("earlier\r\n该凭证已被其它程序删除。\r\n"));
  errors = QStringLiteral("earlier\r\n");

  StoreReceipt12(QStringLiteral("张三"));
  Exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON TBL_BillMaster BEGIN SELECT RAISE(ABORT, 'x'); END"));
  EXPECT_FALSE(ModBill::CheckBill(1, User(QStringLiteral("李四"), ClsUser::Reviewer), errors));
  EXPECT_EQ(errors, QStringLiteral("earlier\r\n审核2009-04期间的收-12凭证失败。\r\n"));
  // Said by the caller, after the review's transaction has ended.
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Database::LastFailureKind(), DbFailure::Statement);
}

TEST_F(BillReviewTest, OnlyAnEnteredOrUnsavedVoucherIsEditable) {
  StoreReceipt12(QStringLiteral("张三"));
  ASSERT_TRUE(ModBill::InsertBill(Voucher(2, kReceipt, 13, QDate(2009, 4, 20))));
  QString errors;
  ASSERT_TRUE(ModBill::CheckBill(2, User(QStringLiteral("李四"), ClsUser::Reviewer), errors));
  const struct {
    const char* text;
    bool editable;
  } cases[] = {{"", false}, {"abc", false}, {"1", true}, {"2", false}, {"3", true}};
  for (const auto& c : cases) EXPECT_EQ(ModBill::IsBillEditable(QString::fromLatin1(c.text)), c.editable) << c.text;

  // A state that cannot be read is neither: the editor neither locks the voucher in silence nor
  // closes over its changes without asking.
  Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME TO Gone"));
  EXPECT_EQ(ModBill::IsBillEditable(QStringLiteral("1")), std::nullopt);
}

}  // namespace
