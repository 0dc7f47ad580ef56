// Two copies of the program on one set, one caught at the moment it has checked what it may do and
// not yet written while the other acts: a close and a save into the month, a reopen and the next
// month's close, two new vouchers. Whichever comes first, the other must see what it did: a closed
// month never holds a voucher that is not posted, and no saved voucher is lost.
#include <gtest/gtest.h>

#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "support/PauseAtStep.h"
#include "support/TwoLineVoucher.h"
#include "vouchers/TwoCopiesFixture.h"

namespace {

// The close holds January while the save comes: the save waits for it, then finds January closed,
// and says that another copy closed it, not that the date typed is wrong.
TEST_F(TwoCopiesTest, ASaveThatComesWhileTheMonthClosesFindsItClosed) {
  PausedChild closer("month close checked", kHoldMs,
                     [] { return MonthClose::Close(1).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(closer.Reached());
  const EditorSave::Result saved = Save();
  EXPECT_EQ(closer.Finish(), 0);

  EXPECT_FALSE(saved.Saved());
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("由于账套【演示】的2009年1期已被其它程序结账，所以无法保存凭证。")});
  ASSERT_TRUE(saved.refusal.has_value());
  EXPECT_EQ(saved.refusal->focus, EditorSave::Refusal::Focus::EnterDate);
  EXPECT_TRUE(JanuaryClosed());
  EXPECT_EQ(JanuaryVouchers(), 0);
  EXPECT_EQ(CashMovement(), 0.0);
}

// The save holds January while the close comes: the close waits for it, then finds the new voucher
// not posted and refuses.
TEST_F(TwoCopiesTest, ACloseThatComesWhileAVoucherIsSavedFindsItUnposted) {
  PausedChild saver("voucher save checked", kHoldMs, [this] { return Save().Saved() ? 0 : 1; });
  ASSERT_TRUE(saver.Reached());
  const MonthClose::Result closed = MonthClose::Close(1);
  EXPECT_EQ(saver.Finish(), 0);

  EXPECT_EQ(closed.Status, MonthClose::Outcome::NotPosted);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("由于2009年1期尚有未过账的凭证，所以无法进行结账。")});
  EXPECT_FALSE(JanuaryClosed());
  EXPECT_EQ(JanuaryVouchers(), 1);
}

// A reopen of January that comes while February closes: it waits for the close, then finds
// February closed and refuses, since February's rows open with January's closings.
TEST_F(TwoCopiesTest, AReopenThatComesWhileTheNextMonthClosesIsRefused) {
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  Database::CloseConnection();
  PausedChild closer("month close checked", kHoldMs,
                     [] { return MonthClose::Close(2).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(closer.Reached());
  const MonthClose::Result reopened = MonthClose::Reopen(1);
  EXPECT_EQ(closer.Finish(), 0);

  EXPECT_EQ(reopened.Status, MonthClose::Outcome::Refused);
  EXPECT_EQ(reopened.Current, 3);
  EXPECT_TRUE(JanuaryClosed());
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Range = 2 AND Flag")), QStringLiteral("1"));
}

// A carry-forward of January that comes while January closes: it waits for the close, then finds
// the month closed, writes nothing into it and says why. Sales of 100 on account, posted, leave 5101 a
// balance of 100 to carry.
TEST_F(TwoCopiesTest, ACarryForwardThatComesWhileTheMonthClosesWritesNothingIntoIt) {
  StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2"));
  Database::CloseConnection();
  PausedChild closer("month close checked", kHoldMs,
                     [] { return MonthClose::Close(1).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(closer.Reached());
  const ModProfitLoss::Outcome carried = ModProfitLoss::Run({});
  EXPECT_EQ(closer.Finish(), 0);

  EXPECT_EQ(carried, ModProfitLoss::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("由于账套【演示】的2009年1期已被其它程序结账，所以无法结转损益。")});
  EXPECT_TRUE(JanuaryClosed());
  EXPECT_EQ(JanuaryVouchers(), 1);
}

// Two copies save a new voucher each, both proposed as id 1 and 转-1: the second waits for the
// first, then finds both taken and stores its voucher under id 2 and number 2. Both are saved.
TEST_F(TwoCopiesTest, TwoNewVouchersSavedAtOnceTakeTwoIds) {
  PausedChild first("voucher save checked", kHoldMs, [this] { return Save().Saved() ? 0 : 1; });
  ASSERT_TRUE(first.Reached());
  const EditorSave::Result second = Save();
  EXPECT_EQ(first.Finish(), 0);

  EXPECT_TRUE(second.Saved());
  EXPECT_EQ(second.masterId, 2);
  EXPECT_EQ(second.no, 2);
  EXPECT_EQ(Numbers(), QStringLiteral("3-1:1=1 3-1:2=2"));
}

}  // namespace
