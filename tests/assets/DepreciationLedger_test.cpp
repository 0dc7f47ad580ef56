// A year of depreciation as the accountant lives it, checked against the ledger card by card: each
// card keeps its accumulated depreciation on a 1502 sub-account of its own, so after every month's
// close the card's figure, the detail report's row and the card's sub-account must agree to the
// cent, and the next year's cards must open where the ledger does. Each month takes one of the
// roads that could part them: a reversed run, a run deleted and made again, a run after a reopen,
// an acquisition and a disposal with their vouchers.

#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <map>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapOpen.h"
#include "assets/AssetList.h"
#include "assets/CardChecks.h"
#include "assets/CardVoucher.h"
#include "assets/CardFigures.h"
#include "assets/CardYearStart.h"
#include "assets/Depreciation.h"
#include "assets/DepreciationReport.h"
#include "assets/Disposal.h"
#include "assets/GLInfo.h"
#include "assets/StandingRuns.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/User.h"
#include "periodend/CloseProcedure.h"
#include "periodend/DepreciationWarning.h"
#include "opening/AssetSheet.h"
#include "periodend/MonthClose.h"
#include "platform/Prompter.h"
#include "support/AppTestFolder.h"
#include "support/PauseAtStep.h"
#include "support/UnreadRows.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorSave.h"
#include "vouchers/EditorWriters.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherSheet.h"
#include "report/GridModel.h"

namespace {

using Amount::Cents;
using CardFigures::Box;

// The four cards, each on its own accumulated-depreciation sub-account. The set starts 2009-01-01.
//   A 150201: 24,000.00, 5 %, 120 months, in 2008-01-20; 2,500.00 typed where 11 months make
//     2,090.00: the 109 months left share 20,300.00, 186.24 a month (offset 451.36, last 186.08).
//   B 150202: the same with the straight line's 2,090.00 typed: 190.00 a month. Disposed of on
//     2009-06-15, after June's run: 2,090.00 + 6 x 190.00 = 3,230.00 leaves 1502 with it.
//   P 150203: 10,000.00, 5 %, 120 months all used by 1998-12 + 120, 9,000.00 typed: it stands.
//   C 150204: in 2009-03-10 (bought used, its 1,000.00 credited to 150204 by the acquisition
//     voucher), 12,000.00, no residual, 60 months: 11,000.00 / 60 = 183.33 a month from April.
// By hand, 1502 closes 2009 at A 2,500 + 12 x 186.24 = 4,734.88, B 0, P 9,000.00, C 1,000 +
// 9 x 183.33 = 2,649.97: 16,384.85; the 2010 cards sum to the same and 1501 to 46,000.00.
struct LedgerCard {
  const char* id;
  const char* account;
  double cost;
  const char* rate;
  int life;
  QDate in;
  double typed;
  double monthly;
  double last;
  double offset;
  int usedAtEntry;
  ClsGLInfo::Typed how;
};
const LedgerCard kLedgerCards[] = {
    {"A", "150201", 24000, "5", 120, QDate(2008, 1, 20), 2500, 186.24, 186.08, 451.36, 11, ClsGLInfo::Typed::Yes},
    {"B", "150202", 24000, "5", 120, QDate(2008, 1, 20), 2090, 190, 190, 0, 11, ClsGLInfo::Typed::Yes},
    {"P", "150203", 10000, "5", 120, QDate(1998, 12, 15), 9000, 0, 0, 9000, 120, ClsGLInfo::Typed::Standing},
    {"C", "150204", 12000, "0", 60, QDate(2009, 3, 10), 1000, 183.33, 183.53, 1000, 0, ClsGLInfo::Typed::Yes},
};

ClsGLInfo LedgerCardOf(const LedgerCard& spec) {
  ClsGLInfo card;
  card.GDZCId = QString::fromLatin1(spec.id);
  card.GDZCName = QStringLiteral("设备") + card.GDZCId;
  card.GDZCType = 1;
  card.GDZCInDate = DateText::Iso(spec.in);
  card.GDZCEndDate = DateText::Iso(*CardFigures::EndDate(spec.in, QString::number(spec.life)));
  card.GDZCAccCode = QStringLiteral("1501");
  card.LJZJAccCode = QString::fromLatin1(spec.account);
  card.ZJFYAccCode = QStringLiteral("550101");
  card.RZYZ = card.GDZCAmountQC = card.GDZCAmountNC = spec.cost;
  card.YJJCZL = QString::fromLatin1(spec.rate);
  card.YJJCZ = Amount::Round(spec.cost * QString::fromLatin1(spec.rate).toDouble() / 100);
  card.UseMonth = spec.life;
  card.UsedMonth = spec.usedAtEntry;
  card.MonthZJE = spec.monthly;
  card.LastMonthZJE = spec.last;
  card.LJZJ = card.LJZJAmountNC = card.LJZJAmountQC = spec.typed;
  card.JZ = spec.cost - spec.typed;
  card.LJZJOffset = spec.offset;
  card.LJZJTyped = spec.how;
  return card;
}

class DepreciationLedger : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    OpenSet(QStringLiteral("台账"), 2009);
    LogOn(QStringLiteral("主管"));
    chief_ = *ModCommon::CurrentUser();
    for (const LedgerCard& spec : kLedgerCards) {
      Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) VALUES (?, ?, 2, 2)"),
           {QString::fromLatin1(spec.account), QStringLiteral("累计折旧") + QString::fromLatin1(spec.id)});
    }
    // The openings of the cards on file at the start: A, B and P.
    Exec(QStringLiteral("DELETE FROM TBL_Rest"));
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM) VALUES "
                        "('1501', 0, 58000, 0), ('1502', 0, 0, 13590), ('150201', 0, 0, 2500), "
                        "('150202', 0, 0, 2090), ('150203', 0, 0, 9000), ('1002', 0, 44410, 0), "
                        "('3101', 0, 0, 88820)"));
    for (const LedgerCard& spec : kLedgerCards) {
      if (spec.in < QDate(2009, 1, 1)) {
        ASSERT_TRUE(LedgerCardOf(spec).Save(ClsGLInfo::SaveMode::AddNew)) << spec.id;
      }
    }
  }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }

  // A voucher as the editor stores it, with `mode` linking it to card `id`; its id.
  static qint32 AssetVoucher(const QString& mode, const QString& id, const QDate& day,
                             const std::vector<std::tuple<const char*, double, double>>& lines,
                             const ModDisposal::CardDisposal& disposal = {}) {
    ClsBillMaster bill;
    bill.MasterId = ModBill::GetNewMasterId();
    bill.BillType = 4;
    bill.no = ModBill::GetNewBillNo(4, day);
    bill.EnterDate = day;
    bill.Enter = QStringLiteral("主管");
    for (const auto& [account, debit, credit] : lines) {
      auto line = std::make_shared<ClsBillDetail>();
      line->SetMasterId(bill.MasterId);
      line->SetExplanation(QStringLiteral("固定资产") + id);
      line->SetAccountCode(QString::fromLatin1(account));
      line->SetDebitAmount(debit);
      line->SetCreditAmount(credit);
      bill.AddBillDetail(line);
    }
    EXPECT_TRUE(Database::ExecuteBatch(EditorWriters::InsertStatements(bill, mode, id, disposal)));
    return bill.MasterId;
  }

  static void PostMonth(int period) {
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管', VCH_PostDate = VCH_EnterDate "
                        "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
         {DateText::Iso(QDate(2009, period, 1)), DateText::Iso(QDate(2009, period, 1).addMonths(1))});
  }

  static qint32 DepreciationVoucher(int period) {
    const auto id = Database::GetValue(
        QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Checked = ? AND VCH_EnterDate >= ? AND "
                       "VCH_EnterDate < ?"),
        {ModBill::kDepreciationTag, DateText::Iso(QDate(2009, period, 1)),
         DateText::Iso(QDate(2009, period, 1).addMonths(1))});
    return id ? id->ToInt() : 0;
  }

  void Run(int period) {
    prompter.Clear();
    ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored) << period;
  }

  void Close(int period) {
    prompter.Clear();
    ASSERT_EQ(MonthClose::Close(period).Status, MonthClose::Outcome::Done) << period << prompter.Texts().join(' ').toStdString();
  }

  // Card L on 150204: 1,200.00 with no residual, bought 2008-12-10 and charged from January, `months`
  // months of `monthly` each; its cost stands in 1501's opening, paid from the bank.
  void AddShortCard(int months, double monthly) {
    LedgerCard card = kLedgerCards[3];
    card.id = "L";
    card.cost = 1200;
    card.life = months;
    card.in = QDate(2008, 12, 10);
    card.typed = 0;
    card.monthly = card.last = monthly;
    card.offset = 0;
    card.how = ClsGLInfo::Typed::No;
    ASSERT_TRUE(LedgerCardOf(card).Save(ClsGLInfo::SaveMode::AddNew));
    Exec(QStringLiteral("UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1200 WHERE RST_AccId = '1501'"));
    Exec(QStringLiteral("UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM - 1200 WHERE RST_AccId = '1002'"));
  }

  // A month as most are: run, posted, closed.
  void PlainMonth(int period) {
    Run(period);
    PostMonth(period);
    Close(period);
  }

  // The 2010 file opened: its cards at the year's start, each account's sum where the ledger opens.
  void ExpectNextYearOpensAtTheLedger(const QStringList& expectedIds) {
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("台账"), false));
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("台账"), 2010)));
    const auto cards = ModGLInfo::CardsAtYearStart();
    ASSERT_TRUE(cards);
    QStringList ids;
    for (const ModGLInfo::CardPtr& card : *cards) ids << card->GDZCId;
    EXPECT_EQ(ids, expectedIds);
    for (const LedgerCard& spec : kLedgerCards) {
      const QString account = QString::fromLatin1(spec.account);
      EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), account).LJZJAmountNC), Ledger(account, 0)) << spec.id;
      EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), account).LJZJAmountQC), Ledger(account, 0)) << spec.id;
    }
    EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QStringLiteral("1501"), QString()).GDZCAmountQC),
              -Ledger(QStringLiteral("1501"), 0));
  }

  // 冲销 of the voucher refused with `message`, and nothing made.
  void ExpectReversalRefused(qint32 id, const QString& message) {
    const QString vouchers = Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster"));
    prompter.Clear();
    EXPECT_EQ(BillActions::DoModify(id, chief_).outcome, BillActions::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{message});
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), vouchers);
  }
  static QString Value(const QString& sql) {
    const auto value = Database::GetValue(sql);
    return value ? value->ToString() : QStringLiteral("<failed>");
  }

  // A closing of the ledger: credit less debit.
  static qint64 Ledger(const QString& account, int range) {
    const auto value = Database::GetValue(
        QStringLiteral("SELECT total(RST_CreditAmountQM - RST_DebitAmountQM) FROM TBL_Rest WHERE RST_AccId = ? AND "
                       "RST_Range = ?"),
        {account, range});
    return value ? Cents(value->ToDouble()) : -1;
  }

  // The card's accumulated depreciation once `period` is closed, as its window works it out in the
  // period after (December's from the year's end).
  static qint64 CardFigure(const ClsGLInfo& card, int period) {
    ModGLInfo::SetFacts set = ModGLInfo::ReadSetFacts();
    set.periodStart = QDate(2009, period, 1).addMonths(1);
    const QDate in = *DateText::ParseDate(card.GDZCInDate);
    const std::optional<CardFigures::Card> figures = ModGLInfo::FiguresOnFile(
        card, ModGLInfo::ChargedByRuns(set, in), CardFigures::UsedMonths(set.periodStart, in, card.UseMonth));
    if (!figures) return -1;
    return Cents(CardFigures::Number((*figures)[Box::LJZJ]).value_or(-1));
  }

  // Where the runs had brought card `id` by the end of `period`, in cents.
  static qint64 BookedAfter(const QString& id, int period) {
    const auto booked = ModDepreciation::BookedBefore(Database::Connection(), period + 1);
    if (!booked || !booked->count(id)) return -1;
    return Cents(booked->at(id).amount);
  }

  // Deletes the month's depreciation voucher as the voucher list does, answering its question.
  void DeleteRun(int period) {
    prompter.Clear();
    prompter.Answer(Msg::OK);
    ASSERT_EQ(BillActions::DeleteBill(DepreciationVoucher(period)), BillActions::Outcome::Done) << period;
  }

  // After period `period` closed: every card on the books, its figure, its report row and its
  // sub-account agree; a card disposed of has left the report and its sub-account.
  void ExpectTies(int period) {
    SCOPED_TRACE(period);
    const auto cards = ModGLInfo::GetGLInfoColl();
    const auto report = ModDepreciationReport::Rows(2009, period);
    ASSERT_TRUE(cards && report);
    std::map<QString, ModDepreciationReport::Row> rows;
    for (const auto& row : *report) rows[row.id] = row;
    for (const LedgerCard& spec : kLedgerCards) {
      const QString id = QString::fromLatin1(spec.id);
      SCOPED_TRACE(spec.id);
      const ModGLInfo::CardPtr card = ModGLInfo::FindGLInfo(id, *cards);
      const qint64 ledger = Ledger(QString::fromLatin1(spec.account), period);
      if (!card) {
        EXPECT_EQ(ledger, 0);
        continue;
      }
      const std::optional<QDate> disposed =
          card->IsClean == 1 ? DateText::ParseDate(card->GDZCCutDate) : std::optional<QDate>();
      if (disposed && *disposed < QDate(2009, period, 1)) {
        EXPECT_EQ(rows.count(id), 0u);
        EXPECT_EQ(ledger, 0);
        continue;
      }
      if (disposed) {
        // Disposed of this month: the voucher took out what the runs had brought the card to.
        ASSERT_EQ(rows.count(id), 1u);
        EXPECT_EQ(Cents(rows[id].takenBefore + rows[id].charge), BookedAfter(id, period));
        EXPECT_EQ(ledger, 0);
        continue;
      }
      EXPECT_EQ(CardFigure(*card, period), ledger);
      if (rows.count(id)) {
        EXPECT_EQ(Cents(rows[id].takenBefore + rows[id].charge), ledger);
        EXPECT_EQ(Cents(rows[id].net), Cents(card->RZYZ) - ledger);
      }
    }
  }

  ClsUser chief_;
};

