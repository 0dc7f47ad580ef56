// A write that a question about the open set decides, or that stores its answer, never goes on
// with the empty answer of a failed read: the reader says "程序发生内部错误！", the write stops
// there without a second word, and the books are as they were.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accounts/AccountEntry.h"
#include "admin/Rights.h"
#include "vouchers/Posting.h"
#include "assets/Depreciation.h"
#include "data/Messages.h"
#include "data/User.h"
#include "entry/ServiceEntry.h"
#include "entry/ServiceJournal.h"
#include "entry/ServiceJournalList.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "support/TwoLineVoucher.h"
#include "support/UnreadRows.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/TransferGeneration.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillDate.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherFixture.h"

namespace {

const QString kInternal = QStringLiteral("程序发生内部错误！");
const QDate kInPeriod(2009, 1, 20);

// The set of three voucher types in period 1, with one entered voucher and the supervisor 李主管
// logged on, who may do every road below.
class UnreadSetQuestions : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    if (HasFatalFailure()) return;
    StoreTwoLineVoucher(1, kReceipt, 1, kInPeriod, "1002", "5101", 100);
    ModCommon::SetCurrentUser(Supervisor());
    prompter.Clear();
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    VoucherFixture::TearDown();
  }

  static ClsUser Supervisor() {
    ClsUser user;
    user.UserName = QStringLiteral("李主管");
    user.UserAuth = ClsUser::Supervisor;
    return user;
  }

  // Every row of the tables the roads below write, one text per row.
  static QStringList Books() {
    QStringList rows;
    for (const char* table : {"TBL_BillMaster", "TBL_BillDetail", "TBL_ServiceMaster", "TBL_ServiceDetail",
                              "TBL_Account", "TBL_Rest", "TBL_Range", "TBL_GLInfo"}) {
      const auto rs = Database::GetRecordset(QStringLiteral("SELECT * FROM main.") + QLatin1String(table));
      EXPECT_TRUE(rs.has_value()) << table;
      for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        QStringList fields{QLatin1String(table)};
        for (int f = 0; f < rs->FieldCount(); ++f) fields << rs->Value(r, f).ToString();
        rows << fields.join(QLatin1Char('|'));
      }
    }
    return rows;
  }
};

// A business record of cash from sales: its voucher's type is the set's to give.
ClsServiceMaster Sale() {
  ClsServiceMaster master;
  master.BillType = kReceipt;
  master.EnterDate = kInPeriod;
  master.Exp = QStringLiteral("现销");
  for (const auto& [code, side] : {std::pair{"1002", 1}, std::pair{"5101", 2}}) {
    ClsServiceDetail line;
    line.AccCode = QString::fromLatin1(code);
    line.SelectAccCode = line.AccCode;
    line.AccJD = qint16(side);
    line.IsDisplay = 1;
    (side == 1 ? line.DebitAmount : line.CreditAmount) = 500;
    master.AddServiceDetail(line);
  }
  return master;
}

BillResultGrid::ListedVoucher Entered() {
  BillResultGrid::ListedVoucher voucher;
  voucher.row = 1;
  voucher.masterId = 1;
  voucher.typeName = QStringLiteral("收");
  voucher.no = 1;
  voucher.date = QStringLiteral("2009-01-20");
  voucher.status = 0;
  return voucher;
}

struct UnreadCase {
  const char* name;
  const char* table;   // whose column cannot be read
  const char* column;
  std::function<void()> before;  // the set as the road needs it
  std::function<bool()> goesOn;  // runs the road: whether it went ahead (wrote, or let the date pass)
};

