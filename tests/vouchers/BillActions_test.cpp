// The editor's commands on a stored voucher: delete, review and unreview, judged as stored, written
// in one transaction, with their messages and the vouchers-changed notice.

#include <QObject>
#include <gtest/gtest.h>

#include "data/User.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillReview.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherNotice.h"

namespace {

using BillActions::Outcome;

const QString kDeleteQuestion = QStringLiteral("删除凭证后将无法恢复,确定删除吗?");
const QString kDeleteFailed = QStringLiteral("凭证删除失败，请重试。");
const QString kReviewedOrPosted = QStringLiteral("该凭证已审核或已记账，不能删除。");

ClsUser User(const QString& name, int role) {
  ClsUser user;
  user.UserName = name;
  user.UserAuth = role;
  return user;
}

class BillActionsTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    connection_ = QObject::connect(&VoucherNotice::Instance(), &VoucherNotice::vouchersChanged, [this] { ++notices; });
  }
  void TearDown() override {
    QObject::disconnect(connection_);
    VoucherFixture::TearDown();
  }

  static void Store(qint32 id, qint16 type, qint32 no, const QDate& date, int status = 0,
                    const QString& checked = QString()) {
    ClsBillMaster bill = Voucher(id, type, no, date);
    bill.Status = static_cast<qint16>(status);
    bill.Checked = checked;
    ASSERT_TRUE(ModBill::InsertBill(bill));
  }
  // One current-account item row of the voucher, dated as given.
  static void StoreItem(qint32 id, const QString& date) {
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_Date) "
                        "VALUES (?, '1131', 10, ?)"),
         {id, date});
  }
  // "id:type-no" of every voucher, in id order.
  static QString Numbers() {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT VCH_MasterId || ':' || VCH_BillType || '-' || "
                                "VCH_No || '@' || substr(VCH_EnterDate, 6, 2) AS t FROM TBL_BillMaster "
                                "ORDER BY VCH_MasterId)"));
  }
  static QString Items() {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT DTL_MasterId || '@' || DTL_Date AS t "
                                "FROM TBL_Business ORDER BY DTL_DetailId)"));
  }
  static QString State(qint32 id) {
    return Value(QStringLiteral("SELECT VCH_Status || ':' || ifnull(VCH_Checked, '-') FROM TBL_BillMaster "
                                "WHERE VCH_MasterId = ?"),
                 {id});
  }

  int notices = 0;

 private:
  QMetaObject::Connection connection_;
};

// 转-1 .. 转-5 of March (ids 1-5), 转-3 of April (6), 收-3 and 收-4 of March (7, 8); item rows of
// vouchers 3 and 7 in 2009, and a row of last year's voucher 3 that this year's file still holds.
class BillDeleteTest : public BillActionsTest {
 protected:
  void SetUp() override {
    BillActionsTest::SetUp();
    StoreAll();
  }
  static void StoreAll() {
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    for (int no = 1; no <= 5; ++no) Store(no, kTransfer, no, QDate(2009, 3, 10 + no));
    Store(6, kTransfer, 3, QDate(2009, 4, 2));
    Store(7, kReceipt, 3, QDate(2009, 3, 5));
    Store(8, kReceipt, 4, QDate(2009, 3, 6));
    StoreItem(3, QStringLiteral("2009-03-13"));
    StoreItem(3, QStringLiteral("2008-11-30"));
    StoreItem(7, QStringLiteral("2009-03-05"));
  }
  static QString Before() {
    return QStringLiteral("1:3-1@03 2:3-2@03 3:3-3@03 4:3-4@03 5:3-5@03 6:3-3@04 7:1-3@03 8:1-4@03");
  }
};