// The months of 2009 and the road each takes before it closes.
TEST_F(DepreciationLedger, CardsReportAndLedgerTieCardByCardThroughTheYearAndIntoTheNext) {
  for (int period = 1; period <= 12; ++period) {
    SCOPED_TRACE(period);
    switch (period) {
      case 3: {
        // C bought used in March; its acquisition voucher is never reversed.
        const LedgerCard& c = kLedgerCards[3];
        ASSERT_TRUE(LedgerCardOf(c).Save(ClsGLInfo::SaveMode::AddNew));
        const qint32 bought = AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
                                           {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
        Run(period);
        PostMonth(period);
        ExpectReversalRefused(bought, QStringLiteral("该凭证是固定资产凭证，不能冲销。"));
        break;
      }
      case 4: {
        // April's run posted, then reversed: refused, for the cards would keep the month the
        // ledger lost. The month stays charged and closes without a warning.
        Run(period);
        PostMonth(period);
        ExpectReversalRefused(DepreciationVoucher(period),
                              QStringLiteral("该凭证是计提折旧凭证，不能冲销。如需更正，请在该月重新计提折旧（该月已结账的，请先反结账）。"));
        PostMonth(period);
        EXPECT_EQ(ModClose::DepreciationWarning(2009, period), QString());
        break;
      }
      case 5: {
        // May's run deleted before posting: the close would warn; run again, it charges the month.
        Run(period);
        prompter.Clear();
        prompter.Answer(Msg::OK);
        ASSERT_EQ(BillActions::DeleteBill(DepreciationVoucher(period)), BillActions::Outcome::Done);
        EXPECT_EQ(ModClose::DepreciationWarning(2009, period), QStringLiteral("本月未计提折旧"));
        Run(period);
        PostMonth(period);
        break;
      }
      case 6: {
        // June's run, then B disposed of on the 15th; its disposal voucher is never reversed.
        Run(period);
        const qint32 disposal =
            AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), QDate(2009, 6, 15),
                         {{"150202", 3230, 0}, {"1606", 20770, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-06-15"), 19});
        PostMonth(period);
        ExpectReversalRefused(disposal, QStringLiteral("该凭证是固定资产凭证，不能冲销。"));
        break;
      }
      case 7: {
        // July closed, reopened and run again: the run replaces the month's voucher.
        Run(period);
        PostMonth(period);
        Close(period);
        ASSERT_EQ(MonthClose::Reopen(period).Status, MonthClose::Outcome::Done);
        Run(period);
        PostMonth(period);
        break;
      }
      default:
        Run(period);
        PostMonth(period);
        break;
    }
    Close(period);
    ExpectTies(period);
  }
  EXPECT_EQ(Ledger(QStringLiteral("150201"), 12), 473488);
  EXPECT_EQ(Ledger(QStringLiteral("150203"), 12), 900000);
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 12), 264997);

  // The next year opens each card where its sub-account opens; B, disposed of, is in no sum.
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("P")});
  const auto cards = ModGLInfo::CardsAtYearStart();
  ASSERT_TRUE(cards);
  EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), QStringLiteral("1502")).LJZJAmountQC), 1638485);
  EXPECT_EQ(-Ledger(QStringLiteral("1501"), 0), 4600000);
  // Read on its own, B's year-start figure is where its last month left it.
  const auto all = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(all);
  const ModGLInfo::CardPtr b = ModGLInfo::FindGLInfo(QStringLiteral("B"), *all);
  ASSERT_TRUE(b);
  const std::optional<ClsGLInfo> bAtStart = ModGLInfo::AtYearStart(*b, ModGLInfo::ReadSetFacts());
  ASSERT_TRUE(bAtStart);
  EXPECT_EQ(Cents(bAtStart->LJZJAmountNC), 323000);
}

// A card disposed of in December, after the year's last run, is in none of the next year's sums,
// and the cards that stay open where the ledger does.
TEST_F(DepreciationLedger, ACardDisposedOfInDecemberIsInNoneOfTheNextYearsSums) {
  for (int period = 1; period <= 11; ++period) PlainMonth(period);
  Run(12);
  // A leaves with 2,500 + 12 x 186.24 = 4,734.88 charged.
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("A"), QDate(2009, 12, 20),
               {{"150201", 4734.88, 0}, {"1606", 19265.12, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-12-20"), 19});
  PostMonth(12);
  Close(12);
  EXPECT_EQ(Ledger(QStringLiteral("150201"), 12), 0);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("B"), QStringLiteral("P")});
}

// A card entered in the set's first month is an opening card: its typed figure is in the
// openings, its first charge comes the month after, and it ties every month and into the next year.
TEST_F(DepreciationLedger, AnOpeningCardOfTheFirstMonthTiesEveryMonth) {
  LedgerCard opening = kLedgerCards[3];
  opening.in = QDate(2009, 1, 10);
  ASSERT_TRUE(LedgerCardOf(opening).Save(ClsGLInfo::SaveMode::AddNew));
  Exec(QStringLiteral("UPDATE TBL_Rest SET RST_DebitAmountQM = 70000 WHERE RST_AccId = '1501'"));
  Exec(QStringLiteral("UPDATE TBL_Rest SET RST_CreditAmountQM = 14590 WHERE RST_AccId = '1502'"));
  Exec(QStringLiteral("UPDATE TBL_Rest SET RST_CreditAmountQM = 99820 WHERE RST_AccId = '3101'"));
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM) VALUES "
                      "('150204', 0, 0, 1000)"));
  for (int period = 1; period <= 12; ++period) {
    PlainMonth(period);
    ExpectTies(period);
  }
  // 1,000 + 11 x 183.33: February to December.
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 12), 301663);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("P")});
}

