// The period end's writers (the close, the reopen, the new year) caught by another copy of the
// program at the moment each has checked and not yet written, while this copy does what conflicts
// with it; and the same two the other way round. Whichever comes first, each copy ends with what
// its user was told, nothing told done is missing, nothing refused is written, the closed months
// are the first months of the year and each closed month's rows are its opening and its vouchers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>

#include "accountsets/NewYear.h"
#include "vouchers/Posting.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "entry/SimpleEntry.h"
#include "entry/TemplateSamples.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/CloseProcedure.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "platform/Clock.h"
#include "support/BooksFixture.h"
#include "support/CaseNames.h"
#include "support/PauseAtStep.h"
#include "transfers/AutoBillStore.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/TransferGeneration.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillStore.h"

namespace {

const QString kPeriodSet = QStringLiteral("账簿");

class PeriodEndCopies : public BooksFixture {
 public:
  // Long enough for this copy to reach its write even on a busy machine; the engine's wait for a
  // lock (5 s) is longer.
  static constexpr int kHoldMs = 1500;
  static constexpr int kLongHoldMs = 60000;

  void SetUp() override {
    BooksFixture::SetUp();
    // January and February posted, each with its profit and loss carried to 3101 by a posted
    // carry-forward voucher; a posted voucher of 999.00 in December.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId >= 5")), 0);
    Voucher(10, QStringLiteral("2009-01-31"), 2, {QStringLiteral("5101:200:0"), QStringLiteral("3101:0:200")});
    Voucher(11, QStringLiteral("2009-02-28"), 2, {QStringLiteral("3101:300:0"), QStringLiteral("5501:0:300")});
    Voucher(12, QStringLiteral("2009-12-10"), 2, {QStringLiteral("1001:999:0"), QStringLiteral("3101:0:999")});
    // Whole headers, as the program stores them.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_BillType = 3, VCH_RedBlue = 0, "
                                                  "VCH_Checked = CASE WHEN VCH_MasterId IN (10, 11) THEN ? END"),
                                   {ModBill::kCarryForwardTag}),
              0);
    // Every line with its explanation, as every writer stores it: a voucher read back without one
    // is refused, and its delete with it.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = '结转损益' "
                                                  "WHERE DTL_Explanation IS NULL")),
              0);
    TemplateSamples::AddSimple(QStringLiteral("存现"), 1, QStringLiteral("1001"), QStringLiteral("3101"));
    ASSERT_TRUE(QDir().mkpath(ProgramFolder::UploadFolder()));
  }

  void TearDown() override {
    Platform::SetClock({});
    BooksFixture::TearDown();
  }

  static bool Close() {
    ModClose::NoCloseView view;
    return ModClose::RunClose(view) == ModClose::CloseEnd::Closed;
  }
  // 反结账 from a window loaded when `periodAtLoad` was current.
  static bool Reopen(int periodAtLoad) {
    ModClose::NoCloseView view;
    return ModClose::RunReopen(view, periodAtLoad);
  }
  // 删除 of January's carry-forward voucher in the voucher window.
  static bool DeleteCarryForward() { return BillActions::DeleteBill(10) == BillActions::Outcome::Done; }
  static bool NewYear() { return ModNewYear::Confirm(kPeriodSet) == ModNewYear::Outcome::Created; }
  // December can be closed only once it has ended.
  static void InJanuaryOfTheNextYear() {
    Platform::SetClock([] { return QDateTime(QDate(2010, 1, 15), QTime(9, 0)); });
  }
  // February's sales of 50.00, posted and not carried forward; 3131 to carry them to.
  static void UncarriedFebruary() {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) "
                                                  "VALUES ('3131', '本年利润', 1, 2, 'RMB')")),
              0);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Type = 5 WHERE ACC_Code LIKE '5%'")), 0);
    Voucher(13, QStringLiteral("2009-02-25"), 2, {QStringLiteral("1001:50:0"), QStringLiteral("5101:0:50")});
  }
  static bool CarryForward() { return ModProfitLoss::Run({}) == ModProfitLoss::Outcome::Saved; }
  // 100202 holds USD 300.00 at 2,000.00 and is revalued at month end; the rate is now 6.9, so that
  // the adjustment books a gain of 70.00 against 1901.
  static void DollarsToRevalue() {
    ASSERT_TRUE(Database::ExecuteBatch({
        QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 2 WHERE ACC_Code = '100202'"),
        QStringLiteral("UPDATE TBL_Rest SET RST_CurrencyDebitQC = 300, RST_CurrencyDebitQM = 300 "
                       "WHERE RST_AccId = '100202' AND RST_Range = 0"),
        QStringLiteral("UPDATE TBL_Rate SET RAT_Rate = 6.9, RAT_Date = '2009-01-31' WHERE Rat_Code = 'USD'"),
        QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) "
                       "VALUES ('1901', '待处理财产损溢', 1, 1, 'RMB')"),
    })) << Database::LastError().toStdString();
  }
  // The same once months are closed: their closing rows hold the dollars too.
  static void ClosedDollarsToRevalue() {
    DollarsToRevalue();
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Rest SET RST_CurrencyDebitQC = 300, RST_CurrencyDebitQM = 300 "
                                                  "WHERE RST_AccId = '100202' AND RST_Range > 0")),
              0);
  }
  // 期末调汇 with its vouchers posted at once.
  static bool Adjust() {
    const AdjustRateRun::Result result = AdjustRateRun::Generate(
        {QStringLiteral("1901"), QStringLiteral("结转汇兑损益"), QStringLiteral("记账")}, true);
    return result.outcome == AdjustRateRun::Outcome::Saved;
  }
  static int AdjustmentVouchers() {
    return Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Checked = ?"),
                              {ModBill::kExchangeAdjustTag})
        ->ToInt();
  }
  // The transfer 存行: a tenth of the cash's closing balance into 100201, in January, February
  // and December.
  static void CashToBank() {
    const auto line = [](const QString& code, qint16 side, qint16 kind, double present) {
      ClsAutoBillDetail detail;
      detail.Explanation = QStringLiteral("存行");
      detail.AccountCode = code;
      detail.Direct = side;
      detail.Kind = kind;
      detail.Present = present;
      return detail;
    };
    ClsAutoBillMaster scheme;
    scheme.Name = QStringLiteral("存行");
    scheme.Ranges = QStringLiteral("1,2,12");
    scheme.BillType = 4;
    scheme.Details = {line(QStringLiteral("1001"), ClsAutoBillDetail::Credit, ClsAutoBillDetail::OutOfBalance, 10),
                      line(QStringLiteral("100201"), ClsAutoBillDetail::Debit, ClsAutoBillDetail::TransferIn, 100)};
    ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  }
  // 生成 of 存行 in the transfer window, its result told as the window tells it.
  static bool Transfer() {
    const auto id = Database::GetValue(QStringLiteral("SELECT ABM_ID FROM TBL_AutoBillMaster WHERE ABM_BillName = '存行'"));
    std::optional<ClsAutoBillMaster> scheme = id ? ModAutoBill::GetAutoBillMaster(id->ToInt()) : std::nullopt;
    if (!scheme) return false;
    std::vector<ClsAutoBillMaster> schemes{std::move(*scheme)};
    const ModAutoBill::GenerationResult result = ModAutoBill::GenerateAutoBills(schemes, false);
    if (!result.Told) ModCommon::ShowMsg(result.Text());
    return result.Schemes.size() == 1 && result.Schemes[0].Result == ModAutoBill::SchemeResult::Outcome::Generated;
  }
  // The cash 存行 took out, by month of its vouchers: "<month>:<amount>" each.
  static QString Transferred() {
    const auto v = Database::GetValue(QStringLiteral(
        "SELECT group_concat(t, ' ') FROM (SELECT CAST(strftime('%m', m.VCH_EnterDate) AS INTEGER) || ':' || "
        "printf('%.2f', d.DTL_CreditAmount) AS t FROM TBL_BillMaster m JOIN TBL_BillDetail d ON d.DTL_MasterId = "
        "m.VCH_MasterId JOIN TBL_AutoBillMaster s ON s.ABM_ID = m.VCH_AutoBillID WHERE s.ABM_BillName = '存行' "
        "AND d.DTL_AccountCode = '1001' ORDER BY m.VCH_EnterDate)"));
    return v ? v->ToString() : QStringLiteral("<unread>");
  }
  // The simple entry 存现 of 999.00 on 20 February.
  static bool SaveInFebruary() { return SaveOn(QDate(2009, 2, 20)); }
  // The simple entry 存现 of 999.00 on 20 December.
  static bool SaveInDecember() { return SaveOn(QDate(2009, 12, 20)); }
  static bool SaveOn(const QDate& date) {
    SimpleEntry::Form form;
    form.templateContent = QStringLiteral("存现");
    form.enterDate = date;
    form.explanation = QStringLiteral("存现");
    form.debitAccount = QStringLiteral("1001");
    form.creditAccount = QStringLiteral("3101");
    SimpleEntry::SetAmount(form, QStringLiteral("999"));
    SimpleEntry::RefreshMarkers(form);
    return SimpleEntry::Save(form).Saved();
  }

  static QString Flags() {
    const auto v = Database::GetValue(QStringLiteral("SELECT group_concat(Flag, '') FROM (SELECT Flag FROM TBL_Range ORDER BY Range)"));
    return v ? v->ToString() : QStringLiteral("<unread>");
  }
  // The operation log's lines of closes and reopens, without their moments.
  static QStringList Logged() {
    QFile log(ModLog::GetOperationLogPath());
    QStringList lines;
    if (!log.open(QIODevice::ReadOnly)) return lines;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      if (line.contains(QStringLiteral("结账"))) lines << line.section(QLatin1Char(','), 2);
    }
    return lines;
  }
  // The management end's queued statements of the months' statistics, each by its first word.
  static QStringList Queued() {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    const auto rows = Database::GetTemplateRecordSet(
        QStringLiteral("SELECT UPL_SQL FROM TBL_UpdateList WHERE UPL_SQL LIKE '%TBL_Accountant_Stat%' ORDER BY UPL_ID"),
        *config);
    QStringList queued;
    for (int row = 0; rows && row < rows->RecordCount(); ++row) {
      queued << rows->Value(row, 0).ToString().section(QLatin1Char(' '), 0, 0);
    }
    return queued;
  }
  // 1001's opening debit in the next year's file; nothing when there is no such file.
  static std::optional<double> NextYearCash() {
    const QString path = ProgramFolder::WrapFilePath(kPeriodSet, 2010);
    if (!QFile::exists(path)) return std::nullopt;
    DbConnection db;
    if (!db.Open(path)) return std::nullopt;
    const auto rows = db.Query(QStringLiteral(
        "SELECT total(RST_DebitAmountQM - RST_CreditAmountQM) FROM TBL_Rest WHERE RST_Range = 0 AND RST_AccId = '1001'"));
    if (!rows) return std::nullopt;
    return rows->Value(0, 0).ToDouble();
  }

  // What the other copy was told, as it wrote it down before it ended.
  QString ToldFile() const { return PathOf(QStringLiteral("told-by-the-other-copy")); }
  QStringList OtherCopyTold() const {
    QFile file(ToldFile());
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<nothing written down>")};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  void WriteDownTold() const {
    QFile file(ToldFile());
    if (file.open(QIODevice::WriteOnly)) file.write(prompter.Texts().join(QLatin1Char('\n')).toUtf8());
  }

  void Answer(const std::vector<int>& answers) {
    prompter.ClearAnswers();
    for (const int answer : answers) prompter.Answer(answer);
  }
  QStringList Told() const { return prompter.Texts(); }

  // The closed months are the first months of the year, each holds only posted vouchers, and each
  // closed month's rows are its opening and its vouchers: the month's lines as its movement, the
  // opening and every line to its end as its closing, for every account.
  static void ExpectTheClosedMonthsTie() {
    const QString flags = Flags();
    EXPECT_FALSE(flags.contains(QStringLiteral("01"))) << "closed months " << flags.toStdString();
    for (int range = 1; range <= 12 && flags.at(range - 1) == QLatin1Char('1'); ++range) {
      SCOPED_TRACE("period " + std::to_string(range));
      const QDate first(2009, range, 1);
      const QDate last = first.addMonths(1).addDays(-1);
      EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_EnterDate BETWEEN ? AND ? "
                                                  "AND VCH_Status <> 2"),
                                   {first, last})
                    ->ToInt(),
                0);
      for (const QString& code : Codes(9)) {
        const auto [debit, credit] = LineSums(code, first, last);
        const auto [toDebit, toCredit] = LineSums(code, QDate(2009, 1, 1), last);
        const auto row = Database::GetRecordset(
            QStringLiteral("SELECT total(RST_DebitAmountBQ), total(RST_CreditAmountBQ), "
                           "total(RST_DebitAmountQM - RST_CreditAmountQM) FROM TBL_Rest WHERE RST_Range = ? AND RST_AccId = ?"),
            {range, code});
        ASSERT_TRUE(row.has_value());
        EXPECT_NEAR(row->Value(0, 0).ToDouble(), debit, 0.005) << code.toStdString();
        EXPECT_NEAR(row->Value(0, 1).ToDouble(), credit, 0.005) << code.toStdString();
        EXPECT_NEAR(row->Value(0, 2).ToDouble(), OpeningNet(code) + toDebit - toCredit, 0.005) << code.toStdString();
      }
    }
    EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range > 0 AND RST_Range NOT IN "
                                                "(SELECT Range FROM TBL_Range WHERE Flag)"))
                  ->ToInt(),
              0)
        << "an open month holds closing rows";
    EXPECT_EQ(Database::GetValue(QStringLiteral("PRAGMA integrity_check"))->ToString(), QStringLiteral("ok"));
  }
};

