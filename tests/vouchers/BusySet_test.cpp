// Another program holds a write transaction on the set's file longer than the engine waits: each
// operation refused for it says so, its own text first and the set in use on a second line (the set
// in use alone where its own text would only be a database error), and keeps the reason in the
// error log.
#include <gtest/gtest.h>

#include <functional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "vouchers/Posting.h"
#include "data/OtherProgram.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "support/CaseNames.h"
#include "support/TwoLineVoucher.h"
#include "vouchers/BillActions.h"
#include "vouchers/EditorSaveFixture.h"

namespace {

class BusySetTest : public EditorSaveFixture {
 public:
  void SetUp() override {
    EditorSaveFixture::SetUp();
    LogOn(ClsUser::Supervisor);  // who closes the months and carries profit and loss forward
    // The engine's wait for a lock, cut from seconds to a moment for the test.
    Database::CloseConnection();
    DbConnection::SetLockWait(100);
  }
  void TearDown() override {
    DbConnection::SetLockWait(5000);
    EditorSaveFixture::TearDown();
  }
  using VoucherFixture::Exec;
  void TypeVoucher() { TwoLines(); }
  void AnswerNext(int answer) { prompter.Answer(answer); }
  bool SaveTyped() { return Save().Saved(); }
  // Another program's write transaction on the set's year file, held while it lives.
  struct OtherWriter {
    DbConnection connection;
    bool held = false;
    OtherWriter() {
      OtherProgram::StandIn(connection);
      held = connection.Open(ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2009)) && connection.Begin() &&
             connection.Execute(QStringLiteral("UPDATE TBL_Range SET Flag = Flag")) >= 0;
    }
  };
};

struct BusyCase {
  const char* what;
  std::function<void(BusySetTest&)> arrange;  // before the other program takes its lock
  std::function<void(BusySetTest&)> run;
  const char* text;  // the operation's own text, the set in use on a second line; none: that line alone
  const char* before = nullptr;  // what the operation says first, where it asks or reports first
};

class BusyRefusal : public BusySetTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyRefusal, SaysTheSetIsInUseOnItsSecondLineAndLogsWhy) {
  const BusyCase& c = GetParam();
  c.arrange(*this);
  prompter.Clear();
  {
    OtherWriter other;
    ASSERT_TRUE(other.held) << other.connection.LastError().toStdString();
    c.run(*this);
  }
  QStringList expected;
  if (c.before) expected << QString::fromUtf8(c.before);
  const QString inUse = QStringLiteral("账套【演示】被其它程序使用，请关闭后重试。");
  expected << (c.text ? QString::fromUtf8(c.text) + QStringLiteral("\r\n") + inUse : inUse);
  EXPECT_EQ(prompter.Texts(), expected) << prompter.Texts().join(u'|').toStdString();
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).join(u'\n').contains(QStringLiteral("另一程序占用账套文件")));
}

INSTANTIATE_TEST_SUITE_P(
    Busy, BusyRefusal,
    ::testing::Values(
        BusyCase{"a new voucher's save", [](BusySetTest& t) { t.TypeVoucher(); },
                 [](BusySetTest& t) { EXPECT_FALSE(t.SaveTyped()); }, "新建保存失败，请重试。"},
        BusyCase{"the month close", [](BusySetTest&) {},
                 [](BusySetTest&) { EXPECT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Failed); },
                 nullptr},
        BusyCase{"the reopen",
                 [](BusySetTest&) { ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done); },
                 [](BusySetTest&) { EXPECT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Failed); },
                 nullptr},
        // Sales of 100 on account leave 5101 a balance to carry into 3131.
        BusyCase{"the carry-forward",
                 [](BusySetTest&) { StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100); },
                 [](BusySetTest&) { EXPECT_EQ(ModProfitLoss::Run({}), ModProfitLoss::Outcome::Failed); },
                 "2009年1期结转损益失败，请重试。"},
        BusyCase{"the posting",
                 [](BusySetTest&) {
                   StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100);
                   BusySetTest::Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1"));
                 },
                 [](BusySetTest&) {
                   EXPECT_EQ(ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::PostTwelve), ModPosting::Result::Failed);
                 },
                 nullptr},
        BusyCase{"a voucher's review",
                 [](BusySetTest&) { StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100); },
                 [](BusySetTest&) {
                   EXPECT_EQ(BillActions::DoCheck(7, *ModCommon::CurrentUser()).outcome, BillActions::Outcome::Failed);
                 },
                 "凭证审核失败，审核2009-01期间的转-7凭证失败。\r\n请重试。"},
        BusyCase{"a voucher's delete",
                 [](BusySetTest&) { StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100); },
                 [](BusySetTest& t) {
                   t.AnswerNext(Msg::OK);
                   EXPECT_EQ(BillActions::DeleteBill(7), BillActions::Outcome::Failed);
                 },
                 "凭证删除失败，请重试。", "删除凭证后将无法恢复,确定删除吗?"},
        BusyCase{"a voucher's reversal",
                 [](BusySetTest&) {
                   StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100);
                   BusySetTest::Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2"));
                 },
                 [](BusySetTest&) {
                   EXPECT_EQ(BillActions::DoModify(7, *ModCommon::CurrentUser()).outcome, BillActions::Outcome::Failed);
                 },
                 "插入冲销凭证出错，请重试。"},
        BusyCase{"the rename of a set no copy has open", [](BusySetTest&) { ModAccountWrap::CloseWrap(); },
                 [](BusySetTest&) {
                   EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("新名"), ClsWrap(QStringLiteral("演示"), 2009)));
                 },
                 "账套更名失败，账套仍保留原来的名称。"}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

}  // namespace