// Another copy deletes the month's voucher while this copy's run of the month again is paused
// before it commits: the delete waits for the run or fails, and the month ends with one voucher,
// its cards counted once, and everything tied.
TEST_F(DepreciationLedger, AVoucherDeletedByAnotherCopyDuringARunLeavesTheMonthWhole) {
  PlainMonth(1);
  Run(2);
  const qint32 first = DepreciationVoucher(2);
  ASSERT_NE(first, 0);
  Database::CloseConnection();
  {
    prompter.Answer(Msg::OK);
    PausedChild deleter("voucher delete checked", 1500, [first] {
      return BillActions::DeleteBill(first) == BillActions::Outcome::Done ? 0 : 1;
    });
    ASSERT_TRUE(deleter.Reached());
    prompter.Clear();
    const auto result = ModDepreciation::Generate();
    const int deleted = deleter.Finish();
    SCOPED_TRACE(deleted);
    // One voucher of the month at most; where the run lost to the delete, it says so and the
    // month is run again.
    if (result.outcome != ModDepreciation::RunResult::Outcome::Stored) Run(2);
  }
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_EnterDate >= '2009-02-01'")),
            QStringLiteral("1"));
  EXPECT_EQ(ModClose::DepreciationWarning(2009, 2), QString());
  PostMonth(2);
  Close(2);
  ExpectTies(2);
}

// A month closed without its run (deleted before posting; the close warned "本月未计提折旧" and
// the user went on) is a month the ledger never charged: the cards, the report and the next
// year's cards must not count it. They do: a card counts its months by its dates alone, and
// nothing on file says which months were charged.
TEST_F(DepreciationLedger, AMonthClosedWithoutItsRunIsNotCountedByTheCards) {
  PlainMonth(1);
  Run(2);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  ASSERT_EQ(BillActions::DeleteBill(DepreciationVoucher(2)), BillActions::Outcome::Done);
  EXPECT_EQ(ModClose::DepreciationWarning(2009, 2), QStringLiteral("本月未计提折旧"));
  Close(2);
  ExpectTies(2);
  for (int period = 3; period <= 12; ++period) PlainMonth(period);
  ExpectTies(12);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")});
}

// February's run gone on each road that can take it before the month closes, the close warning
// "本月未计提折旧" and the user closing all the same: the cards, the report and the ledger tie in
// February and every month after (March's run charges February too), and so does the next year.
TEST_F(DepreciationLedger, EveryRoadThatTakesAMonthsRunBeforeItClosesLeavesTheMonthUncharged) {
  const struct {
    const char* road;
    std::function<void()> take;
  } roads[] = {
      {"posted, then deleted", [this] {
         Run(2);
         PostMonth(2);
         DeleteRun(2);
       }},
      {"deleted by another copy", [this] {
         Run(2);
         const qint32 run = DepreciationVoucher(2);
         Database::CloseConnection();
         prompter.Answer(Msg::OK);
         PausedChild deleter("voucher delete checked", 0, [run] {
           return BillActions::DeleteBill(run) == BillActions::Outcome::Done ? 0 : 1;
         });
         EXPECT_EQ(deleter.Finish(), 0);
       }},
      {"closed, reopened, deleted", [this] {
         PlainMonth(2);
         ASSERT_EQ(MonthClose::Reopen(2).Status, MonthClose::Outcome::Done);
         DeleteRun(2);
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    TearDown();
    SetUp();
    PlainMonth(1);
    road.take();
    EXPECT_EQ(ModClose::DepreciationWarning(2009, 2), QStringLiteral("本月未计提折旧"));
    Close(2);
    ExpectTies(2);
    // March brings A to its schedule: February's 186.24 and its own.
    Run(3);
    EXPECT_EQ(ModClose::DepreciationWarning(2009, 3), QString());
    const auto due = ModDepreciation::DueCards(2009, 3);
    ASSERT_TRUE(due);
    ASSERT_FALSE(due->empty());
    EXPECT_EQ(Cents(due->front().amount), 2 * 18624) << due->front().id.toStdString();
    PostMonth(3);
    Close(3);
    ExpectTies(3);
  }
}

// B disposed of in February: its voucher waits for February's run, which charges B its month
// (the month of disposal depreciates), and goes out with 2,470.00 (2,090.00, January's and
// February's 190.00). The run then deleted, February does not close while it would lose B's
// month for good (no later run sees a card that has left): the close names B and the run to make.
// Run again, the month closes, and card, report and ledger tie every month and into the next year.
TEST_F(DepreciationLedger, ADisposedCardKeepsItsMonthFromClosingWithoutItsRun) {
  PlainMonth(1);
  const QDate out(2009, 2, 15);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out),
            std::optional<QString>(QStringLiteral("该固定资产2009年2期的折旧尚未计提，请先生成2009年2期的计提折旧凭证，再减少。")));
  Run(2);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out), std::optional<QString>(QString()));
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), out,
               {{"150202", 2470, 0}, {"1606", 21530, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-02-15"), 19});
  DeleteRun(2);
  PostMonth(2);
  const QString refusal =
      QStringLiteral("固定资产[B 设备B]本月已清理，本月未计提折旧，不能结账。请先生成2009年2期的计提折旧凭证。");
  EXPECT_EQ(ModClose::DepreciationRefusal(2009, 2), std::optional<QString>(refusal));
  prompter.Clear();
  const MonthClose::Result refused =
      MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged);
  EXPECT_EQ(refused.Status, MonthClose::Outcome::NotDepreciated);
  EXPECT_EQ(refused.Message, refusal);
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetCurrentRange(false), 2);
  Run(2);
  EXPECT_EQ(ModClose::DepreciationRefusal(2009, 2), std::optional<QString>(QString()));
  PostMonth(2);
  ASSERT_EQ(MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  ExpectTies(2);
  const auto report = ModDepreciationReport::Rows(2009, 2);
  ASSERT_TRUE(report);
  QStringList shown;
  for (const auto& row : *report) shown << row.id + QStringLiteral(" %1 %2").arg(row.charge, 0, 'f', 2).arg(row.takenBefore, 0, 'f', 2);
  EXPECT_EQ(shown, (QStringList{QStringLiteral("A 186.24 2686.24"), QStringLiteral("B 190.00 2280.00")}));
  for (int period = 3; period <= 12; ++period) {
    PlainMonth(period);
    ExpectTies(period);
  }
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("P")});
}

// The same in December, the year's last month: it does not close without its run, so no charge of
// B is left for a next year that no longer holds it.
TEST_F(DepreciationLedger, ACardDisposedOfInDecemberKeepsTheYearOpenUntilDecembersRun) {
  for (int period = 1; period <= 11; ++period) PlainMonth(period);
  Run(12);
  // 2,090.00 + 12 x 190.00.
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), QDate(2009, 12, 20),
               {{"150202", 4370, 0}, {"1606", 19630, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-12-20"), 19});
  DeleteRun(12);
  PostMonth(12);
  EXPECT_EQ(MonthClose::Close(12, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::NotDepreciated);
  Run(12);
  PostMonth(12);
  ASSERT_EQ(MonthClose::Close(12, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  ExpectTies(12);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("P")});
}

// Months closed without their run are caught up by the next run, and it says so where the
// accountant reads the figure: the run's card row, the voucher line's 摘要 and the report's row.
TEST_F(DepreciationLedger, TheCatchUpOfMonthsClosedWithoutTheirRunIsSaid) {
  PlainMonth(1);
  for (int period = 2; period <= 3; ++period) {
    PostMonth(period);
    Close(period);
  }
  const auto due = ModDepreciation::DueCards(2009, 4);
  ASSERT_TRUE(due);
  std::map<QString, QString> notes;
  for (const auto& card : *due) notes[card.id] = card.catchUp;
  const QString said = QStringLiteral("（含补提2009年2期至3期）");
  EXPECT_EQ(notes, (std::map<QString, QString>{{QStringLiteral("A"), said}, {QStringLiteral("B"), said}}));
  Run(4);
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT DTL_Explanation) FROM TBL_BillDetail WHERE DTL_MasterId = %1")
                      .arg(DepreciationVoucher(4))),
            QStringLiteral("固定资产计提折旧") + said);
  PostMonth(4);
  Close(4);
  const auto april = ModDepreciationReport::Rows(2009, 4);
  ASSERT_TRUE(april);
  for (const auto& row : *april) {
    if (row.charge > 0) {
      EXPECT_EQ(row.catchUp, said) << row.id.toStdString();
    }
  }
  // A month run in its turn says nothing more.
  PlainMonth(5);
  const auto may = ModDepreciationReport::Rows(2009, 5);
  ASSERT_TRUE(may);
  for (const auto& row : *may) EXPECT_EQ(row.catchUp, QString()) << row.id.toStdString();
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT DTL_Explanation) FROM TBL_BillDetail WHERE DTL_MasterId = %1")
                      .arg(DepreciationVoucher(5))),
            QStringLiteral("固定资产计提折旧"));
}