// The next year's openings were carried from this year's closing when it was made: a reopen says
// they stay as they were, and how to carry them again.
TEST_F(PeriodEndCopies, AReopenOfAYearWhoseNextYearExistsSaysItsOpeningsStayAsTheyWere) {
  CloseThrough(1);
  QFile next(ProgramFolder::WrapFilePath(kPeriodSet, 2010));
  ASSERT_TRUE(next.open(QIODevice::WriteOnly));
  next.close();
  Answer({Msg::Yes});
  EXPECT_TRUE(Reopen(2));
  EXPECT_EQ(Told(), (QStringList{QStringLiteral("当前期间是2009年2期，是否要通过反结账将期间恢复到2009年1期？"),
                                 QStringLiteral("反结账成功。\n2010年度账套已经存在，它的期初余额是生成新年度账套时从当时的"
                                                "2009年度结转的，不随2009年度的更正而改变。如要按更正后的2009年度重新结转，"
                                                "请在2009年度12期结账后使用结账时的“生成新年度账套”功能，在问到2010年度账套已经存在时选择“是”：只重新结转2010年度的期初余额，它的凭证和结账都保留。")}));
}

// Both copies' work returns whether it told the user that it was done.
using PeriodWork = std::function<bool()>;

struct PeriodPairing {
  const char* what;
  int closedThrough;                 // the months closed before either copy acts
  const char* step;                  // where the other copy stops, checked and not yet written
  std::vector<int> pausedAnswers;    // the other copy's answers to its questions
  PeriodWork paused;                       // the other copy's work
  std::vector<int> comingAnswers;    // this copy's answers
  PeriodWork coming;                       // this copy's work, while the other is stopped
  bool pausedDone, comingDone;       // what each must tell
  QStringList pausedTold, comingTold;
  QString flags;                     // TBL_Range's flags afterwards, January first
  QStringList logged;                // the operation log's lines of closes and reopens
  QStringList queued;                // the management end's statistics statements
  std::function<void()> after = [] {};
  // The other copy stops outside any transaction: nothing of this copy's work waits for it, and it
  // goes on once this copy's work has ended, however long that takes.
  bool waitsForThisCopy = false;
  std::function<void()> before = [] {};  // what the set holds besides, before either copy acts
};

