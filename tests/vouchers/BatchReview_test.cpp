// Review and unreview of every listed voucher: the result texts and counts, the refusals, machine
// vouchers left alone, a change only from the state the list showed, each voucher standing alone
// inside one transaction, and the print jobs of the list.

#include <gtest/gtest.h>

#include "data/User.h"
#include "report/GridModel.h"
#include "support/KillAtStep.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillQuery.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

// Calls the batch functions directly, without a window, mostly on six vouchers that SetUp stores.
// Listed takes a snapshot of the list, a user built here acts on it, and States condenses the
// stored outcome into one string, so a change to a wrong voucher fails the comparison as well.
// Snapshot and store are separate: one test changes the table in between to see that an outdated
// list overwrites nothing. A second fixture with a closed year covers the refusal.
ClsUser BatchReviewUser(const QString& name, int role) {
  ClsUser user;
  user.UserName = name;
  user.UserAuth = role;
  return user;
}

// January 2009, scheme 1:
//   1 收-1 entered by admin, state 0          4 收-4 state 2, reviewed by 王五, posted
//   2 收-2 entered by 李四, state 0 (six lines) 5 收-5 state 1, tag "机制 结转损益"
//   3 收-3 state 1, reviewed by 王五           6 收-6 state 1, reviewed by 赵六
class BatchReviewTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // Three balanced pairs, 30 on each side. A voucher of many lines must still count once: the
    // supervisor's review expects 2 changed vouchers, not one for each line.
    std::vector<LineSpec> six;
    for (int k = 0; k < 3; ++k) {
      six.push_back({.account = QStringLiteral("1001"), .debit = 10});
      six.push_back({.account = QStringLiteral("1002"), .credit = 10});
    }
    ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 1, 5))));
    // 李四 prepares this voucher, so a review by 李四 in the reviewer role meets the refusal of one's
    // own voucher.
    ASSERT_TRUE(ModBill::InsertBill(Voucher(2, kReceipt, 2, QDate(2009, 1, 5), six, QStringLiteral("李四"))));
    // The id doubles as the voucher number, so voucher 6 appears as 收-6 in the messages.
    for (int id = 3; id <= 6; ++id) ASSERT_TRUE(ModBill::InsertBill(Voucher(id, kReceipt, id, QDate(2009, 1, 6))));
    Mark(3, 1, QStringLiteral("王五"));
    Mark(4, 2, QStringLiteral("王五"));
    Mark(5, 1, QStringLiteral("机制 结转损益"));
    Mark(6, 1, QStringLiteral("赵六"));
  }
  // Writes state and reviewer straight into the table, past the review rules. That allows any
  // starting state, and also plays the part of another program changing a voucher.
  static void Mark(int id, int status, const QString& checked) {
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = ?, VCH_Checked = ? WHERE VCH_MasterId = ?"),
         {status, checked, id});
  }
  // The list as the window shows it: queried, filled, the ticked vouchers read back.
  static std::vector<BillResultGrid::ListedVoucher> Listed() {
    // An empty query sets no filter, so all six vouchers are listed.
    const BillQuery::QueryResult result = BillQuery::Run({});
    EXPECT_FALSE(result.Failed());
    GridModel grid;
    BillResultGrid::Fill(grid, *result.rows);
    // Nothing ticks a row between filling and reading back, yet all six vouchers return: a freshly
    // filled list has every voucher ticked.
    return BillResultGrid::TickedVouchers(grid);
  }
  // "id:state:reviewer" of every voucher.
  static QString States() {
    // In SQL, joining text with NULL gives NULL, and group_concat would then drop the voucher,
    // hence the ifnull. A dash therefore also shows that unreview stores NULL: an empty text would
    // read "3:0:" instead of "3:0:-".
    return Value(QStringLiteral("SELECT group_concat(VCH_MasterId || ':' || VCH_Status || ':' || "
                                "ifnull(VCH_Checked, '-'), ' ') FROM (SELECT * FROM TBL_BillMaster "
                                "ORDER BY VCH_MasterId)"));
  }
};

// Voucher 1 was entered by admin and is reviewed; voucher 2 is the user's own and is refused.
// Vouchers 3 to 6 are past state 0 and are passed over without a message. One refusal still leaves
// the outcome at Done.
TEST_F(BatchReviewTest, ReviewChangesEnteredVouchersOnceAndListsTheRefusedOwnVoucher) {
  const BatchReview::Result result =
      BatchReview::Review(Listed(), BatchReviewUser(QStringLiteral("李四"), ClsUser::Reviewer));
  EXPECT_EQ(result.outcome, BatchReview::Result::Outcome::Done);
  EXPECT_EQ(result.changed, 1);
  // Once there is an error to list, the text no longer gives the number of successes; that is
  // found only in changed.
  EXPECT_EQ(result.message,
            QStringLiteral("审核结束，出现以下错误：\r\n"
                           "2009-01期间的收-2凭证的制表人与审核人是同一人，审核失败，请使用另外用户审核。\r\n"));
  EXPECT_EQ(States(), QStringLiteral("1:1:李四 2:0:- 3:1:王五 4:2:王五 5:1:机制 结转损益 6:1:赵六"));
  // The result text is returned and no box is shown, so displaying it is up to the caller.
  EXPECT_TRUE(prompter.Messages().empty());
}