// December closed without its run: the year ends with A one month short, the next year's cards
// open where the ledger does, and January 2010's run charges December's month too. A second new
// year carries the cards on from what 2010's runs charged.
TEST_F(DepreciationLedger, DecemberClosedWithoutItsRunIsChargedByTheNextYearsFirstRun) {
  for (int period = 1; period <= 11; ++period) PlainMonth(period);
  Run(12);
  DeleteRun(12);
  PostMonth(12);
  Close(12);
  ExpectTies(12);
  // 2,500 + 11 x 186.24.
  EXPECT_EQ(Ledger(QStringLiteral("150201"), 12), 454864);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")});
  const auto january = ModDepreciation::DueCards(2010, 1);
  ASSERT_TRUE(january);
  std::map<QString, qint64> charges;
  for (const auto& card : *january) charges[card.id] = Cents(card.amount);
  EXPECT_EQ(charges, (std::map<QString, qint64>{{QStringLiteral("A"), 2 * 18624}, {QStringLiteral("B"), 2 * 19000}}));
  for (int period = 1; period <= 12; ++period) {
    prompter.Clear();
    ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored) << period;
    ModAccountWrap::AccountWrap().SetRangeTrue(period);
  }
  // 2010 brought A to 2,500 + 36 x 186.24 less the 11 months before the set: 4,734.88 + 12 x 186.24.
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("台账"), false));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("台账"), 2011)));
  const auto cards = ModGLInfo::CardsAtYearStart();
  ASSERT_TRUE(cards);
  EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), QStringLiteral("150201")).LJZJAmountQC), 473488 + 12 * 18624);
  EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), QStringLiteral("150202")).LJZJAmountQC), 209000 + 24 * 19000);
  EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), QStringLiteral("150203")).LJZJAmountQC), 900000);
}

// A card whose life's last month was closed without its run stays due after its life has ended,
// the next run charging what is left down to the residual, and not after.
TEST_F(DepreciationLedger, ACardWhoseLastMonthWasClosedWithoutItsRunIsDueUntilCharged) {
  // L 150204: 1,200.00, no residual, 3 months from 2008-12-10: January to March 2009, 400.00 each.
  AddShortCard(3, 400);
  if (HasFatalFailure()) return;
  PlainMonth(1);
  PlainMonth(2);
  Run(3);
  DeleteRun(3);
  Close(3);
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 3), 80000);
  const auto april = ModDepreciation::DueCards(2009, 4);
  ASSERT_TRUE(april);
  std::map<QString, qint64> charges;
  for (const auto& card : *april) charges[card.id] = Cents(card.amount);
  EXPECT_EQ(charges.count(QStringLiteral("L")), 1u);
  EXPECT_EQ(charges[QStringLiteral("L")], 40000);
  PlainMonth(4);
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 4), 120000);
  const auto may = ModDepreciation::DueCards(2009, 5);
  ASSERT_TRUE(may);
  for (const auto& card : *may) EXPECT_NE(card.id, QStringLiteral("L"));
  EXPECT_EQ(BookedAfter(QStringLiteral("L"), 4), 120000);
}

// C's cost corrected after April's and May's runs, the months reopened back to its entry month
// (the only month its card may be changed in): the cards follow the corrected cost while those
// months' vouchers still charge the old one, so each month's close warns until it is run again.
TEST_F(DepreciationLedger, ACostCorrectedAfterRunsKeepsEachMonthFromClosingUntilItIsRunAgain) {
  PlainMonth(1);
  PlainMonth(2);
  ASSERT_TRUE(LedgerCardOf(kLedgerCards[3]).Save(ClsGLInfo::SaveMode::AddNew));
  AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
               {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
  for (int period = 3; period <= 5; ++period) PlainMonth(period);
  for (int period = 5; period >= 3; --period) ASSERT_EQ(MonthClose::Reopen(period).Status, MonthClose::Outcome::Done);
  // 9,000.00: (9,000 - 1,000) / 60 = 133.33 a month.
  ClsGLInfo corrected = LedgerCardOf(kLedgerCards[3]);
  corrected.RZYZ = corrected.GDZCAmountQC = corrected.GDZCAmountNC = 9000;
  corrected.MonthZJE = 133.33;
  corrected.LastMonthZJE = 133.53;
  corrected.JZ = 8000;
  ASSERT_TRUE(corrected.Save(ClsGLInfo::SaveMode::Update));
  for (int period = 3; period <= 5; ++period) {
    SCOPED_TRACE(period);
    if (period > 3) {
      const QString refusal = QStringLiteral("本月计提折旧凭证与固定资产卡片不符，不能结账。请重新生成2009年%1期的计提折旧凭证。").arg(period);
      EXPECT_EQ(ModClose::DepreciationRefusal(2009, period), std::optional<QString>(refusal));
      PostMonth(period);
      const MonthClose::Result refused =
          MonthClose::Close(period, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged);
      EXPECT_EQ(refused.Status, MonthClose::Outcome::NotDepreciated);
      EXPECT_EQ(refused.Message, refusal);
      Run(period);
    }
    EXPECT_EQ(ModClose::DepreciationWarning(2009, period), QString());
    EXPECT_EQ(ModClose::DepreciationRefusal(2009, period), std::optional<QString>(QString()));
    PostMonth(period);
    ASSERT_EQ(MonthClose::Close(period, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
              MonthClose::Outcome::Done);
    ExpectTies(period);
  }
}

// X (6,000.00, 100.00 a month) and Y (12,000.00, 200.00) share their accounts. Their costs
// corrected after April's run so that each is due the other's charge, the voucher's lines (550101
// 300.00, 150204 300.00) still add up as a run would book them, but each card was charged the
// other's amount: April is refused, naming the run to make again, and closes once it is made.
TEST_F(DepreciationLedger, AVoucherRightByAccountButWrongByCardKeepsItsMonthFromClosing) {
  const LedgerCard pair[] = {
      {"X", "150204", 6000, "0", 60, QDate(2009, 3, 10), 0, 100, 100, 0, 0, ClsGLInfo::Typed::No},
      {"Y", "150204", 12000, "0", 60, QDate(2009, 3, 10), 0, 200, 200, 0, 0, ClsGLInfo::Typed::No}};
  for (int period = 1; period <= 3; ++period) PlainMonth(period);
  for (const LedgerCard& spec : pair) ASSERT_TRUE(LedgerCardOf(spec).Save(ClsGLInfo::SaveMode::AddNew)) << spec.id;
  Run(4);
  EXPECT_EQ(ModClose::DepreciationRefusal(2009, 4), std::optional<QString>(QString()));
  for (size_t i = 0; i < 2; ++i) {
    ClsGLInfo swapped = LedgerCardOf(pair[i]);
    const LedgerCard& other = pair[1 - i];
    swapped.RZYZ = swapped.GDZCAmountQC = swapped.GDZCAmountNC = swapped.JZ = other.cost;
    swapped.MonthZJE = swapped.LastMonthZJE = other.monthly;
    ASSERT_TRUE(swapped.Save(ClsGLInfo::SaveMode::Update));
  }
  PostMonth(4);
  const QString refusal = QStringLiteral("本月计提折旧凭证与固定资产卡片不符，不能结账。请重新生成2009年4期的计提折旧凭证。");
  EXPECT_EQ(ModClose::DepreciationRefusal(2009, 4), std::optional<QString>(refusal));
  const MonthClose::Result refused =
      MonthClose::Close(4, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged);
  EXPECT_EQ(refused.Status, MonthClose::Outcome::NotDepreciated);
  EXPECT_EQ(refused.Message, refusal);
  Run(4);
  PostMonth(4);
  EXPECT_EQ(ModClose::DepreciationRefusal(2009, 4), std::optional<QString>(QString()));
  ASSERT_EQ(MonthClose::Close(4, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(GLC_GDZCId || ' ' || GLC_Amount, ', ') FROM (SELECT * FROM "
                                 "TBL_GLICharge WHERE GLC_Range = 4 AND GLC_GDZCId IN ('X', 'Y') ORDER BY GLC_GDZCId)")),
            QStringLiteral("X 200.0, Y 100.0"));
}

// The close of a month whose run no longer matches the cards, by the close's button: the refusal
// names each card with what the voucher charges it and what it is due, and comes before the backup
// is offered, which a month the close refuses does not need.
TEST_F(DepreciationLedger, TheCloseNamesTheCardsARunNoLongerMatchesBeforeOfferingABackup) {
  struct BackupView : ModClose::NoCloseView {
    bool CanOfferBackup() const override { return true; }
  };
  const LedgerCard pair[] = {
      {"X", "150204", 6000, "0", 60, QDate(2009, 3, 10), 0, 100, 100, 0, 0, ClsGLInfo::Typed::No},
      {"Y", "150204", 12000, "0", 60, QDate(2009, 3, 10), 0, 200, 200, 0, 0, ClsGLInfo::Typed::No}};
  for (int period = 1; period <= 3; ++period) PlainMonth(period);
  for (const LedgerCard& spec : pair) ASSERT_TRUE(LedgerCardOf(spec).Save(ClsGLInfo::SaveMode::AddNew)) << spec.id;
  Run(4);
  ClsGLInfo corrected = LedgerCardOf(pair[1]);
  corrected.RZYZ = corrected.GDZCAmountQC = corrected.GDZCAmountNC = corrected.JZ = 12060;
  corrected.MonthZJE = corrected.LastMonthZJE = 201;
  ASSERT_TRUE(corrected.Save(ClsGLInfo::SaveMode::Update));
  PostMonth(4);
  EXPECT_EQ(ModClose::MismatchedCards(2009, 4),
            std::optional<QString>(QStringLiteral("固定资产[Y 设备Y]：凭证计提200.00元，按卡片应计提201.00元。")));
  prompter.Clear();
  BackupView view;
  EXPECT_EQ(ModClose::RunClose(view), ModClose::CloseEnd::Stopped);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("本月计提折旧凭证与固定资产卡片不符，不能结账。请重新生成2009年4期的计提折旧凭证。\n"
                                       "固定资产[Y 设备Y]：凭证计提200.00元，按卡片应计提201.00元。")});
  EXPECT_FALSE(ModAccountWrap::AccountWrap().IsRangeClosed(4));
}