void PrintTo(const PeriodPairing& c, std::ostream* os) { *os << c.what; }

class PeriodEndPairs : public PeriodEndCopies, public ::testing::WithParamInterface<PeriodPairing> {};

TEST_P(PeriodEndPairs, EachCopyIsToldWhatItDidAndTheClosedMonthsTieToTheirVouchers) {
  const PeriodPairing& c = GetParam();
  CloseThrough(c.closedThrough);
  c.before();
  Answer(c.pausedAnswers);
  Database::CloseConnection();
  PausedChild other(c.step, c.waitsForThisCopy ? kLongHoldMs : kHoldMs, [this, &c] {
    const bool done = c.paused();
    WriteDownTold();
    return done ? 0 : 1;
  });
  ASSERT_TRUE(other.Reached()) << "the other copy never reached " << c.step << ", told: "
                               << OtherCopyTold().join(QStringLiteral(" | ")).toStdString();
  prompter.Clear();
  Answer(c.comingAnswers);
  const bool comingDone = c.coming();
  const int otherEnd = other.Finish();
  ASSERT_GE(otherEnd, 0) << "the other copy died";

  EXPECT_EQ(otherEnd == 0, c.pausedDone) << "the other copy";
  EXPECT_EQ(comingDone, c.comingDone) << "this copy";
  const auto lines = [](const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); };
  EXPECT_EQ(lines(OtherCopyTold()), lines(c.pausedTold));
  EXPECT_EQ(lines(Told()), lines(c.comingTold));
  EXPECT_EQ(Flags(), c.flags);
  EXPECT_EQ(lines(Logged()), lines(c.logged));
  EXPECT_EQ(lines(Queued()), lines(c.queued));
  ExpectTheClosedMonthsTie();
  c.after();
}