// The rule against reviewing one's own voucher does not bind a supervisor, so voucher 2 goes
// through along with voucher 1.
TEST_F(BatchReviewTest, ASupervisorReviewsEveryEnteredVoucher) {
  const BatchReview::Result result =
      BatchReview::Review(Listed(), BatchReviewUser(QStringLiteral("李四"), ClsUser::Supervisor));
  EXPECT_EQ(result.changed, 2);
  EXPECT_EQ(result.message, QStringLiteral("审核结束，成功审核2张凭证。"));
  EXPECT_EQ(States(), QStringLiteral("1:1:李四 2:1:李四 3:1:王五 4:2:王五 5:1:机制 结转损益 6:1:赵六"));
  // Nothing left to review: a count of 0.
  EXPECT_EQ(BatchReview::Review(Listed(), BatchReviewUser(QStringLiteral("李四"), ClsUser::Supervisor)).message,
            QStringLiteral("审核结束，成功审核0张凭证。"));
}

// Voucher 3 is 王五's own review and goes back to state 0. Voucher 6 was reviewed by 赵六 and is
// refused by name. Voucher 4 also carries 王五 but is posted, and 5 is a machine voucher: both are
// skipped without a message.
TEST_F(BatchReviewTest, UnreviewIsTheReviewersOrASupervisorsAndSkipsMachineVouchers) {
  BatchReview::Result result =
      BatchReview::Unreview(Listed(), BatchReviewUser(QStringLiteral("王五"), ClsUser::Reviewer));
  EXPECT_EQ(result.outcome, BatchReview::Result::Outcome::Done);
  EXPECT_EQ(result.changed, 1);
  EXPECT_EQ(result.message, QStringLiteral("取审结束，出现以下错误：\r\n"
                                           "2009-01期间的收-6凭证不是当前用户审核的，取审失败。\r\n"));
  EXPECT_EQ(States(), QStringLiteral("1:0:- 2:0:- 3:0:- 4:2:王五 5:1:机制 结转损益 6:1:赵六"));

  // The list is read again, so voucher 3 now shows state 0 and only voucher 6 is left for the
  // supervisor.
  result = BatchReview::Unreview(Listed(), BatchReviewUser(QStringLiteral("钱七"), ClsUser::Supervisor));
  EXPECT_EQ(result.message, QStringLiteral("取审结束，成功取审1张凭证。"));
  EXPECT_EQ(States(), QStringLiteral("1:0:- 2:0:- 3:0:- 4:2:王五 5:1:机制 结转损益 6:0:-"));
}

TEST_F(BatchReviewTest, AVoucherChangedSinceTheListWasFilledIsNeverSetBack) {
  // Taken before the changes below, so it still shows voucher 1 at state 0 and voucher 3 at state
  // 1.
  const std::vector<BillResultGrid::ListedVoucher> listed = Listed();
  // Posted and reviewed elsewhere after the list was filled.
  Mark(1, 2, QStringLiteral("王五"));
  Mark(3, 2, QStringLiteral("王五"));
  // Voucher 1 is stored as posted by now and is refused. Voucher 2 still matches the list and is
  // the one change counted.
  const BatchReview::Result review =
      BatchReview::Review(listed, BatchReviewUser(QStringLiteral("钱七"), ClsUser::Supervisor));
  EXPECT_EQ(review.changed, 1);
  EXPECT_EQ(review.message,
            QStringLiteral("审核结束，出现以下错误：\r\n审核2009-01期间的收-1凭证失败：该凭证已被其它程序审核或记账。\r\n"));
  // The same old list again: voucher 3 was shown at state 1 but is stored at 2, so it stays.
  // Voucher 2 was shown at state 0 and is passed over, although it has been reviewed since.
  const BatchReview::Result unreview =
      BatchReview::Unreview(listed, BatchReviewUser(QStringLiteral("王五"), ClsUser::Reviewer));
  EXPECT_EQ(unreview.changed, 0);
  EXPECT_EQ(States(), QStringLiteral("1:2:王五 2:1:钱七 3:2:王五 4:2:王五 5:1:机制 结转损益 6:1:赵六"));
}