// A card the runs have charged cannot be deleted, on any road that deletes one: its charges would
// go with it while the vouchers that made them keep them in 1502, card and ledger parted for good.
// C (in March) after April's run, March reopened so that its acquisition month is open again. A,
// on file at the start with no acquisition voucher, is in the openings whatever the runs did: its
// refusal says so, for deleting the runs it was charged by would not let it go.
TEST_F(DepreciationLedger, ACardTheRunsChargedCannotBeDeleted) {
  // The refusal names the runs to delete first, as the disposal's does.
  const auto refusal = [](const QString& periods) -> QString {
    return QStringLiteral("该固定资产已在") + periods + QStringLiteral("计提折旧，不能删除。请先删除") + periods +
           QStringLiteral("的计提折旧凭证。");
  };
  const std::map<QString, QString> refusals{
      {QStringLiteral("A"), QStringLiteral("该固定资产由上年结转，其原值和累计折旧已计入年初余额，不能删除。")},
      {QStringLiteral("C"), refusal(QStringLiteral("2009年4期"))}};
  PlainMonth(1);
  PlainMonth(2);
  ASSERT_TRUE(LedgerCardOf(kLedgerCards[3]).Save(ClsGLInfo::SaveMode::AddNew));
  AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
               {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
  PlainMonth(3);
  Run(4);
  ASSERT_EQ(MonthClose::Reopen(3).Status, MonthClose::Outcome::Done);
  for (const char* id : {"A", "C"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ModAssetList::DeleteRefusal(QString::fromLatin1(id)), std::optional<QString>(refusals.at(QString::fromLatin1(id))));
    EXPECT_FALSE(ModAssetList::DeleteCardWithBill(QString::fromLatin1(id)).Deleted());
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCId = '") + QString::fromLatin1(id) +
                    QLatin1Char('\'')),
              QStringLiteral("1"));
  }
  // April's run taken away, C was never charged: it goes with its acquisition voucher.
  DeleteRun(4);
  EXPECT_EQ(ModAssetList::DeleteRefusal(QStringLiteral("C")), std::optional<QString>(QString()));
  EXPECT_TRUE(ModAssetList::DeleteCardWithBill(QStringLiteral("C")).Deleted());
}

// A card carried in from the year before is not deleted: its cost and accumulated depreciation
// are in the openings of 1501 and 1502. In a year this release made, its carried row all it has;
// in one an earlier release made, no carried row at all (such a file records only the runs of its
// own year), there is only its in-date before the year: January 2010 run or not, the refusal is
// the same. C, bought in the year before too, was charged by its runs like the others.
TEST_F(DepreciationLedger, ACardCarriedInFromTheYearBeforeIsNotDeleted) {
  ASSERT_TRUE(LedgerCardOf(kLedgerCards[3]).Save(ClsGLInfo::SaveMode::AddNew));
  AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
               {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
  for (int period = 1; period <= 12; ++period) PlainMonth(period);
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("台账"), false));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("台账"), 2010)));
  const QString refusal = QStringLiteral("该固定资产由上年结转，其原值和累计折旧已计入年初余额，不能删除。");
  const struct {
    const char* file;
    bool carriedRows;
    bool januaryRun;
  } files[] = {{"this release", true, false}, {"an earlier release", false, false},
               {"an earlier release, January run", false, true}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.file);
    if (!file.carriedRows) Exec(QStringLiteral("DELETE FROM TBL_GLICharge WHERE GLC_MasterId IS NULL"));
    if (file.januaryRun) Run(1);
    for (const char* id : {"A", "P", "C"}) {
      SCOPED_TRACE(id);
      EXPECT_EQ(ModAssetList::DeleteRefusal(QString::fromLatin1(id)), std::optional<QString>(refusal));
      const ModAssetList::CardDeletion deletion = ModAssetList::DeleteCardWithBill(QString::fromLatin1(id));
      EXPECT_FALSE(deletion.Deleted());
      EXPECT_EQ(deletion.refusal, refusal);
      EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCId = '") + QString::fromLatin1(id) +
                      QLatin1Char('\'')),
                QStringLiteral("1"));
    }
  }
}

// B's disposal voucher typed in the editor as the disposal window opens it, dated `day` and
// going out on that day: its cost out of 1501, its 2,280.00 accumulated (2,090.00 and January's
// 190.00) and the rest to 1701. The save's answer; what it told is in the prompter.
EditorSave::Result SaveDisposalOfB(const QDate& day) {
  GridModel sheet;
  VoucherSheet::Prepare(sheet);
  const std::tuple<const char*, const char*, const char*> lines[] = {
      {"1501", "", "24000.00"}, {"150202", "2280.00", ""}, {"1701", "21720.00", ""}};
  int row = 0;
  for (const auto& [account, debit, credit] : lines) {
    ++row;
    while (VoucherSheet::LineRows(sheet) < row) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
    sheet.SetText(row, VoucherSheet::kExplanation, QStringLiteral("清理固定资产： 设备B"));
    sheet.SetText(row, VoucherSheet::kAccountCode, QString::fromLatin1(account));
    sheet.SetText(row, VoucherSheet::kDebit, QString::fromLatin1(debit));
    sheet.SetText(row, VoucherSheet::kCredit, QString::fromLatin1(credit));
  }
  VoucherSheet::UpdateTotals(sheet);
  VoucherSheet::Header header;
  header.masterId = QString::number(ModBill::GetNewMasterId());
  header.typeName = ModBillType::GetBillTypeName(qint16(4));
  header.no = QString::number(ModBill::GetNewBillNo(4, day));
  header.enterDate = day;
  header.enter = QStringLiteral("主管");
  EditorSave::Context context;
  context.mode = QStringLiteral("NEW");
  context.gdzcMode = ModBill::kAssetCutMode;
  context.numberProposed = true;
  context.assetCardId = QStringLiteral("B");
  context.assetCardValue = 24000;
  context.assetDisposal = {DateText::Iso(day), 19};
  return EditorSave::Save(sheet, header, context);
}

// A card that a later month's run has charged cannot go out before that month: the run would keep
// in 1502 what it charged a card no longer held, and the month's close would warn that its run and
// the cards part. January closed, February's run, January reopened: B, charged by February's run,
// is refused a disposal in January on both roads, the disposal window's 确定 and the voucher's save,
// which stores nothing; with February's run deleted it goes out, and the months tie.
TEST_F(DepreciationLedger, ACardALaterMonthsRunChargedCannotGoOutBeforeThatMonth) {
  PlainMonth(1);
  Run(2);
  ASSERT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Done);
  const QString february =
      QStringLiteral("该固定资产已在2009年2期计提折旧，减少日期不能早于该期。请先删除2009年2期的计提折旧凭证。");
  struct Case {
    const char* card;
    QDate cut;
    QString refusal;
  };
  const Case cases[] = {
      {"B", QDate(2009, 1, 15), february},
      {"B", QDate(2009, 2, 10), QString()},  // the run's own month: it charged a card still held
      {"B", QDate(2008, 12, 31), QStringLiteral("该固定资产已在2009年1期、2009年2期计提折旧，减少日期不能早于这些期间。"
                                                 "请先删除2009年1期、2009年2期的计提折旧凭证。")},
      {"P", QDate(2009, 1, 15), QString()},  // standing at cost less residual: no run charged it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(ModDisposal::ChargedLaterRefusal(QString::fromLatin1(c.card), c.cut), std::optional<QString>(c.refusal))
        << c.cut.toString(Qt::ISODate).toStdString();
  }

  const QString vouchers = Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster"));
  prompter.Clear();
  const EditorSave::Result refused = SaveDisposalOfB(QDate(2009, 1, 15));
  EXPECT_EQ(refused.kind, EditorSave::Result::Kind::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{february});
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), vouchers);
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_IsClean || ifnull(GLI_GDZCCutDate, '-') || GLI_GDZCCutBillId FROM "
                                 "TBL_GLInfo WHERE GLI_GDZCId = 'B'")),
            QStringLiteral("0-0"));

  DeleteRun(2);
  EXPECT_EQ(ModDisposal::ChargedLaterRefusal(QStringLiteral("B"), QDate(2009, 1, 15)), std::optional<QString>(QString()));
  prompter.Clear();
  ASSERT_TRUE(SaveDisposalOfB(QDate(2009, 1, 15)).Saved()) << prompter.Texts().join(' ').toStdString();
  PostMonth(1);
  Close(1);
  ExpectTies(1);
  PlainMonth(2);
  ExpectTies(2);
}

// The later runs are told from the disposal's date by the open year: a year that cannot be read
// tells nothing of which periods come after the date, and is no "nothing charged later". The
// disposal is not judged then (nothing: the write fails), and a date that is none is refused.
TEST_F(DepreciationLedger, ADisposalIsNotJudgedOnAYearThatCannotBeReadNorOnNoDate) {
  PlainMonth(1);
  Run(2);
  ASSERT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Done);
  prompter.Clear();
  std::optional<QString> unreadYear = QString();
  {
    const UnreadRows unread(QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_KJND"), QStringLiteral("1"));
    unreadYear = ModDisposal::ChargedLaterRefusal(QStringLiteral("B"), QDate(2009, 1, 15));
  }
  EXPECT_EQ(unreadYear, std::nullopt);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(ModDisposal::ChargedLaterRefusal(QStringLiteral("P"), QDate()),
            std::optional<QString>(QStringLiteral("减少日期不是有效的日期，不能减少。")));
}