TEST_F(BillDeleteTest, DeletingClosesTheGapOfItsStoredTypeAndMonthOnlyWithItsItemRowsOfTheYear) {
  // The window may show an edited type, number or date: the stored ones decide, so the id alone
  // is what the command takes.
  const struct {
    qint32 id;
    const char* numbers;
    const char* items;
  } cases[] = {
      {3, "1:3-1@03 2:3-2@03 4:3-3@03 5:3-4@03 6:3-3@04 7:1-3@03 8:1-4@03", "3@2008-11-30 7@2009-03-05"},
      {7, "1:3-1@03 2:3-2@03 3:3-3@03 4:3-4@03 5:3-5@03 6:3-3@04 8:1-3@03", "3@2009-03-13 3@2008-11-30"},
      {5, "1:3-1@03 2:3-2@03 3:3-3@03 4:3-4@03 6:3-3@04 7:1-3@03 8:1-4@03",
       "3@2009-03-13 3@2008-11-30 7@2009-03-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    StoreAll();
    prompter.Clear();
    notices = 0;
    prompter.Answer(Msg::OK);
    EXPECT_EQ(BillActions::DeleteBill(c.id), Outcome::Done);
    EXPECT_EQ(Numbers(), QString::fromUtf8(c.numbers));
    EXPECT_EQ(Items(), QString::fromUtf8(c.items));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = ?"), {c.id}),
              QStringLiteral("0"));
    EXPECT_EQ(prompter.Texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(prompter.Messages().front().buttons, Msg::OKCancel);
    EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
    EXPECT_EQ(prompter.Messages().front().caption, QStringLiteral("提示信息"));
    EXPECT_EQ(notices, 1);
  }
}

TEST_F(BillDeleteTest, AVoucherNumberedZeroGoesWithoutRenumberingItsMonth) {
  // A number the editor refuses now, in a file written before it did.
  Store(9, kTransfer, 0, QDate(2009, 3, 20));
  prompter.Answer(Msg::OK);
  EXPECT_EQ(BillActions::DeleteBill(9), Outcome::Done);
  EXPECT_EQ(Numbers(), Before());
}

TEST_F(BillDeleteTest, AFailureAtTheItemDeleteLeavesVoucherItemsAndNumbersAsTheyWere) {
  Exec(QStringLiteral("CREATE TRIGGER FailItems BEFORE DELETE ON TBL_Business BEGIN SELECT RAISE(ABORT, 'x'); END"));
  const QString items = Items();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(BillActions::DeleteBill(3), Outcome::Failed);
  EXPECT_EQ(Numbers(), Before());
  EXPECT_EQ(Items(), items);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = 3")), QStringLiteral("2"));
  EXPECT_EQ(prompter.Texts(), (QStringList{kDeleteQuestion, kDeleteFailed}));
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Exclamation);
  EXPECT_EQ(notices, 0);
}

TEST_F(BillDeleteTest, AnUnreadAssetRegisterDeletesNothing) {
  // The cards may name the voucher: unread, it stays, so no card is left without its voucher.
  Exec(QStringLiteral("ALTER TABLE TBL_GLInfo RENAME COLUMN GLI_GDZCAddBillId TO Unreadable"));
  prompter.Answer(Msg::OK);
  EXPECT_EQ(BillActions::DeleteBill(3), Outcome::Failed);
  EXPECT_EQ(Numbers(), Before());
  EXPECT_EQ(prompter.Texts(), (QStringList{kDeleteQuestion, kDeleteFailed}));
  EXPECT_EQ(notices, 0);
}