const QString kCloseFeb = QStringLiteral("  是否进行2009年2期结账？");
const QString kCloseDec = QStringLiteral("  是否进行2009年12期结账？");
const QString kLogCloseDec = QStringLiteral("账套[账簿] 2009年第12期结账,成功");
const QString kCloseJan = QStringLiteral("  是否进行2009年1期结账？");
const QString kReopenJan = QStringLiteral("当前期间是2009年2期，是否要通过反结账将期间恢复到2009年1期？");
const QString kReopenDec = QStringLiteral("本会计年度已经完成结账，是否要通过反结账将期间恢复到2009年12期？");
const QString kLogCloseJan = QStringLiteral("账套[账簿] 2009年第1期结账,成功");
const QString kLogCloseFeb = QStringLiteral("账套[账簿] 2009年第2期结账,成功");
const QString kLogReopenJan = QStringLiteral("账套[账簿] 2009年第1期反结账,成功");
const QString kLogReopenDec = QStringLiteral("账套[账簿] 2009年第12期反结账,成功");
const QString kDeleteQuestion = QStringLiteral("删除凭证后将无法恢复,确定删除吗?");
const QString kNotCarried = QStringLiteral("本期损益类科目还未全部结转，请先将所有损益类科目结转，再进行本期结账。");
const QString kInsertStat = QStringLiteral("insert");
// Under the reopen's "反结账成功。" once the next year is there (the texts are listed joined by " | ",
// the line break of the message shown as one).
const QString kNextYearMade = QStringLiteral(
    "2010年度账套已经存在，它的期初余额是生成新年度账套时从当时的2009年度结转的，不随2009年度的更正而改变。"
    "如要按更正后的2009年度重新结转，请在2009年度12期结账后使用结账时的“生成新年度账套”功能，在问到2010年度账套已经存在时选择“是”：只重新结转2010年度的期初余额，它的凭证和结账都保留。");