// A second year made by a release before the runs recorded their charges carries no row per card:
// the cards then stand as the year began by their dates (the new year starts the set's year on its
// January), as they stand with the rows carried. January's run charges one month.
TEST_F(DepreciationLedger, ASecondYearWithoutCarriedChargesStartsItsCardsAtItsOwnJanuary) {
  for (int period = 1; period <= 12; ++period) PlainMonth(period);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")});
  const auto carried = ModGLInfo::CardsAtYearStart();
  ASSERT_TRUE(carried);
  Exec(QStringLiteral("DELETE FROM TBL_GLICharge"));
  const auto january = ModDepreciation::DueCards(2010, 1);
  ASSERT_TRUE(january);
  std::map<QString, qint64> charges;
  for (const auto& card : *january) charges[card.id] = Cents(card.amount);
  EXPECT_EQ(charges, (std::map<QString, qint64>{{QStringLiteral("A"), 18624}, {QStringLiteral("B"), 19000}}));
  const auto cards = ModGLInfo::CardsAtYearStart();
  ASSERT_TRUE(cards);
  for (const char* account : {"150201", "150202", "150203"}) {
    SCOPED_TRACE(account);
    EXPECT_EQ(Cents(ModGLInfo::SumsOf(*cards, QString(), QString::fromLatin1(account)).LJZJAmountQC),
              Cents(ModGLInfo::SumsOf(*carried, QString(), QString::fromLatin1(account)).LJZJAmountQC));
  }
  EXPECT_EQ(BookedAfter(QStringLiteral("A"), 0), 473488);
}

// Where the runs have brought a card, unread, is no figure: not its schedule, as though every
// month before had been charged.
TEST_F(DepreciationLedger, ACardWhoseChargesCannotBeReadHasNoFigure) {
  PlainMonth(1);
  const auto cards = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(cards);
  const ModGLInfo::CardPtr a = ModGLInfo::FindGLInfo(QStringLiteral("A"), *cards);
  ASSERT_TRUE(a);
  EXPECT_EQ(CardFigure(*a, 1), 250000 + 18624);
  Exec(QStringLiteral("ALTER TABLE TBL_GLICharge RENAME COLUMN GLC_Amount TO Unread"));
  EXPECT_EQ(CardFigure(*a, 1), -1);
  Exec(QStringLiteral("ALTER TABLE TBL_GLICharge RENAME COLUMN Unread TO GLC_Amount"));
}

// A card bought with its voucher in 2009 and carried into 2010, whose vouchers are numbered from 1
// again: a delete from the opening sheet takes no 2010 voucher with it; it is refused, the card
// being carried in (its cost and depreciation are in the openings).
// Both for a 2010 file made now and for one an older release made, which kept the 2009 voucher id.
TEST_F(DepreciationLedger, ACardCarriedIntoTheNextYearOwnsNoneOfItsVouchers) {
  PlainMonth(1);
  PlainMonth(2);
  ASSERT_TRUE(LedgerCardOf(kLedgerCards[3]).Save(ClsGLInfo::SaveMode::AddNew));
  const qint32 bought = AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
                                     {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
  for (int period = 3; period <= 12; ++period) PlainMonth(period);
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("台账"), false));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("台账"), 2010)));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCAddBillId <> 0 OR GLI_GDZCCutBillId <> 0")),
            QStringLiteral("0"));
  // The file as an older release made it.
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ? WHERE GLI_GDZCId = 'C'"), {bought});
  qint32 id = 0;
  while (id < bought) {
    id = AssetVoucher(QString(), QStringLiteral("-"), QDate(2010, 1, 5), {{"1001", 10, 0}, {"1002", 0, 10}});
  }
  ASSERT_EQ(id, bought);
  EXPECT_EQ(ModAssetList::GetCardBillId(QStringLiteral("C")), 0);
  const auto cards = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(cards);
  QString refusal;
  EXPECT_EQ(Opening::DeleteAssetCard(QStringLiteral("C"), *cards, &refusal), Opening::CardDelete::Refused);
  EXPECT_EQ(refusal, QStringLiteral("该固定资产由上年结转，其原值和累计折旧已计入年初余额，不能删除。"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCId = 'C'")), QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = %1").arg(bought)),
            QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QString::number(bought));
}

// A card whose life's last month is December, that month closed without its run: the year carries
// it one month short, and the next year's first run charges December's month, said as such, down
// to its residual and no further. Before that run it does not go out, as any card owed its month.
TEST_F(DepreciationLedger, ACardWhoseLifeEndsInADecemberClosedWithoutItsRunIsChargedInTheNewYear) {
  // L 150204: 1,200.00, no residual, 12 months from 2008-12-10: January to December 2009, 100.00 each.
  AddShortCard(12, 100);
  if (HasFatalFailure()) return;
  for (int period = 1; period <= 11; ++period) PlainMonth(period);
  Run(12);
  DeleteRun(12);
  PostMonth(12);
  ASSERT_EQ(MonthClose::Close(12, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 12), 110000);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("P")});

  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("L"), QDate(2010, 1, 20)),
            std::optional<QString>(QStringLiteral("该固定资产2010年1期的折旧尚未计提，请先生成2010年1期的计提折旧凭证，再减少。")));
  const auto january = ModDepreciation::DueCards(2010, 1);
  ASSERT_TRUE(january);
  std::map<QString, std::pair<qint64, QString>> due;
  for (const auto& card : *january) due[card.id] = {Cents(card.amount), card.catchUp};
  const QString december = QStringLiteral("（含补提2009年12期）");
  ASSERT_EQ(due.count(QStringLiteral("L")), 1u);
  EXPECT_EQ(due[QStringLiteral("L")], std::make_pair(qint64(10000), december));
  prompter.Clear();
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(d.DTL_Explanation || ' ' || printf('%.2f', d.DTL_CreditAmount)) "
                                 "FROM TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId "
                                 "WHERE m.VCH_Checked = '机制 计提折旧' AND d.DTL_AccountCode = '150204'")),
            QStringLiteral("固定资产计提折旧") + december + QStringLiteral(" 100.00"));
  EXPECT_EQ(BookedAfter(QStringLiteral("L"), 1), 120000);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("L"), QDate(2010, 1, 20)),
            std::optional<QString>(QString()));
  ModAccountWrap::AccountWrap().SetRangeTrue(1);
  const auto february = ModDepreciation::DueCards(2010, 2);
  ASSERT_TRUE(february);
  for (const auto& card : *february) EXPECT_NE(card.id, QStringLiteral("L"));
}