TEST_F(BillDeleteTest, OnlyAnEnteredVoucherOrAMachineVoucherOfAnOpenMonthIsDeleted) {
  // Balance rows up to period 2: January and February are closed.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0), ('1001', 2)"));
  Exec(QStringLiteral("DROP TABLE TBL_GLInfo"));  // a register of nulls, as older files may hold
  Exec(QStringLiteral("CREATE TABLE TBL_GLInfo (GLI_GDZCId TEXT, GLI_GDZCAddBillId INTEGER, GLI_GDZCCutBillId INTEGER)"));
  Exec(QStringLiteral("INSERT INTO TBL_GLInfo VALUES ('C1', 20, NULL), ('C2', NULL, 21)"));
  Store(10, kPayment, 1, QDate(2009, 3, 1), 1, QStringLiteral("李四"));
  Store(11, kPayment, 2, QDate(2009, 3, 1), 2, QStringLiteral("李四"));
  Store(12, kPayment, 3, QDate(2009, 3, 31), 1, ModBill::kCarryForwardTag);
  Store(13, kPayment, 1, QDate(2009, 2, 28), 2, ModBill::kCarryForwardTag);
  Store(14, kPayment, 4, QDate(2009, 3, 31), 2, ModBill::kDepreciationTag);
  Store(20, kPayment, 5, QDate(2009, 3, 1));
  Store(21, kPayment, 6, QDate(2009, 3, 1));
  const struct {
    qint32 id;
    Outcome outcome;
    QString message;
  } cases[] = {
      {10, Outcome::Refused, kReviewedOrPosted},
      {11, Outcome::Refused, kReviewedOrPosted},
      {13, Outcome::Refused, kReviewedOrPosted},  // its month is closed
      {20, Outcome::Refused, QStringLiteral("该凭证是固定资产凭证，不能删除。")},
      {21, Outcome::Refused, QStringLiteral("该凭证是固定资产凭证，不能删除。")},
      // Not stored (the window offers the delete for a voucher it showed stored): another copy deleted it.
      {99, Outcome::Gone, QStringLiteral("该凭证已被其它程序删除。")},
      {12, Outcome::Done, QString()},
      {14, Outcome::Done, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    prompter.Clear();
    const bool stored = ModBill::IsBillExist(c.id);
    prompter.Answer(Msg::OK);
    EXPECT_EQ(BillActions::DeleteBill(c.id), c.outcome);
    const QStringList expected = c.message.isEmpty() ? QStringList{kDeleteQuestion} : QStringList{kDeleteQuestion, c.message};
    EXPECT_EQ(prompter.Texts(), expected);
    EXPECT_EQ(ModBill::IsBillExist(c.id), stored && c.outcome != Outcome::Done);
  }
  // The two deletes, and the voucher found gone: the lists still showing it read the store again.
  EXPECT_EQ(notices, 3);
}

// A voucher a reversing voucher points at stays while the reversal stands: deleting it would leave
// the reversal negating nothing. The reversal itself goes as any entered voucher.
TEST_F(BillDeleteTest, AReversedVoucherStaysUntilItsReversalIsDeleted) {
  // 付-1: a depreciation voucher of open March, posted and reversed by 付-3; 付-2: a voucher
  // posted and reversed, then back at state 0 after its month was reopened and unreviewed.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0)"));  // no month closed
  Store(10, kPayment, 1, QDate(2009, 3, 31), 2, ModBill::kDepreciationTag);
  Store(11, kPayment, 2, QDate(2009, 3, 20), 0);
  Store(12, kPayment, 3, QDate(2009, 3, 31), 0);
  Store(13, kPayment, 4, QDate(2009, 3, 31), 0);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 10, VCH_RedBlue = 1 WHERE VCH_MasterId = 12"));
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 11, VCH_RedBlue = 1 WHERE VCH_MasterId = 13"));
  const struct {
    qint32 id;
    Outcome outcome;
    QString message;
    const char* left;  // the March 付 vouchers after the command, "id:no"
  } cases[] = {
      {10, Outcome::Refused, QStringLiteral("凭证[付-001]已被冲销，请先删除冲销凭证。"), "10:1 11:2 12:3 13:4"},
      {11, Outcome::Refused, QStringLiteral("凭证[付-002]已被冲销，请先删除冲销凭证。"), "10:1 11:2 12:3 13:4"},
      {12, Outcome::Done, QString(), "10:1 11:2 13:3"},
      {10, Outcome::Done, QString(), "11:1 13:2"},
  };
  int changes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(BillActions::DeleteBill(c.id), c.outcome);
    const QStringList expected = c.message.isEmpty() ? QStringList{kDeleteQuestion} : QStringList{kDeleteQuestion, c.message};
    EXPECT_EQ(prompter.Texts(), expected);
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT VCH_MasterId || ':' || VCH_No AS t "
                                   "FROM TBL_BillMaster WHERE VCH_BillType = ? ORDER BY VCH_MasterId)"),
                    {kPayment}),
              QString::fromUtf8(c.left));
    if (c.outcome == Outcome::Done) ++changes;
    EXPECT_EQ(notices, changes);
  }
}

TEST_F(BillDeleteTest, CancelDeletesNothing) {
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(BillActions::DeleteBill(3), Outcome::Cancelled);
  EXPECT_EQ(Numbers(), Before());
  EXPECT_EQ(prompter.Texts(), QStringList{kDeleteQuestion});
  EXPECT_EQ(notices, 0);
}

// The one-type scheme, where the type is named 记账: 记账-3 of April entered by 张三 (id 1).
class BillReviewActionTest : public BillActionsTest {
 protected:
  void SetUp() override {
    BillActionsTest::SetUp();
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 0"));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(1, 4, 3, QDate(2009, 4, 20), {}, QStringLiteral("张三"))));
  }
};