TEST_F(UnreadSetQuestions, AWriteStopsAtTheFailedReadWritingNothingAndSayingItOnce) {
  const auto nothing = [] {};
  const auto closeJanuary = [] { Exec(QStringLiteral("UPDATE TBL_Range SET Flag = (Range = 1)")); };
  const std::vector<UnreadCase> cases = {
      {"a business record's voucher type", "TBL_AccountWrapInfo", "AWI_BillType", nothing,
       [] { return ModInputService::InsertServiceMaster(Sale()).outcome == ModInputService::Outcome::Written; }},
      {"a business record's month closed or open", "TBL_Range", "Flag", nothing,
       [] { return ModInputService::InsertServiceMaster(Sale()).outcome == ModInputService::Outcome::Written; }},
      {"a business record change's month", "TBL_Range", "Flag", nothing,
       [] { return ServiceJournalList::MayChange(kInPeriod); }},
      {"an entry date's year", "TBL_AccountWrapInfo", "AWI_KJND", nothing,
       [] { return ModBill::CheckBillDate(kInPeriod); }},
      {"an entry date's start status", "TBL_AccountWrapInfo", "AWI_StartStatus", nothing,
       [] { return ModBill::CheckBillDate(kInPeriod); }},
      {"an entry date's start date", "TBL_AccountWrapInfo", "AWI_ZTQYRQ", nothing,
       [] { return ModBill::CheckBillDate(kInPeriod); }},
      {"an entry date's month closed or open", "TBL_Range", "Flag", nothing,
       [] { return ModBill::CheckBillDate(kInPeriod); }},
      {"a business date's periods", "TBL_Range", "Flag", nothing,
       [] { return ServiceEntry::CheckBillDate(kInPeriod); }},
      {"a business date's start date", "TBL_AccountWrapInfo", "AWI_ZTQYRQ", nothing,
       [] { return ServiceEntry::CheckBillDate(kInPeriod); }},
      {"posting's year", "TBL_AccountWrapInfo", "AWI_KJND", nothing,
       [] {
         return ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::Stop) != ModPosting::Result::Failed;
       }},
      {"a batch review's year end", "TBL_Range", "Flag", nothing,
       [] {
         return BatchReview::Review({Entered()}, Supervisor()).outcome == BatchReview::Result::Outcome::Done;
       }},
      {"a new account's code lengths", "TBL_AccountWrapInfo", "AWI_AccLen", nothing,
       [] {
         AccountEntry entry;
         entry.mode = QStringLiteral("NEW");
         entry.code = QStringLiteral("510109");
         entry.name = QStringLiteral("零售收入");
         entry.categoryIndex = 4;
         return ModAccountEntry::SaveEntry(entry).result == ModAccountEntry::SaveResult::Saved;
       }},
      {"an automatic transfer's period", "TBL_Range", "Flag", nothing,
       [] {
         std::vector<ClsAutoBillMaster> schemes(1);
         schemes[0].ID = 1;
         schemes[0].Name = QStringLiteral("结转");
         return !ModAutoBill::GenerateAutoBills(schemes, false).Told;
       }},
      {"a month reopen's year", "TBL_AccountWrapInfo", "AWI_KJND", closeJanuary,
       [] { return MonthClose::Reopen(1).Status == MonthClose::Outcome::Done; }},
      {"a carry-forward's year", "TBL_AccountWrapInfo", "AWI_KJND", nothing,
       [] { return ModProfitLoss::Run({}) != ModProfitLoss::Outcome::Failed; }},
      {"a depreciation run's year", "TBL_AccountWrapInfo", "AWI_KJND", nothing,
       [] { return ModDepreciation::Generate().outcome != ModDepreciation::RunResult::Outcome::Failed; }},
      {"a depreciation run's voucher type", "TBL_AccountWrapInfo", "AWI_BillType", nothing,
       [] { return ModDepreciation::Generate().outcome != ModDepreciation::RunResult::Outcome::Failed; }},
      {"a depreciation run's start date", "TBL_AccountWrapInfo", "AWI_ZTQYRQ", nothing,
       [] { return ModDepreciation::Generate().outcome != ModDepreciation::RunResult::Outcome::Failed; }},
      {"an enterer's backup right", "TBL_AccountWrapInfo", "AWI_StartStatus", nothing,
       [] {
         // Closed to the enterer once the set is started: an unread state is neither.
         ClsUser enterer = Supervisor();
         enterer.UserAuth = ClsUser::Enterer;
         ModCommon::SetCurrentUser(enterer);
         const bool may = ModRights::Check(ModRights::Operation::BackupRestore);
         ModCommon::SetCurrentUser(Supervisor());
         return may;
       }},
  };
  for (const UnreadCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    const QStringList books = Books();
    prompter.Clear();
    bool wentOn = true;
    {
      const UnreadRows unread(QLatin1String(c.table), QLatin1String(c.column), QStringLiteral("1"));
      wentOn = c.goesOn();
    }
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(prompter.Texts(), QStringList{kInternal});
    EXPECT_EQ(Books(), books);
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 0"));
  }
}