const QString kDeleteStat = QStringLiteral("delete");

INSTANTIATE_TEST_SUITE_P(
    PeriodEnd, PeriodEndPairs,
    ::testing::Values(
        // The close of February holds the set while January's reopen comes: the reopen finds
        // February closed and says so.
        PeriodPairing{"close then reopen of the month before", 1, "month close checked", {Msg::Yes},
                [] { return PeriodEndCopies::Close(); }, {Msg::Yes}, [] { return PeriodEndCopies::Reopen(2); },
                true, false,
                {kCloseFeb, QStringLiteral("2009年2期结账完成。")},
                {kReopenJan, QStringLiteral("由于账套【账簿】的2009年2期已被其它程序结账，所以无法将期间恢复到2009年1期。")},
                QStringLiteral("110000000000"), {kLogCloseFeb}, {kInsertStat}},
        // January's reopen holds the set while February's close comes: the close finds January
        // open and closes nothing.
        PeriodPairing{"reopen of the month before then close", 1, "month reopen checked", {Msg::Yes},
                [] { return PeriodEndCopies::Reopen(2); }, {Msg::Yes}, [] { return PeriodEndCopies::Close(); },
                true, false,
                {kReopenJan, QStringLiteral("反结账成功。")},
                {kCloseFeb, QStringLiteral("由于账套【账簿】的2009年1期已被其它程序反结账，所以无法进行2009年2期结账。")},
                QStringLiteral("000000000000"), {kLogReopenJan}, {kDeleteStat}},
        // Two copies close January: the second finds it closed, says so, and is not counted.
        PeriodPairing{"two closes of one month", 0, "month close checked", {Msg::Yes},
                [] { return PeriodEndCopies::Close(); }, {Msg::Yes}, [] { return PeriodEndCopies::Close(); }, true,
                false, {kCloseJan, QStringLiteral("2009年1期结账完成。")},
                {kCloseJan, QStringLiteral("账套【账簿】的2009年1期已被其它程序结账，无须再次结账。")},
                QStringLiteral("100000000000"), {kLogCloseJan}, {kInsertStat}},
        // January's close holds the set while its carry-forward voucher's delete comes: the
        // delete finds its month closed and refuses it.
        PeriodPairing{"close then delete of the carry-forward voucher", 0, "month close checked", {Msg::Yes},
                [] { return PeriodEndCopies::Close(); }, {Msg::OK}, [] { return PeriodEndCopies::DeleteCarryForward(); },
                true, false, {kCloseJan, QStringLiteral("2009年1期结账完成。")},
                {kDeleteQuestion, QStringLiteral("该凭证已审核或已记账，不能删除。")}, QStringLiteral("100000000000"),
                {kLogCloseJan}, {kInsertStat}},
        // The delete of January's carry-forward voucher holds the set while January's close comes:
        // the close finds the profit and loss no longer carried and closes nothing.
        PeriodPairing{"delete of the carry-forward voucher then close", 0, "voucher delete checked", {Msg::OK},
                [] { return PeriodEndCopies::DeleteCarryForward(); }, {Msg::Yes}, [] { return PeriodEndCopies::Close(); },
                true, false, {kDeleteQuestion}, {kCloseJan, kNotCarried}, QStringLiteral("000000000000"), {}, {},
                [] {
                  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = 10"))
                                ->ToInt(),
                            0);
                }},
        // The new year is on its way while another copy reopens December and saves a voucher into
        // it: the new year, reading the year as it copies it, finds December open and makes nothing.
        PeriodPairing{"new year then reopen of December and a December save", 12, "newyear.begun", {},
                [] { return PeriodEndCopies::NewYear(); }, {Msg::Yes},
                [] { return PeriodEndCopies::Reopen(13) && PeriodEndCopies::SaveInDecember(); }, false, true,
                {QStringLiteral("由于账套【账簿】的2009年12期已被其它程序反结账，所以无法生成新年度账套。")},
                {kReopenDec, QStringLiteral("反结账成功。"), QStringLiteral("保存成功。")}, QStringLiteral("111111111110"),
                {kLogReopenDec}, {kDeleteStat},
                [] { EXPECT_FALSE(PeriodEndCopies::NextYearCash().has_value()) << "a next year was made"; }, true},
        // December's reopen holds the set while the new year comes: the new year copies the year
        // as it stands committed, December closed, and carries December's closing.
        PeriodPairing{"reopen of December and a December save then new year", 12, "month reopen checked", {Msg::Yes},
                [] { return PeriodEndCopies::Reopen(13) && PeriodEndCopies::SaveInDecember(); }, {},
                [] { return PeriodEndCopies::NewYear(); }, true, true,
                {kReopenDec, QStringLiteral("反结账成功。"), kNextYearMade, QStringLiteral("保存成功。")},
                {QStringLiteral("已生成新年度账套，请重新登录系统。")}, QStringLiteral("111111111110"), {kLogReopenDec},
                {kDeleteStat},
                [] {
                  // 1,000.00 opening, 200.00 in January, 300.00 out in February, 999.00 in December.
                  EXPECT_EQ(PeriodEndCopies::NextYearCash(), std::optional<double>(1899));
                }},
        // The close of February holds the set while a carry-forward of February comes: it finds
        // the month closed and writes nothing into it.
        PeriodPairing{"close then carry-forward", 1, "month close checked", {Msg::Yes},
                [] { return PeriodEndCopies::Close(); }, {}, [] { return PeriodEndCopies::CarryForward(); },
                true, false, {kCloseFeb, QStringLiteral("2009年2期结账完成。")},
                {QStringLiteral("由于账套【账簿】的2009年2期已被其它程序结账，所以无法结转损益。")}, QStringLiteral("110000000000"),
                {kLogCloseFeb}, {kInsertStat}},
        // A carry-forward of February holds the set while its close comes: the close judges the
        // month with the new carry-forward voucher in it.
        PeriodPairing{"carry-forward then close", 1, "carry-forward vouchers written", {},
                [] { return PeriodEndCopies::CarryForward(); }, {Msg::Yes}, [] { return PeriodEndCopies::Close(); },
                true, true, {QStringLiteral("2009年2期结转损益成功。")}, {kCloseFeb, QStringLiteral("2009年2期结账完成。")},
                QStringLiteral("110000000000"), {kLogCloseFeb}, {kInsertStat}, [] {}, false,
                [] { PeriodEndCopies::UncarriedFebruary(); }},
        // January's reopen holds the set while a February voucher is saved: the save finds January
        // current again and says that another copy reopened it. The other way round, the saved voucher stays in the open
        // February.
        PeriodPairing{"reopen of the month before then a save in the month", 1, "month reopen checked", {Msg::Yes},
                [] { return PeriodEndCopies::Reopen(2); }, {}, [] { return PeriodEndCopies::SaveInFebruary(); },
                true, false, {kReopenJan, QStringLiteral("反结账成功。")},
                {QStringLiteral("由于账套【账簿】的2009年1期已被其它程序反结账，所以无法保存凭证。")},
                QStringLiteral("000000000000"), {kLogReopenJan}, {kDeleteStat}},
        PeriodPairing{"a save in the month then reopen of the month before", 1, "simple entry checked", {},
                [] { return PeriodEndCopies::SaveInFebruary(); }, {Msg::Yes}, [] { return PeriodEndCopies::Reopen(2); },
                true, true, {QStringLiteral("保存成功。")}, {kReopenJan, QStringLiteral("反结账成功。")},
                QStringLiteral("000000000000"), {kLogReopenJan}, {kDeleteStat}},
        // Two copies make the next year at once: one makes it, the other is told the year is in use.
        PeriodPairing{"two new years", 12, "newyear.begun", {}, [] { return PeriodEndCopies::NewYear(); }, {},
                [] { return PeriodEndCopies::NewYear(); }, true, false, {QStringLiteral("已生成新年度账套，请重新登录系统。")},
                {QStringLiteral("[账簿_2010.qzr]正在使用中，请重新登录后重试。")}, QStringLiteral("111111111111"), {}, {},
                [] { EXPECT_EQ(PeriodEndCopies::NextYearCash(), std::optional<double>(1899)); }, true},
        // December's close holds the set while the new year comes: the new year copies the year
        // as it stands committed, December open, makes nothing, and says the month was being closed.
        PeriodPairing{"close of December then new year", 11, "month close checked", {Msg::Yes},
                [] { return PeriodEndCopies::Close(); }, {}, [] { return PeriodEndCopies::NewYear(); }, true, false,
                {kCloseDec, QStringLiteral("2009年12期结账完成。")},
                {QStringLiteral("由于账套【账簿】的2009年12期正由其它程序结账，所以无法生成新年度账套，请在结账完成后重试。")},
                QStringLiteral("111111111111"),
                {kLogCloseDec}, {kInsertStat},
                [] {
                  EXPECT_FALSE(PeriodEndCopies::NextYearCash().has_value()) << "a next year was made";
                },
                false, [] { PeriodEndCopies::InJanuaryOfTheNextYear(); }},
        // The exchange adjustment of January holds the set while January's close comes: the close
        // judges January with the adjustment in it, posted.
        PeriodPairing{"adjustment then close", 0, "exchange adjustment vouchers written", {},
                [] { return PeriodEndCopies::Adjust(); }, {Msg::Yes}, [] { return PeriodEndCopies::Close(); },
                true, true, {QStringLiteral("1 会计期间内的调汇成功。")}, {kCloseJan, QStringLiteral("2009年1期结账完成。")},
                QStringLiteral("100000000000"), {kLogCloseJan}, {kInsertStat},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 1); }, false,
                [] { PeriodEndCopies::DollarsToRevalue(); }},
        // January's close holds the set while its exchange adjustment comes: the adjustment finds
        // January closed and books nothing into February.
        PeriodPairing{"close then adjustment", 0, "month close checked", {Msg::Yes},
                [] { return PeriodEndCopies::Close(); }, {}, [] { return PeriodEndCopies::Adjust(); },
                true, false, {kCloseJan, QStringLiteral("2009年1期结账完成。")},
                {QStringLiteral("由于账套【账簿】的2009年1期已被其它程序结账，所以无法进行期末调汇。")},
                QStringLiteral("100000000000"), {kLogCloseJan}, {kInsertStat},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 0); }, false,
                [] { PeriodEndCopies::DollarsToRevalue(); }},
        // January's reopen holds the set while February's exchange adjustment comes: the adjustment
        // finds January current again and books nothing into February.
        PeriodPairing{"reopen of the month before then adjustment", 1, "month reopen checked", {Msg::Yes},
                [] { return PeriodEndCopies::Reopen(2); }, {}, [] { return PeriodEndCopies::Adjust(); },
                true, false, {kReopenJan, QStringLiteral("反结账成功。")},
                {QStringLiteral("由于账套【账簿】的2009年1期已被其它程序反结账，所以无法进行期末调汇。")},
                QStringLiteral("000000000000"), {kLogReopenJan}, {kDeleteStat},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 0); }, false,
                [] { PeriodEndCopies::ClosedDollarsToRevalue(); }},
        // February's exchange adjustment holds the set while January's reopen comes: the reopen
        // waits for it and reopens January; February keeps its adjustment.
        PeriodPairing{"adjustment then reopen of the month before", 1, "exchange adjustment vouchers written", {},
                [] { return PeriodEndCopies::Adjust(); }, {Msg::Yes}, [] { return PeriodEndCopies::Reopen(2); },
                true, true, {QStringLiteral("2 会计期间内的调汇成功。")}, {kReopenJan, QStringLiteral("反结账成功。")},
                QStringLiteral("000000000000"), {kLogReopenJan}, {kDeleteStat},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 1); }, false,
                [] { PeriodEndCopies::ClosedDollarsToRevalue(); }},
        // The whole year closed; December's reopen holds the set while an adjustment comes, run
        // when no period was open: it books nothing into the December another copy reopened.
        PeriodPairing{"reopen of December then adjustment", 12, "month reopen checked", {Msg::Yes},
                [] { return PeriodEndCopies::Reopen(13); }, {}, [] { return PeriodEndCopies::Adjust(); },
                true, false, {kReopenDec, QStringLiteral("反结账成功。")},
                {QStringLiteral("由于账套【账簿】的2009年12期已被其它程序反结账，所以无法进行期末调汇。")},
                QStringLiteral("111111111110"), {kLogReopenDec}, {kDeleteStat},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 0); }, false,
                [] { PeriodEndCopies::ClosedDollarsToRevalue(); }},
        // January's exchange adjustment holds the set while January is posted: the posting waits
        // for it and the adjustment's voucher stays posted.
        PeriodPairing{"adjustment then posting", 0, "exchange adjustment vouchers written", {},
                [] { return PeriodEndCopies::Adjust(); }, {},
                [] { return ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::Stop) != ModPosting::Result::Failed; },
                true, true, {QStringLiteral("1 会计期间内的调汇成功。")}, {QStringLiteral("2009年1期所有凭证过账完成。")},
                QStringLiteral("000000000000"), {}, {},
                [] {
                  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT group_concat(VCH_Status) FROM TBL_BillMaster "
                                                              "WHERE VCH_Checked = ?"),
                                               {ModBill::kExchangeAdjustTag})
                                ->ToString(),
                            QStringLiteral("2"));
                },
                false, [] { PeriodEndCopies::DollarsToRevalue(); }},
        // A save into January holds the set while January's adjustment comes: the adjustment waits
        // for it and books the month as it then stands.
        PeriodPairing{"a save in the month then adjustment", 0, "simple entry checked", {},
                [] { return PeriodEndCopies::SaveOn(QDate(2009, 1, 20)); }, {}, [] { return PeriodEndCopies::Adjust(); },
                true, true, {QStringLiteral("保存成功。")}, {QStringLiteral("1 会计期间内的调汇成功。")},
                QStringLiteral("000000000000"), {}, {},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 1); }, false,
                [] { PeriodEndCopies::DollarsToRevalue(); }},
        // January's exchange adjustment holds the set while a January voucher is saved: the save
        // waits for it and goes into the month as it then stands.
        PeriodPairing{"adjustment then a save in the month", 0, "exchange adjustment vouchers written", {},
                [] { return PeriodEndCopies::Adjust(); }, {}, [] { return PeriodEndCopies::SaveOn(QDate(2009, 1, 20)); },
                true, true, {QStringLiteral("1 会计期间内的调汇成功。")}, {QStringLiteral("保存成功。")},
                QStringLiteral("000000000000"), {}, {},
                [] { EXPECT_EQ(PeriodEndCopies::AdjustmentVouchers(), 1); }, false,
                [] { PeriodEndCopies::DollarsToRevalue(); }},
        // February's transfer holds the set while January's reopen comes: the reopen waits for it
        // and reopens January; February keeps its transfer.
        PeriodPairing{"transfer then reopen of the month before", 1, "transfer voucher: earlier one removed", {},
                [] { return PeriodEndCopies::Transfer(); }, {Msg::Yes}, [] { return PeriodEndCopies::Reopen(2); },
                true, true, {QStringLiteral("2009年2期自动结转[存行]生成成功。")},
                {kReopenJan, QStringLiteral("反结账成功。")}, QStringLiteral("000000000000"), {kLogReopenJan},
                {kDeleteStat}, [] { EXPECT_EQ(PeriodEndCopies::Transferred(), QStringLiteral("2:90.00")); }, false,
                [] { PeriodEndCopies::CashToBank(); }},
        // January's transfer holds the set while January is posted: the posting waits for it and
        // finds its voucher, not yet reviewed, in the month.
        PeriodPairing{"transfer then posting", 0, "transfer voucher: earlier one removed", {},
                [] { return PeriodEndCopies::Transfer(); }, {},
                [] { return ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::Stop) != ModPosting::Result::Failed; },
                true, true, {QStringLiteral("2009年1期自动结转[存行]生成成功。")},
                {QStringLiteral("2009年1期所有已审核凭证过账完成。\n\n提示：本期还有1张凭证未审核。")},
                QStringLiteral("000000000000"), {}, {},
                [] {
                  EXPECT_EQ(PeriodEndCopies::Transferred(), QStringLiteral("1:120.00"));
                  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Status = 1"))
                                ->ToInt(),
                            0);
                },
                false, [] { PeriodEndCopies::CashToBank(); }},
        // January's transfer holds the set while a January voucher is saved: the save waits for it;
        // the transfer took the cash as it stood before.
        PeriodPairing{"transfer then a save in the month", 0, "transfer voucher: earlier one removed", {},
                [] { return PeriodEndCopies::Transfer(); }, {}, [] { return PeriodEndCopies::SaveOn(QDate(2009, 1, 20)); },
                true, true, {QStringLiteral("2009年1期自动结转[存行]生成成功。")}, {QStringLiteral("保存成功。")},
                QStringLiteral("000000000000"), {}, {},
                [] { EXPECT_EQ(PeriodEndCopies::Transferred(), QStringLiteral("1:120.00")); }, false,
                [] { PeriodEndCopies::CashToBank(); }},
        // A January save holds the set while January's transfer comes: the transfer waits for it and
        // takes the cash with the saved 999.00.
        PeriodPairing{"a save in the month then transfer", 0, "simple entry checked", {},
                [] { return PeriodEndCopies::SaveOn(QDate(2009, 1, 20)); }, {}, [] { return PeriodEndCopies::Transfer(); },
                true, true, {QStringLiteral("保存成功。")}, {QStringLiteral("2009年1期自动结转[存行]生成成功。")},
                QStringLiteral("000000000000"), {}, {},
                [] { EXPECT_EQ(PeriodEndCopies::Transferred(), QStringLiteral("1:219.90")); }, false,
                [] { PeriodEndCopies::CashToBank(); }},
        // The new year is on its way when December's close comes: the new year copies the year
        // closed and carries December's closing.
        PeriodPairing{"new year then close of December", 11, "newyear.begun", {}, [] { return PeriodEndCopies::NewYear(); },
                {Msg::Yes}, [] { return PeriodEndCopies::Close(); }, true, true,
                {QStringLiteral("已生成新年度账套，请重新登录系统。")}, {kCloseDec, QStringLiteral("2009年12期结账完成。")},
                QStringLiteral("111111111111"), {kLogCloseDec}, {kInsertStat},
                [] {
                  EXPECT_EQ(PeriodEndCopies::NextYearCash(), std::optional<double>(1899));
                },
                true, [] { PeriodEndCopies::InJanuaryOfTheNextYear(); }}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

}  // namespace