// A disposal in a month reopened after it was closed without its run, the next month's run having
// caught that month up: the card goes out only once the later run is deleted and its own month
// run; the month then closes, and card, report and ledger tie every month and into the next year.
TEST_F(DepreciationLedger, ADisposalInAReopenedMonthClosedWithoutItsRunWaitsForThatMonthsRun) {
  PlainMonth(1);
  PostMonth(2);
  Close(2);
  Run(3);
  ASSERT_EQ(MonthClose::Reopen(2).Status, MonthClose::Outcome::Done);
  const QDate out(2009, 2, 15);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out),
            std::optional<QString>(QStringLiteral(
                "该固定资产已在2009年3期计提折旧，减少日期不能早于该期。请先删除2009年3期的计提折旧凭证。")));
  DeleteRun(3);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out),
            std::optional<QString>(QStringLiteral("该固定资产2009年2期的折旧尚未计提，请先生成2009年2期的计提折旧凭证，再减少。")));
  Run(2);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out), std::optional<QString>(QString()));
  // 2,090.00 and January's and February's 190.00.
  EXPECT_EQ(BookedAfter(QStringLiteral("B"), 2), 247000);
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), out,
               {{"150202", 2470, 0}, {"1606", 21530, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-02-15"), 19});
  PostMonth(2);
  ASSERT_EQ(MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  ExpectTies(2);
  for (int period = 3; period <= 12; ++period) {
    Run(period);
    PostMonth(period);
    ASSERT_EQ(MonthClose::Close(period, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
              MonthClose::Outcome::Done)
        << period;
    ExpectTies(period);
  }
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("P")});
}

// Another copy deletes February's run, B disposed of in February, while this one closes the month:
// the close, waiting on the delete's write, judges the month as the delete left it and refuses,
// naming B; run again, it closes and the months tie.
TEST_F(DepreciationLedger, ARunDeletedByAnotherCopyWhileTheMonthClosesKeepsADisposedCardsMonthOpen) {
  PlainMonth(1);
  Run(2);
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), QDate(2009, 2, 15),
               {{"150202", 2470, 0}, {"1606", 21530, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-02-15"), 19});
  PostMonth(2);
  EXPECT_EQ(ModClose::DepreciationRefusal(2009, 2), std::optional<QString>(QString()));
  const qint32 run = DepreciationVoucher(2);
  Database::CloseConnection();
  prompter.Clear();
  prompter.Answer(Msg::OK);
  PausedChild deleter("voucher delete checked", 300, [run] {
    return BillActions::DeleteBill(run) == BillActions::Outcome::Done ? 0 : 1;
  });
  ASSERT_TRUE(deleter.Reached());
  const MonthClose::Result closed =
      MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged);
  EXPECT_EQ(deleter.Finish(), 0);
  EXPECT_EQ(closed.Status, MonthClose::Outcome::NotDepreciated);
  EXPECT_EQ(closed.Message,
            QStringLiteral("固定资产[B 设备B]本月已清理，本月未计提折旧，不能结账。请先生成2009年2期的计提折旧凭证。"));
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetCurrentRange(false), 2);
  Run(2);
  PostMonth(2);
  ASSERT_EQ(MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  ExpectTies(2);
}

// B goes out in February after February's run; January is reopened and its run made again: B was
// in use all January, so January charges it as before, and both months close and tie.
TEST_F(DepreciationLedger, AMonthReopenedAfterADisposalChargesTheCardAsItsRunDidBefore) {
  PlainMonth(1);
  const qint64 january = BookedAfter(QStringLiteral("B"), 1);
  Run(2);
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), QDate(2009, 2, 15),
               {{"150202", 2470, 0}, {"1606", 21530, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-02-15"), 19});
  ASSERT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Done);
  DeleteRun(1);
  Run(1);
  EXPECT_EQ(BookedAfter(QStringLiteral("B"), 1), january);
  PostMonth(1);
  ASSERT_EQ(MonthClose::Close(1, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  PostMonth(2);
  ASSERT_EQ(MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  ExpectTies(2);
}

// C bought in February, a month reopened after March's run: March's voucher stands without C's
// first month. C's disposal in March waits for March's run as it would with no run there: the run
// standing has not charged it, and one made again after the disposal would leave C's month in 1502
// with no card behind it. Run again, C goes out with the month charged, and the months tie.
TEST_F(DepreciationLedger, ADisposalWaitsForARunThatChargesTheCardNotForAnyRunOfItsMonth) {
  PlainMonth(1);
  PlainMonth(2);
  Run(3);
  ASSERT_EQ(MonthClose::Reopen(2).Status, MonthClose::Outcome::Done);
  LedgerCard february = kLedgerCards[3];
  february.in = QDate(2009, 2, 10);
  ASSERT_TRUE(LedgerCardOf(february).Save(ClsGLInfo::SaveMode::AddNew));
  AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 2, 10),
               {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
  PostMonth(2);
  Close(2);
  const QDate out(2009, 3, 20);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("C"), out),
            std::optional<QString>(QStringLiteral(
                "该固定资产2009年3期的折旧未计入本期计提折旧凭证，请先重新生成2009年3期的计提折旧凭证，再减少。")));
  DeleteRun(3);
  Run(3);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("C"), out), std::optional<QString>(QString()));
  // 1,000.00 bought with it and March's 183.33.
  EXPECT_EQ(BookedAfter(QStringLiteral("C"), 3), 118333);
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("C"), out,
               {{"150204", 1183.33, 0}, {"1606", 10816.67, 0}, {"1501", 0, 12000}}, {QStringLiteral("2009-03-20"), 19});
  PostMonth(3);
  ASSERT_EQ(MonthClose::Close(3, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  ExpectTies(3);
}

// December closed without its run, then the new year: B is owed December's month and January's,
// so its disposal in January waits for January's run, which charges both; it then goes out with
// them, and January closes with 150202 emptied.
TEST_F(DepreciationLedger, ADisposalAfterADecemberClosedWithoutItsRunWaitsForTheNewYearsFirstRun) {
  for (int period = 1; period <= 11; ++period) PlainMonth(period);
  Run(12);
  DeleteRun(12);
  PostMonth(12);
  Close(12);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")});
  if (HasFatalFailure()) return;
  const QDate out(2010, 1, 20);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out),
            std::optional<QString>(QStringLiteral(
                "该固定资产2010年1期的折旧尚未计提，请先生成2010年1期的计提折旧凭证，再减少。")));
  prompter.Clear();
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("B"), out), std::optional<QString>(QString()));
  // 2,090.00 typed, eleven months of 2009 and two in January: 4,560.00.
  EXPECT_EQ(BookedAfter(QStringLiteral("B"), 1), 456000);
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), out,
               {{"150202", 4560, 0}, {"1606", 19440, 0}, {"1501", 0, 24000}}, {QStringLiteral("2010-01-20"), 19});
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管', VCH_PostDate = VCH_EnterDate"));
  prompter.Clear();
  ASSERT_EQ(MonthClose::Close(1, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done)
      << prompter.Texts().join(' ').toStdString();
  EXPECT_EQ(Ledger(QStringLiteral("150202"), 1), 0);
  EXPECT_EQ(BookedAfter(QStringLiteral("A"), 1), Ledger(QStringLiteral("150201"), 1));
}

// L's life ends in March, closed without its run: April owes it March's 400.00, so its disposal in
// April waits for April's run, and a run of April made again after the disposal still charges it.
TEST_F(DepreciationLedger, ACardWhoseLastMonthWasClosedWithoutItsRunGoesOutOnlyWithThatMonthCharged) {
  AddShortCard(3, 400);
  if (HasFatalFailure()) return;
  PlainMonth(1);
  PlainMonth(2);
  Run(3);
  DeleteRun(3);
  Close(3);
  const QDate out(2009, 4, 10);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("L"), out),
            std::optional<QString>(QStringLiteral(
                "该固定资产2009年4期的折旧尚未计提，请先生成2009年4期的计提折旧凭证，再减少。")));
  Run(4);
  EXPECT_EQ(ModCardVoucher::Refusal(QStringLiteral("GDZCCut"), QStringLiteral("L"), out), std::optional<QString>(QString()));
  AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("L"), out, {{"150204", 1200, 0}, {"1501", 0, 1200}},
               {QStringLiteral("2009-04-10"), 19});
  Run(4);
  EXPECT_EQ(Value(QStringLiteral("SELECT total(GLC_Amount) FROM TBL_GLICharge WHERE GLC_GDZCId = 'L' AND GLC_Range = 4")),
            QStringLiteral("400"));
  PostMonth(4);
  ASSERT_EQ(MonthClose::Close(4, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status,
            MonthClose::Outcome::Done);
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 4), 0);
  ExpectTies(4);
  PlainMonth(5);
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 5), 0);
}

// Another copy runs February's depreciation while this one closes the month, each way round: the
// run paused inside its write, the close waits on it and finds its voucher not posted; the close
// paused inside its write, the run waits on it and finds the month closed. February closes once,
// run or not, and the months tie.
TEST_F(DepreciationLedger, ARunAndACloseOfTheSameMonthByTwoCopiesLeaveItWhole) {
  PlainMonth(1);
  PostMonth(2);
  Database::CloseConnection();
  {
    PausedChild runner("depreciation counters written", 300, [] {
      return ModDepreciation::Generate().outcome == ModDepreciation::RunResult::Outcome::Stored ? 0 : 1;
    });
    ASSERT_TRUE(runner.Reached());
    prompter.Clear();
    const MonthClose::Result closed =
        MonthClose::Close(2, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged);
    EXPECT_EQ(runner.Finish(), 0);
    EXPECT_NE(closed.Status, MonthClose::Outcome::Done);
    EXPECT_EQ(ModAccountWrap::AccountWrap().GetCurrentRange(false), 2);
  }
  EXPECT_NE(DepreciationVoucher(2), 0);
  PostMonth(2);
  Close(2);
  ExpectTies(2);

  PostMonth(3);
  Database::CloseConnection();
  {
    PausedChild closer("month close checked", 300, [] {
      return MonthClose::Close(3, MonthClose::CarryForward::Unjudged, MonthClose::Depreciation::Judged).Status ==
                     MonthClose::Outcome::Done
                 ? 0
                 : 1;
    });
    ASSERT_TRUE(closer.Reached());
    prompter.Clear();
    EXPECT_NE(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
    EXPECT_EQ(closer.Finish(), 0);
  }
  EXPECT_EQ(DepreciationVoucher(3), 0);
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetCurrentRange(false), 4);
  ExpectTies(3);
  // April's run catches March up.
  PlainMonth(4);
  ExpectTies(4);
}

// C's cost, residual and life corrected after April's and May's runs, those months run again and
// the year run out: the corrected card ties every month, opens 2010 where the ledger does, and
// January 2010 charges it its corrected month.
TEST_F(DepreciationLedger, ACardCorrectedAfterRunsIsCarriedIntoTheNextYearAsCorrected) {
  PlainMonth(1);
  PlainMonth(2);
  ASSERT_TRUE(LedgerCardOf(kLedgerCards[3]).Save(ClsGLInfo::SaveMode::AddNew));
  const qint32 bought = AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
                                     {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
  for (int period = 3; period <= 5; ++period) PlainMonth(period);
  for (int period = 5; period >= 3; --period) ASSERT_EQ(MonthClose::Reopen(period).Status, MonthClose::Outcome::Done);
  // The acquisition voucher corrected with the card, as the card's window asks.
  Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_DebitAmount = 9000 WHERE DTL_MasterId = ? AND DTL_AccountCode = '1501'"),
       {bought});
  Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_CreditAmount = 8000 WHERE DTL_MasterId = ? AND DTL_AccountCode = '1002'"),
       {bought});
  // 9,000.00, 5 % residual, 48 months: (9,000 - 450 - 1,000) / 48 = 157.29, the last 157.37.
  ClsGLInfo corrected = LedgerCardOf(kLedgerCards[3]);
  corrected.RZYZ = corrected.GDZCAmountQC = corrected.GDZCAmountNC = 9000;
  corrected.YJJCZL = QStringLiteral("5");
  corrected.YJJCZ = 450;
  corrected.UseMonth = 48;
  corrected.GDZCEndDate = DateText::Iso(*CardFigures::EndDate(QDate(2009, 3, 10), QStringLiteral("48")));
  corrected.MonthZJE = 157.29;
  corrected.LastMonthZJE = 157.37;
  corrected.JZ = 8000;
  ASSERT_TRUE(corrected.Save(ClsGLInfo::SaveMode::Update));
  PostMonth(3);
  Close(3);
  for (int period = 4; period <= 5; ++period) {
    DeleteRun(period);
    PlainMonth(period);
    ExpectTies(period);
  }
  for (int period = 6; period <= 12; ++period) {
    PlainMonth(period);
    ExpectTies(period);
  }
  // 1,000.00 bought with it and nine months of 157.29.
  EXPECT_EQ(Ledger(QStringLiteral("150204"), 12), 100000 + 9 * 15729);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("P")});
  if (HasFatalFailure()) return;
  const auto january = ModDepreciation::DueCards(2010, 1);
  ASSERT_TRUE(january);
  std::map<QString, qint64> charges;
  for (const auto& card : *january) charges[card.id] = Cents(card.amount);
  EXPECT_EQ(charges[QStringLiteral("C")], 15729);
}