// What the questions answer when they cannot be read: the getter the empty value a screen shows,
// its twin nothing, each after the one message.
TEST_F(UnreadSetQuestions, EachTwinAnswersNothingWhereItsGetterAnswersEmpty) {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const struct {
    const char* column;
    std::function<bool()> getterEmpty;
    std::function<bool()> twinNothing;
  } cases[] = {
      {"AWI_BillType", [&] { return set.GetBillType() == 0; }, [&] { return !set.ReadBillType(); }},
      {"AWI_ZTQYRQ", [&] { return set.GetStartDate().isEmpty(); }, [&] { return !set.ReadStartDate(); }},
      {"AWI_AccLen", [&] { return set.GetAccLen().isEmpty(); }, [&] { return !set.ReadAccLen(); }},
      {"AWI_BWBCode", [&] { return set.GetBWBCode().isEmpty(); }, [&] { return !set.ReadBWBCode(); }},
      {"AWI_StartStatus", [&] { return !set.IsStartStatusTrue(); }, [&] { return !set.ReadStartedFrom(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const UnreadRows unread(QStringLiteral("TBL_AccountWrapInfo"), QLatin1String(c.column), QStringLiteral("1"));
    for (const auto& ask : {c.getterEmpty, c.twinNothing}) {
      prompter.Clear();
      EXPECT_TRUE(ask());
      EXPECT_EQ(prompter.Texts(), QStringList{kInternal});
    }
  }
  {
    const UnreadRows unread(QStringLiteral("TBL_Range"), QStringLiteral("Flag"), QStringLiteral("1"));
    prompter.Clear();
    EXPECT_EQ(set.GetCurrentRange(false), 0);
    EXPECT_FALSE(set.ReadCurrentRange(true).has_value());
    EXPECT_EQ(prompter.Texts(), (QStringList{kInternal, kInternal}));
  }
  {
    const UnreadRows unread(QStringLiteral("TBL_Account"), QStringLiteral("ACC_JD"), QStringLiteral("1"));
    prompter.Clear();
    EXPECT_FALSE(set.ReadCodeJd(QStringLiteral("5101")).has_value());
    EXPECT_EQ(prompter.Texts(), QStringList{kInternal});
  }
  // Read, they answer as stored; a start date before the set is started bars nothing.
  prompter.Clear();
  EXPECT_EQ(set.ReadBillType(), 1);
  EXPECT_EQ(set.ReadCurrentRange(false), 1);
  EXPECT_EQ(set.ReadStartedFrom(), QDate(2009, 1, 1));
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"));
  EXPECT_EQ(set.ReadStartedFrom(), QDate());
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// The voucher type a kind is written with follows the set's scheme; unread, there is none, and
// the type lookups by name fail rather than answer from the scheme of the one type.
TEST_F(UnreadSetQuestions, AnUnreadSchemeGivesNoVoucherType) {
  EXPECT_EQ(ModBillType::TypeOfKind(kPayment), kPayment);
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 0"));
  EXPECT_EQ(ModBillType::TypeOfKind(kPayment), qint16(4));
  EXPECT_EQ(ModBillType::GetBillTypeCode(QStringLiteral("记账"), 0), qint16(4));
  prompter.Clear();
  const UnreadRows unread(QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_BillType"), QStringLiteral("1"));
  EXPECT_FALSE(ModBillType::TypeOfKind(kPayment).has_value());
  EXPECT_EQ(ModBillType::GetBillTypeCode(QStringLiteral("记账"), 0), qint16(-1));
  EXPECT_FALSE(ModBillType::GetBillTypeNameChecked(4).has_value());
  EXPECT_FALSE(ModBillType::GetBillTypes().has_value());
  EXPECT_EQ(prompter.Texts(), QStringList(4, kInternal));
}

}  // namespace