TEST_F(BillReviewActionTest, ThePreparerWithoutRoleFourIsRefusedWithTheVouchersName) {
  const BillActions::ReviewResult result = BillActions::DoCheck(1, User(QStringLiteral("张三"), ClsUser::Reviewer));
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_FALSE(result.reviewedNow);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("凭证审核失败，2009-04期间的记账-3凭证的制表人与审核人是同一人，审核失败，请使用另外用户"
                                       "审核。\r\n请重试。")});
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
  EXPECT_EQ(State(1), QStringLiteral("0:-"));
  EXPECT_EQ(notices, 0);
}

TEST_F(BillReviewActionTest, ReviewAndUnreviewFollowTheStoredStateAndWhoMay) {
  const ClsUser preparerSupervisor = User(QStringLiteral("张三"), ClsUser::Supervisor);
  const ClsUser other = User(QStringLiteral("李四"), ClsUser::Reviewer);
  const ClsUser supervisor = User(QStringLiteral("王五"), ClsUser::Supervisor);
  const struct {
    const char* step;
    ClsUser user;
    Outcome outcome;
    bool reviewed;
    const char* checked;
    const char* message;
    const char* state;
  } steps[] = {
      {"role 4 reviews their own", preparerSupervisor, Outcome::Done, true, "张三", "凭证审核成功。", "1:张三"},
      {"another reviewer may not unreview", other, Outcome::Refused, true, "张三", "凭证取消审核失败，请重试。", "1:张三"},
      {"the reviewer unreviews", preparerSupervisor, Outcome::Done, false, "", "凭证取消审核成功。", "0:-"},
      {"another user reviews", other, Outcome::Done, true, "李四", "凭证审核成功。", "1:李四"},
      {"role 4 unreviews another's review", supervisor, Outcome::Done, false, "", "凭证取消审核成功。", "0:-"},
  };
  int changes = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    prompter.Clear();
    const BillActions::ReviewResult result = BillActions::DoCheck(1, s.user);
    EXPECT_EQ(result.outcome, s.outcome);
    EXPECT_EQ(result.reviewedNow, s.reviewed);
    EXPECT_EQ(result.checkedText, QString::fromUtf8(s.checked));
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(s.message)});
    EXPECT_EQ(State(1), QString::fromUtf8(s.state));
    if (s.outcome == Outcome::Done) ++changes;
    EXPECT_EQ(notices, changes);
  }
}

TEST_F(BillReviewActionTest, APostedOrMachineVoucherIsNeverReviewedNorUnreviewed) {
  const ClsUser supervisor = User(QStringLiteral("王五"), ClsUser::Supervisor);
  const struct {
    int status;
    QString checked;
  } vouchers[] = {{2, QStringLiteral("李四")},
                  {0, ModBill::kDepreciationTag},
                  {1, ModBill::kCarryForwardTag},
                  {2, ModBill::kExchangeAdjustTag}};
  for (const auto& v : vouchers) {
    SCOPED_TRACE(v.checked.toStdString() + " " + std::to_string(v.status));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = ?, VCH_Checked = ?"), {v.status, v.checked});
    const QString stored = State(1);
    // The command leaves them alone without a word ...
    EXPECT_EQ(BillActions::DoCheck(1, supervisor).outcome, Outcome::Nothing);
    EXPECT_TRUE(prompter.Texts().isEmpty());
    // ... and the store refuses a caller that judges by an older state.
    QString errors;
    EXPECT_FALSE(ModBill::CheckBill(1, supervisor, errors));
    EXPECT_FALSE(ModBill::CancelCheckBill(1, supervisor));
    EXPECT_EQ(State(1), stored);
    prompter.Clear();
  }
  EXPECT_EQ(notices, 0);
}

// The review is offered on a voucher shown as stored: one no longer stored was deleted by another copy.
TEST_F(BillReviewActionTest, AVoucherNoLongerStoredIsToldDeletedByAnotherCopy) {
  EXPECT_EQ(BillActions::DoCheck(2, User(QStringLiteral("李四"), ClsUser::Reviewer)).outcome, Outcome::Gone);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该凭证已被其它程序删除。")});
}

}  // namespace