// A's figures as its window shows them in the open year, one box changed as the user would.
CardFigures::Card CarriedCardChanged(const ClsGLInfo& card, Box box, const QString& text) {
  const ModGLInfo::SetFacts facts = ModGLInfo::ReadSetFacts();
  const QDate in = *DateText::ParseDate(card.GDZCInDate);
  const std::optional<CardFigures::Card> figures = ModGLInfo::FiguresOnFile(
      card, ModGLInfo::ChargedByRuns(facts, in), CardFigures::UsedMonths(facts.periodStart, in, card.UseMonth));
  EXPECT_TRUE(figures);
  if (!figures) return {};
  CardFigures::Card changed = *figures;
  changed[box] = text;
  return CardFigures::Recalculate(changed, box);
}

// A, carried into 2010 at 4,734.88, corrected there through the card's own checks: a residual
// that leaves its room below what the runs charged is refused; a life cut to 30 months (its last
// July 2010) is charged down to cost less residual by July, never past it, and nothing after.
TEST_F(DepreciationLedger, ACardCorrectedInTheYearAfterItsRunsIsChargedNoFurtherThanItsRoom) {
  for (int period = 1; period <= 12; ++period) PlainMonth(period);
  ExpectNextYearOpensAtTheLedger({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")});
  if (HasFatalFailure()) return;
  const auto stored = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(stored);
  const ModGLInfo::CardPtr a = ModGLInfo::FindGLInfo(QStringLiteral("A"), *stored);
  ASSERT_TRUE(a);
  const auto checked = [&](const ClsGLInfo& card) {
    CardChecks::Entry entry;
    entry.code = card.GDZCId;
    entry.name = card.GDZCName;
    entry.typeText = entry.addTypeText = entry.useTypeText = QStringLiteral("一");
    entry.inDateEnabled = false;
    entry.assetAccountText = card.GDZCAccCode;
    entry.depreciationAccountText = card.LJZJAccCode;
    entry.costText = QString::number(card.RZYZ, 'f', 2);
    entry.residualText = QString::number(card.YJJCZ, 'f', 2);
    entry.expenseAccountText = card.ZJFYAccCode;
    CardChecks::Context context;
    context.cards = &*stored;
    context.ownCode = card.GDZCId;
    const std::optional<CardChecks::Problem> problem = CardChecks::CheckData(entry, context);
    return problem ? problem->message : QString();
  };
  ClsGLInfo narrowed = *a;
  ModGLInfo::TakeFigures(narrowed, CarriedCardChanged(*a, Box::YJJCZL, QStringLiteral("85")));
  EXPECT_EQ(checked(narrowed),
            QStringLiteral("该固定资产已计提折旧（4734.88），入账原值减预计净残值（3600.00）不能小于已计提的折旧。"));

  ClsGLInfo shortened = *a;
  ModGLInfo::TakeFigures(shortened, CarriedCardChanged(*a, Box::UseMonth, QStringLiteral("30")));
  shortened.GDZCEndDate = DateText::Iso(*CardFigures::EndDate(QDate(2008, 1, 20), QStringLiteral("30")));
  ASSERT_EQ(checked(shortened), QString());
  ASSERT_TRUE(shortened.Save(ClsGLInfo::SaveMode::Update));
  const qint64 room = 2280000;
  for (int period = 1; period <= 12; ++period) {
    SCOPED_TRACE(period);
    prompter.Clear();
    ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
    const qint64 booked = BookedAfter(QStringLiteral("A"), period);
    EXPECT_LE(booked, room);
    if (period >= 7) {
      EXPECT_EQ(booked, room);
    }
    ModAccountWrap::AccountWrap().SetRangeTrue(period);
  }
}

// C's figures changed after April's and May's runs, the months reopened back to March: a change
// that moves what those runs charge C names both runs to make again, one that moves nothing says
// nothing.
TEST_F(DepreciationLedger, ACardCorrectedBehindLaterRunsNamesEachRunToMakeAgain) {
  const struct {
    const char* change;
    std::function<void(ClsGLInfo&)> apply;
    QString said;
  } changes[] = {
      {"cost",
       [](ClsGLInfo& card) {
         card.RZYZ = card.GDZCAmountQC = card.GDZCAmountNC = 9000;
         card.MonthZJE = 133.33;
         card.LastMonthZJE = 133.53;
         card.JZ = 8000;
       },
       QStringLiteral("该固定资产已在2009年4期、2009年5期按修改前的数据计提折旧，请重新生成2009年4期、2009年5期的计提折旧凭证。")},
      {"name", [](ClsGLInfo& card) { card.GDZCName = QStringLiteral("设备丙"); }, QString()},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.change);
    TearDown();
    SetUp();
    PlainMonth(1);
    PlainMonth(2);
    ASSERT_TRUE(LedgerCardOf(kLedgerCards[3]).Save(ClsGLInfo::SaveMode::AddNew));
    AssetVoucher(QStringLiteral("GDZCAdd"), QStringLiteral("C"), QDate(2009, 3, 10),
                 {{"1501", 12000, 0}, {"150204", 0, 1000}, {"1002", 0, 11000}});
    for (int period = 3; period <= 5; ++period) PlainMonth(period);
    for (int period = 5; period >= 3; --period) ASSERT_EQ(MonthClose::Reopen(period).Status, MonthClose::Outcome::Done);
    ClsGLInfo corrected = LedgerCardOf(kLedgerCards[3]);
    change.apply(corrected);
    ASSERT_TRUE(corrected.Save(ClsGLInfo::SaveMode::Update));
    prompter.Clear();
    ModStandingRuns::TellCorrectedCard(QStringLiteral("C"));
    EXPECT_EQ(prompter.Texts(), change.said.isEmpty() ? QStringList() : QStringList{change.said});
  }
}

// February closed without its run, March's run catching it up, March and February reopened: the
// run of February says, before its voucher is made, that March's voucher charged February already,
// and No leaves February without a voucher. February run in its turn and March after it (the
// month's own road) says nothing.
TEST_F(DepreciationLedger, ARunBehindALaterRunThatCaughtItUpSaysSoFirst) {
  const QString said = QStringLiteral(
      "固定资产[A 设备A]、[B 设备B]本期的折旧已由2009年3期的计提折旧凭证补提。本期再计提后，请重新生成2009年3期的"
      "计提折旧凭证，否则这些折旧将重复计提。");
  const struct {
    const char* road;
    bool februaryRun;
    QString notice;
  } roads[] = {{"closed without its run", false, said}, {"closed with its run", true, QString()}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    TearDown();
    SetUp();
    PlainMonth(1);
    if (road.februaryRun) Run(2);
    PostMonth(2);
    Close(2);
    PlainMonth(3);
    ASSERT_EQ(MonthClose::Reopen(3).Status, MonthClose::Outcome::Done);
    ASSERT_EQ(MonthClose::Reopen(2).Status, MonthClose::Outcome::Done);
    EXPECT_EQ(ModStandingRuns::CaughtUpNotice(2009, 2), std::optional<QString>(road.notice));
    prompter.Clear();
    prompter.Answer(Msg::No);
    const bool goesOn = ModStandingRuns::ConfirmRun(2009, 2);
    if (road.notice.isEmpty()) {
      EXPECT_TRUE(goesOn);
      EXPECT_EQ(prompter.Texts(), QStringList());
      continue;
    }
    EXPECT_FALSE(goesOn);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, said + QStringLiteral("\n是否继续生成计提折旧凭证？"));
    EXPECT_EQ(prompter.Messages()[0].style, Msg::YesNo + Msg::Question + Msg::DefaultButton2);
    // Run all the same, February stays caught up by March's voucher until March is run again.
    Run(2);
    EXPECT_EQ(ModStandingRuns::CaughtUpNotice(2009, 2), std::optional<QString>(said));
  }
}

// A month's run deleted while B, disposed of in it, is charged by it: the question says first that
// the month then cannot close; Cancel keeps the voucher. A run with no such card asks as any delete.
TEST_F(DepreciationLedger, DeletingARunThatChargesACardDisposedOfInItsMonthSaysTheMonthCannotClose) {
  const QString question = QStringLiteral("删除凭证后将无法恢复,确定删除吗?");
  const struct {
    const char* month;
    bool disposal;
    QString asked;
  } months[] = {
      {"B disposed of", true,
       QStringLiteral("固定资产[B 设备B]已于2009年2期清理，删除该期的计提折旧凭证后，2009年2期不能结账，直到重新生成"
                      "2009年2期的计提折旧凭证。\n") + question},
      {"nothing disposed of", false, question},
  };
  for (const auto& month : months) {
    SCOPED_TRACE(month.month);
    TearDown();
    SetUp();
    PlainMonth(1);
    Run(2);
    if (month.disposal) {
      AssetVoucher(QStringLiteral("GDZCCut"), QStringLiteral("B"), QDate(2009, 2, 15),
                   {{"150202", 2470, 0}, {"1606", 21530, 0}, {"1501", 0, 24000}}, {QStringLiteral("2009-02-15"), 19});
    }
    prompter.Clear();
    prompter.Answer(Msg::Cancel);
    EXPECT_EQ(BillActions::DeleteBill(DepreciationVoucher(2)), BillActions::Outcome::Cancelled);
    EXPECT_EQ(prompter.Texts(), QStringList{month.asked});
    EXPECT_NE(DepreciationVoucher(2), 0);
  }
}

}  // namespace