TEST_F(BatchReviewTest, AVoucherThatFailsStandsAloneAndTheRestAreKept) {
  // ABORT undoes only the failing statement and leaves the transaction open, so the review of
  // voucher 1 can still be committed.
  Exec(QStringLiteral("CREATE TRIGGER RefuseTwo BEFORE UPDATE ON TBL_BillMaster WHEN old.VCH_MasterId = 2 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const BatchReview::Result result =
      BatchReview::Review(Listed(), BatchReviewUser(QStringLiteral("钱七"), ClsUser::Reviewer));
  EXPECT_EQ(result.outcome, BatchReview::Result::Outcome::Done);
  EXPECT_EQ(result.changed, 1);
  // This text gives no cause after 失败, unlike the one for a voucher changed by another program.
  EXPECT_EQ(result.message, QStringLiteral("审核结束，出现以下错误：\r\n审核2009-01期间的收-2凭证失败。\r\n"));
  EXPECT_EQ(States(), QStringLiteral("1:1:钱七 2:0:- 3:1:王五 4:2:王五 5:1:机制 结转损益 6:1:赵六"));
}

TEST_F(BatchReviewTest, AnEmptyListDoesNothing) {
  for (const BatchReview::Result& result :
       {BatchReview::Review({}, BatchReviewUser(QStringLiteral("钱七"), ClsUser::Reviewer)),
        BatchReview::Unreview({}, BatchReviewUser(QStringLiteral("钱七"), ClsUser::Reviewer))}) {
    EXPECT_EQ(result.outcome, BatchReview::Result::Outcome::Empty);
    EXPECT_EQ(result.message, QStringLiteral("没有可操作的凭证"));
  }
}

TEST_F(BatchReviewTest, AWalkKilledHalfWayLeavesTheListAsItWas) {
  // Both snapshots need the open connection, so they are taken before it is closed.
  const std::vector<BillResultGrid::ListedVoucher> listed = Listed();
  const QString before = States();
  const QString after = QStringLiteral("1:1:钱七 2:1:钱七 3:1:王五 4:2:王五 5:1:机制 结转损益 6:1:赵六");
  // The work and the check each open the set for themselves, so the fixture's own connection is
  // released first.
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009)); };
  const QStringList steps = KillAtEveryStep(
      [] {},
      [&] {
        open();
        BatchReview::Review(listed, BatchReviewUser(QStringLiteral("钱七"), ClsUser::Supervisor));
      },
      [&](const QString& step) {
        open();
        // Only a kill after the commit may show the new states. A kill after the first voucher was
        // written must still show the old ones, which holds only if the whole walk is one
        // transaction.
        EXPECT_EQ(States(), step == QStringLiteral("batch review committed") ? after : before) << step.toStdString();
        Database::CloseConnection();
      });
  // Two vouchers are at state 0, and each passes two steps before the single commit: 2 x 2 + 1 =
  // 5.
  EXPECT_EQ(steps, (QStringList{QStringLiteral("voucher review checked"), QStringLiteral("batch review voucher"),
                                QStringLiteral("voucher review checked"), QStringLiteral("batch review voucher"),
                                QStringLiteral("batch review committed")}));
  open();
  EXPECT_EQ(States(), after);
}

TEST_F(BatchReviewTest, PrintJobsTakeEachTickedVoucherOnceWithItsTitle) {
  std::vector<BillResultGrid::ListedVoucher> listed = Listed();
  // Voucher 1 now stands in the list twice, seven entries in all, and must still give one job: six
  // are expected.
  listed.push_back(listed.front());
  // Changed in the list only, while the stored type stays 收. The titles below follow the list.
  listed[1].typeName = QStringLiteral("转");
  const std::vector<ModBill::PrintVoucher> direct = BatchReview::DirectPrintJobs(listed);
  const std::vector<ModBill::PrintVoucher> preview = BatchReview::PreviewJobs(listed);
  ASSERT_EQ(direct.size(), 6u);
  ASSERT_EQ(preview.size(), 6u);
  EXPECT_EQ(direct[0].masterId, 1);
  // Direct printing puts the short type name before the title, while the preview spells the type
  // out, 收 becoming 收款 and 转 becoming 转账.
  EXPECT_EQ(direct[0].title, QStringLiteral("收凭  证"));
  EXPECT_EQ(direct[1].title, QStringLiteral("转凭  证"));
  EXPECT_EQ(preview[0].title, QStringLiteral("收  款  凭  证"));
  EXPECT_EQ(preview[1].title, QStringLiteral("转  账  凭  证"));
}

class BatchReviewClosedYearTest : public VoucherFixture {
 protected:
  // Closing through period 12 closes the whole year.
  SetState State() const override { return SetState{.closedThrough = 12}; }
};

TEST_F(BatchReviewClosedYearTest, AClosedYearRefusesBeforeAnythingIsRead) {
  // Made by hand with an id that is not stored: the refusal for the closed year must come before
  // any attempt to find the voucher.
  const std::vector<BillResultGrid::ListedVoucher> listed{{.row = 1, .masterId = 99, .status = 0}};
  const BatchReview::Result review =
      BatchReview::Review(listed, BatchReviewUser(QStringLiteral("钱七"), ClsUser::Supervisor));
  EXPECT_EQ(review.outcome, BatchReview::Result::Outcome::YearClosed);
  EXPECT_EQ(review.message, QStringLiteral("12期已结账不能审核凭证！"));
  EXPECT_EQ(BatchReview::Unreview(listed, BatchReviewUser(QStringLiteral("钱七"), ClsUser::Supervisor)).message,
            QStringLiteral("12期已结账不能取审凭证！"));
}

}  // namespace
