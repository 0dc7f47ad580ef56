// The monthly depreciation: which cards are due in a period and what each charges (its schedule,
// from its dates and figures, less what the runs charged it before), the voucher, charges and
// counters of a run written together or not at all, repeated runs agreeing, and the detail report
// agreeing with the runs.

#include "assets/Depreciation.h"

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/NextYearCarry.h"
#include "accountsets/WrapOpen.h"
#include "assets/CardYearStart.h"
#include "assets/DepreciationReport.h"
#include "assets/DepreciationRun.h"
#include "assets/GLInfo.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "platform/Prompter.h"
#include "support/AppTestFolder.h"
#include "support/KillAtStep.h"
#include "support/PauseAtStep.h"
#include "support/OpenSet.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillReversal.h"
#include "vouchers/BillStore.h"

// Failures show the texts, not their bytes.
static void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

using ModDepreciation::RunResult;

using Amount::Cents;

struct CardSpec {
  QString id;
  double cost = 0;
  double rate = 0;  // residual rate in percent
  int life = 0;
  QDate in;
  QString expense = QStringLiteral("550101");
  QString depreciation = QStringLiteral("1502");
};

// A card as the card editor saves it: every figure rounded to the cent, the final month taking
// what is left down to the residual, the end date the last day of the month `life` months on.
ClsGLInfo MakeCard(const CardSpec& spec) {
  ClsGLInfo card;
  card.GDZCId = spec.id;
  card.GDZCName = QStringLiteral("设备") + spec.id;
  card.GDZCType = 1;
  card.GDZCInDate = spec.in.toString(Qt::ISODate);
  const QDate endMonth = QDate(spec.in.year(), spec.in.month(), 1).addMonths(spec.life);
  card.GDZCEndDate = QDate(endMonth.year(), endMonth.month(), endMonth.daysInMonth()).toString(Qt::ISODate);
  card.GDZCAccCode = QStringLiteral("1501");
  card.LJZJAccCode = spec.depreciation;
  card.ZJFYAccCode = spec.expense;
  card.RZYZ = Amount::Round(spec.cost);
  card.YJJCZL = QString::number(spec.rate);
  card.YJJCZ = Amount::Round(spec.cost * spec.rate / 100);
  card.UseMonth = spec.life;
  card.MonthZJE = Amount::Round(spec.cost * (1 - spec.rate / 100) / spec.life);
  card.LastMonthZJE = Amount::Round(card.RZYZ - (spec.life - 1) * card.MonthZJE - card.YJJCZ);
  card.GDZCAmountQC = card.RZYZ;
  return card;
}

class DepreciationTest : public AppTestFolder {
 protected:
  void Open(int closedThrough = 0, const QString& start = QStringLiteral("2009-01-01")) {
    SetState state;
    state.closedThrough = closedThrough;
    state.startDate = start;
    OpenSet(QStringLiteral("折旧"), 2009, state);
    LogOn(QStringLiteral("主管"));
  }

  static void Store(const CardSpec& spec) {
    ASSERT_TRUE(MakeCard(spec).Save(ClsGLInfo::SaveMode::AddNew)) << spec.id.toStdString();
  }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  static QString Value(const QString& sql, const DbParams& params = {}) {
    const auto value = Database::GetValue(sql, params);
    return value ? value->ToString() : QStringLiteral("<failed>");
  }

  // Every depreciation voucher as "id no type date status tag enterer | line | line ...".
  static QString Vouchers() {
    const auto heads = Database::GetRecordset(QStringLiteral(
        "SELECT VCH_MasterId, VCH_No, VCH_BillType, VCH_EnterDate, VCH_Status, VCH_Checked, VCH_Enter, "
        "VCH_CheckedDate FROM TBL_BillMaster WHERE VCH_Checked = '机制 计提折旧' ORDER BY VCH_MasterId"));
    if (!heads) return QStringLiteral("<failed>");
    QStringList vouchers;
    for (int r = 0; r < heads->RecordCount(); ++r) {
      QStringList parts;
      for (int c = 0; c < 8; ++c) parts << heads->Value(r, c).ToString();
      const auto lines = Database::GetRecordset(
          QStringLiteral("SELECT DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount FROM "
                         "TBL_BillDetail WHERE DTL_MasterId = ? ORDER BY DTL_DetailID"),
          {heads->Value(r, 0)});
      if (!lines) return QStringLiteral("<failed>");
      for (int l = 0; l < lines->RecordCount(); ++l) {
        parts << QStringLiteral("| ") + lines->Value(l, 0).ToString() + QLatin1Char(' ') +
                     lines->Value(l, 1).ToString() + QLatin1Char(' ') +
                     QString::number(lines->Value(l, 2).ToDouble(), 'f', 2) + QLatin1Char('/') +
                     QString::number(lines->Value(l, 3).ToDouble(), 'f', 2);
      }
      vouchers << parts.join(QLatin1Char(' '));
    }
    return vouchers.join(QLatin1Char('\n'));
  }
  // The voucher without its id, which a repeated run takes afresh.
  static QString VoucherBody() { return Vouchers().section(QLatin1Char(' '), 1); }

  // "id:counter" of every card.
  static QString Counters() {
    const auto rows =
        Database::GetRecordset(QStringLiteral("SELECT GLI_GDZCId, GLI_UsedMonth FROM TBL_GLInfo ORDER BY GLI_GDZCId"));
    if (!rows) return QStringLiteral("<failed>");
    QStringList all;
    for (int r = 0; r < rows->RecordCount(); ++r) {
      all << rows->Value(r, 0).ToString() + QLatin1Char(':') + rows->Value(r, 1).ToString();
    }
    return all.join(QLatin1Char(' '));
  }

  // The open year's current period run and closed (its flag alone), with the report of it read
  // into `report`; after December the next year's file made and opened.
  void RunAndClose(int year, int period, std::optional<std::vector<ModDepreciationReport::Row>>& report) {
    prompter.Clear();
    ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored) << year << "-" << period;
    ModAccountWrap::AccountWrap().SetRangeTrue(period);
    report = ModDepreciationReport::Rows(year, period);
    if (period < 12) return;
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("折旧"), false)) << year;
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("折旧"), year + 1))) << year;
  }

  // Records what the runs of periods 1 to `period` of 2009 charged, as if each had run before its
  // month closed: the months the fixture opens closed have no vouchers.
  static void ChargedThrough(int period) {
    for (int p = 1; p <= period; ++p) {
      Exec(QStringLiteral("INSERT INTO TBL_GLICharge (GLC_GDZCId, GLC_Range, GLC_Month, GLC_Amount) SELECT "
                          "due.GLI_GDZCId, ?5, min(due.k, due.GLI_UseMonth), due.cents / 100.0 FROM ") +
               ModDepreciation::Sql::DueCards() + QStringLiteral(" AS due"),
           *ModDepreciation::Sql::Params(2009, p));
    }
  }

  // March 2009 (periods 1 and 2 closed, each charged by its run):
  //   A 550101, month 5 of 12: 100.00       C 410501, month 1 of 24: 41.67
  //   B 550101, month 3 of 3 (final): the remainder 32.23 = 100.01 - 2 * 32.24 - 3.30 (rate 3.3)
  //   D 550203, rate 100: charges 0        E entered 2009-03-02: not yet due
  void MarchCards() {
    Open(2);
    Store({QStringLiteral("A"), 1200, 0, 12, QDate(2008, 10, 15)});
    Store({QStringLiteral("B"), 100.01, 3.3, 3, QDate(2008, 12, 31)});
    Store({QStringLiteral("C"), 1000, 0, 24, QDate(2009, 2, 1), QStringLiteral("410501")});
    Store({QStringLiteral("D"), 500, 100, 10, QDate(2009, 1, 20), QStringLiteral("550203")});
    Store({QStringLiteral("E"), 800, 0, 8, QDate(2009, 3, 2)});
    ChargedThrough(2);
  }
};

// Every card of a table of costs, residual rates, lives and in-dates walked through every period
// of its life, run and closed month by month and carried from year to year: due exactly in months
// 1..life of its life, each month charging the monthly amount and the final one the remainder, the
// charges adding up to cost less residual to the cent; the report showing each period's charge,
// what was taken before it and the net value, which ends at the residual.
TEST_F(DepreciationTest, EveryCardChargesCostLessResidualOverItsLife) {
  SetState state;
  state.startDate = QStringLiteral("2005-01-01");
  OpenSet(QStringLiteral("折旧"), 2005, state);
  LogOn(QStringLiteral("主管"));
  const double costs[] = {1000.01, 12345.67, 99.99, 7777.77, 3.33};
  const double rates[] = {0, 5, 100};
  const int lives[] = {1, 3, 37, 120};
  const int monthsWith31[] = {1, 3, 5, 7, 8, 10, 12};
  std::map<QString, ClsGLInfo> cards;
  int n = 0;
  for (const int life : lives) {
    for (const double rate : rates) {
      for (const bool onThe31st : {false, true}) {
        const int month = onThe31st ? monthsWith31[n % 7] : 1 + n % 12;
        const CardSpec spec{QStringLiteral("K%1").arg(n, 2, 10, QLatin1Char('0')), costs[n % 5], rate, life,
                            QDate(2005, month, onThe31st ? 31 : 1)};
        Store(spec);
        cards.emplace(spec.id, MakeCard(spec));
        ++n;
      }
    }
  }

  std::map<QString, int> seen;        // periods each card was due in
  std::map<QString, qint64> charged;  // its charges so far, in cents
  for (int index = 2005 * 12 + 0; index <= 2016 * 12 + 1; ++index) {
    const int year = index / 12;
    const int period = index % 12 + 1;
    const auto due = ModDepreciation::DueCards(year, period);
    ASSERT_TRUE(due);
    std::optional<std::vector<ModDepreciationReport::Row>> report;
    RunAndClose(year, period, report);
    ASSERT_TRUE(report);
    ASSERT_EQ(due->size(), report->size()) << year << "-" << period;
    for (std::size_t i = 0; i < due->size(); ++i) {
      const ModDepreciation::DueCard& card = (*due)[i];
      const ModDepreciationReport::Row& row = (*report)[i];
      const ClsGLInfo& stored = cards.at(card.id);
      const QDate in = QDate::fromString(stored.GDZCInDate, Qt::ISODate);
      const int k = index - (in.year() * 12 + in.month() - 1);
      const std::string where = card.id.toStdString() + " " + std::to_string(year) + "-" + std::to_string(period);
      ASSERT_EQ(card.month, k) << where;
      ASSERT_GE(k, 1) << where;
      ASSERT_LE(k, stored.UseMonth) << where;
      // The monthly amount while that much is left above the residual, then what is left (a
      // small cost's rounded-up amount runs out before the life does), the final month the rest.
      const qint64 left = Cents(stored.RZYZ) - Cents(stored.YJJCZ) - charged[card.id];
      const qint64 expected = k < stored.UseMonth ? std::min(Cents(stored.MonthZJE), left) : left;
      EXPECT_EQ(Cents(card.amount), expected) << where;
      ASSERT_EQ(row.id, card.id) << where;
      EXPECT_EQ(Cents(row.charge), Cents(card.amount)) << where;
      EXPECT_EQ(Cents(row.takenBefore), charged[card.id]) << where;
      EXPECT_EQ(Cents(row.net), Cents(stored.RZYZ) - charged[card.id] - Cents(card.amount)) << where;
      charged[card.id] += Cents(card.amount);
      ++seen[card.id];
    }
  }
  for (const auto& [id, card] : cards) {
    EXPECT_EQ(seen[id], card.UseMonth) << id.toStdString();
    EXPECT_EQ(charged[id], Cents(card.RZYZ) - Cents(card.YJJCZ)) << id.toStdString();
  }
}

// The dates decide, every month before charged by its run: a card is first due in the month after
// its in-date, last due in its end date's month, and once disposed up to its disposal month (a
// month reopened after the disposal is charged as the months before it were, and reported so).
TEST_F(DepreciationTest, TheDatesDecideWhenACardIsDue) {
  Open();
  struct Case {
    const char* in;
    int life;
    const char* cut;  // disposal date, "" in use
    int period;       // of 2009
    int runMonth;     // k in the run; 0 not due
    bool inReport;
  };
  const Case cases[] = {
      {"2009-04-30", 12, "", 5, 1, true},
      {"2009-05-01", 12, "", 5, 0, false},
      {"2009-03-15", 12, "", 5, 2, true},
      {"2008-12-31", 12, "", 1, 1, true},
      {"2009-01-15", 3, "", 4, 3, true},
      {"2009-01-15", 3, "", 5, 0, false},
      {"2008-06-10", 36, "2009-05-10", 5, 11, true},
      {"2008-06-10", 36, "2009-05-31", 5, 11, true},
      {"2008-06-10", 36, "2009-04-20", 5, 0, false},
      {"2008-06-10", 36, "2009-06-03", 5, 11, true},
  };
  for (const Case& c : cases) {
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    Store({QStringLiteral("X"), 3600, 0, c.life, QDate::fromString(QString::fromLatin1(c.in), Qt::ISODate)});
    if (*c.cut) {
      Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_IsClean = 1, GLI_GDZCCutDate = ?"), {QString::fromLatin1(c.cut)});
    }
    ChargedThrough(c.period - 1);
    const auto due = ModDepreciation::DueCards(2009, c.period);
    const auto report = ModDepreciationReport::Rows(2009, c.period);
    ASSERT_TRUE(due && report);
    const std::string where = std::string(c.in) + " cut " + c.cut + " period " + std::to_string(c.period);
    EXPECT_EQ(due->empty() ? 0 : due->front().month, c.runMonth) << where;
    EXPECT_EQ(!report->empty(), c.inReport) << where;
  }
}

// A run that comes while another copy of the program closes March: it waits for the close, then
// finds March closed, stores nothing into it and says why.
TEST_F(DepreciationTest, ARunThatComesWhileTheMonthClosesStoresNothingIntoIt) {
  MarchCards();
  Database::CloseConnection();
  PausedChild closer("month close checked", 1500,
                     [] { return MonthClose::Close(3).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(closer.Reached());
  const RunResult result = ModDepreciation::Generate();
  EXPECT_EQ(closer.Finish(), 0);

  EXPECT_EQ(result.outcome, RunResult::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("由于账套【折旧】的2009年3期已被其它程序结账，所以无法生成计提折旧凭证。")});
  EXPECT_EQ(Vouchers(), QString());
  EXPECT_EQ(Counters(), QStringLiteral("A:0 B:0 C:0 D:0 E:0")) << "no month of life counted";
}

TEST_F(DepreciationTest, TheRunStoresOneBalancedVoucherAndTheMonthsOfLife) {
  MarchCards();
  const RunResult result = ModDepreciation::Generate();
  EXPECT_EQ(result.outcome, RunResult::Outcome::Stored);
  // Debit lines per expense account, then credit lines per accumulated-depreciation account, each
  // in code order; D's account keeps its line of 0.
  EXPECT_EQ(Vouchers(), QStringLiteral("1 1 4 2009-03-31 1 机制 计提折旧 主管 2009-03-31 "
                                       "| 固定资产计提折旧 410501 41.67/0.00 "
                                       "| 固定资产计提折旧 550101 132.23/0.00 "
                                       "| 固定资产计提折旧 550203 0.00/0.00 "
                                       "| 固定资产计提折旧 1502 0.00/173.90"));
  EXPECT_EQ(result.masterId, 1);
  EXPECT_EQ(result.no, 1);
  EXPECT_EQ(Counters(), QStringLiteral("A:5 B:3 C:1 D:2 E:0"));
  EXPECT_TRUE(ModCommon::IsDepreciationRun);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("2009年3期计提折旧成功。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
}

// Neither an earlier run in the period nor the counters it left (nor a program restart, which
// forgets the run flag) change what a run books.
TEST_F(DepreciationTest, RepeatedRunsBookTheSameVoucherAndCounters) {
  MarchCards();
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  const QString voucher = VoucherBody();
  const QString counters = Counters();

  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  EXPECT_EQ(VoucherBody(), voucher);
  EXPECT_EQ(Counters(), counters);

  // As after a restart: the flag is gone and every counter stands one short of the life, which
  // the old final-month rule (life - counter = 1) would have charged as the final month.
  ModCommon::IsDepreciationRun = false;
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_UsedMonth = GLI_UseMonth - 1"));
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  EXPECT_EQ(VoucherBody(), voucher);
  EXPECT_EQ(Counters(), QStringLiteral("A:5 B:3 C:1 D:2 E:7"));
}

// A failure at any write of a run (removing the earlier voucher, storing the new one, writing the
// counters) leaves the period's earlier voucher and the counters as they were, and says so.
TEST_F(DepreciationTest, AFailedRunLeavesThePeriodAsItWas) {
  const char* triggers[] = {
      "CREATE TRIGGER Refuse BEFORE DELETE ON TBL_BillMaster BEGIN SELECT RAISE(ABORT, 'refused'); END",
      "CREATE TRIGGER Refuse BEFORE INSERT ON TBL_BillDetail BEGIN SELECT RAISE(ABORT, 'refused'); END",
      "CREATE TRIGGER Refuse BEFORE UPDATE OF GLI_UsedMonth ON TBL_GLInfo BEGIN SELECT RAISE(ABORT, 'refused'); END",
  };
  MarchCards();
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_UsedMonth = 0"));
  const QString voucher = Vouchers();
  for (const char* trigger : triggers) {
    Exec(QString::fromLatin1(trigger));
    prompter.Clear();
    ModCommon::IsDepreciationRun = false;
    EXPECT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Failed) << trigger;
    EXPECT_EQ(Vouchers(), voucher) << trigger;
    EXPECT_EQ(Counters(), QStringLiteral("A:0 B:0 C:0 D:0 E:0")) << trigger;
    EXPECT_FALSE(ModCommon::IsDepreciationRun);
    ASSERT_EQ(prompter.Messages().size(), 1u) << trigger;
    EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("2009年3期计提折旧失败，请重试。"));
    EXPECT_EQ(prompter.Messages()[0].icon, 0) << "a plain box";
    Exec(QStringLiteral("DROP TRIGGER Refuse"));
  }
}

// The program stopped dead at any point of a run (a power cut) leaves the earlier voucher and the
// counters as they were; a run that gets through leaves the new voucher with every counter.
TEST_F(DepreciationTest, ARunKilledHalfWayLeavesThePeriodAsItWas) {
  MarchCards();
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_UsedMonth = 0"));
  const QString before = Vouchers() + QLatin1Char('\n') + Counters();
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("折旧"), 2009)); };
  const QStringList steps = KillAtEveryStep([] {},
                                            [&] {
                                              open();
                                              ModDepreciation::Generate();
                                            },
                                            [&](const QString& step) {
                                              open();
                                              EXPECT_EQ(Vouchers() + QLatin1Char('\n') + Counters(), before)
                                                  << step.toStdString();
                                              Database::CloseConnection();
                                            });
  // The voucher's own batch reports itself written, yet it lies inside the run's transaction.
  EXPECT_EQ(steps, (QStringList{QStringLiteral("batch.written"), QStringLiteral("depreciation voucher stored"),
                                QStringLiteral("depreciation counters written")}));
  open();
  EXPECT_EQ(Vouchers().section(QLatin1Char(' '), 0, 0), QStringLiteral("2"));
  EXPECT_EQ(Counters(), QStringLiteral("A:5 B:3 C:1 D:2 E:0"));
}

// The window lists the due cards and the run follows; whatever was written between the two, by
// this program, by another copy, or while the set was closed, the run charges the cards as the
// file holds them at the run, never as they were listed.
TEST_F(DepreciationTest, TheRunChargesTheCardsAsTheFileHoldsThemNotAsListed) {
  MarchCards();
  const QString path = ProgramFolder::WrapFilePath(QStringLiteral("折旧"), 2009);
  const auto elsewhere = [path](const QString& sql) {
    QString file = path;
    auto other = Database::GetTemplateConnect(file, 0);
    ASSERT_TRUE(other);
    ASSERT_EQ(Database::ExecuteTemplate(sql, *other), 1);
  };
  const QString raise = QStringLiteral("UPDATE TBL_GLInfo SET GLI_MonthZJE = GLI_MonthZJE + 10 WHERE GLI_GDZCId = 'A'");
  const struct {
    const char* by;
    std::function<void()> change;
  } cases[] = {
      {"this program", [&] { Exec(raise); }},
      {"another copy", [&] { elsewhere(raise); }},
      {"another copy while the set was closed",
       [&] {
         Database::CloseConnection();
         elsewhere(raise);
       }},
  };
  const QString chargeOfA =
      QStringLiteral("SELECT round(due.cents) FROM ") + ModDepreciation::Sql::DueCards() +
      QStringLiteral(" AS due WHERE due.GLI_GDZCId = 'A'");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    const auto listed = ModDepreciation::DueCards(2009, 3);
    ASSERT_TRUE(listed);
    const auto a = std::find_if(listed->begin(), listed->end(), [](const auto& card) { return card.id == QStringLiteral("A"); });
    ASSERT_NE(a, listed->end());
    c.change();
    const QString due = Value(chargeOfA, *ModDepreciation::Sql::Params(2009, 3));
    ASSERT_NE(due.toLongLong(), Cents(a->amount)) << "the change is one the run must see";
    prompter.Clear();
    ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
    EXPECT_EQ(Value(QStringLiteral("SELECT round(GLC_Amount * 100) FROM TBL_GLICharge WHERE GLC_GDZCId = 'A' AND "
                                   "GLC_Range = 3")).toLongLong(),
              due.toLongLong());
    EXPECT_EQ(ModDepreciation::DueCards(2009, 3)->size(), listed->size());
  }
}

TEST_F(DepreciationTest, AnAccountMissingFromTheChartStopsTheRunBeforeAnyWrite) {
  struct Case {
    QString expense;
    QString depreciation;
    QString message;
  };
  const Case cases[] = {
      {QStringLiteral("559999"), QStringLiteral("1502"), QStringLiteral("费用科目：[559999] 不存在！")},
      {QStringLiteral("550101"), QStringLiteral("150299"), QStringLiteral("折旧科目：[150299] 设置出错！")},
  };
  Open(2);
  for (const Case& c : cases) {
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    Store({QStringLiteral("A"), 1200, 0, 12, QDate(2008, 10, 15)});
    Store({QStringLiteral("Z"), 1200, 0, 12, QDate(2008, 10, 15), c.expense, c.depreciation});
    const auto lines = ModDepreciation::VoucherLines(2009, 3);
    ASSERT_TRUE(lines);
    EXPECT_EQ(ModDepreciation::MissingAccountMessage(*lines), std::optional<QString>(c.message));
    prompter.Clear();
    EXPECT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{c.message});
    EXPECT_EQ(Vouchers(), QString());
    EXPECT_EQ(Counters(), QStringLiteral("A:0 Z:0"));
  }
}

// A line on an account with sub-accounts would leave the leaves' trial balance apart: the run
// names the card and its account and writes nothing.
TEST_F(DepreciationTest, AParentAccountOfADueCardStopsTheRunBeforeAnyWrite) {
  struct Case {
    QString expense;
    QString depreciation;
    QString message;
  };
  const Case cases[] = {
      {QStringLiteral("5501"), QStringLiteral("150201"),
       QStringLiteral("固定资产[Z 设备Z]的费用科目：[5501] 不是最子级科目，不能生成计提折旧凭证。")},
      {QStringLiteral("550101"), QStringLiteral("1502"),
       QStringLiteral("固定资产[Z 设备Z]的折旧科目：[1502] 不是最子级科目，不能生成计提折旧凭证。")},
  };
  Open(2);
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, ACC_JD) "
                      "VALUES ('150201', '房屋折旧', 2, 1, 2)"));
  for (const Case& c : cases) {
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    Store({QStringLiteral("A"), 1200, 0, 12, QDate(2008, 10, 15), QStringLiteral("550101"), QStringLiteral("150201")});
    Store({QStringLiteral("Z"), 1200, 0, 12, QDate(2008, 10, 15), c.expense, c.depreciation});
    EXPECT_EQ(ModDepreciation::ParentAccountMessage(2009, 3), c.message);
    prompter.Clear();
    EXPECT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{c.message});
    EXPECT_EQ(Vouchers(), QString());
    EXPECT_EQ(Counters(), QStringLiteral("A:0 Z:0"));
  }
  // Every card on leaves: the run goes on.
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_ZJFYAccCode = '550101', GLI_LJZJAccCode = '150201'"));
  EXPECT_EQ(ModDepreciation::ParentAccountMessage(2009, 3), QString());
  EXPECT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
}

TEST_F(DepreciationTest, TheVoucherTypeFollowsTheSetsScheme) {
  MarchCards();
  for (const auto& [scheme, type] : {std::pair{0, QStringLiteral("4")}, std::pair{1, QStringLiteral("3")}}) {
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = ?"), {scheme});
    ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_BillType) FROM TBL_BillMaster")), type);
  }
}

TEST_F(DepreciationTest, NothingIsWrittenOnceTheYearIsClosed) {
  Open(12);
  Store({QStringLiteral("A"), 1200, 0, 60, QDate(2008, 10, 15)});
  EXPECT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("12期已结账不能生成计提折旧凭证")});
  EXPECT_EQ(Vouchers(), QString());
  EXPECT_EQ(Counters(), QStringLiteral("A:0"));
}

// The report of a closed period shows what the run of that period booked.
TEST_F(DepreciationTest, TheReportOfAClosedPeriodAgreesWithItsRun) {
  MarchCards();
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  ModAccountWrap::AccountWrap().SetRangeTrue(3);
  const auto rows = ModDepreciationReport::Rows(2009, 3);
  ASSERT_TRUE(rows);
  QStringList shown;
  qint64 total = 0;
  for (const ModDepreciationReport::Row& row : *rows) {
    shown << row.id + QLatin1Char(' ') + QString::number(row.charge, 'f', 2) + QLatin1Char(' ') +
                 QString::number(row.takenBefore, 'f', 2) + QLatin1Char(' ') + QString::number(row.net, 'f', 2) +
                 QLatin1Char(' ') + row.rate;
    total += Cents(row.charge);
  }
  // B ends at its residual 3.30; C, in its first month, has nothing taken before.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("A 100.00 400.00 700.00 0%"), QStringLiteral("B 32.23 64.48 3.30 3.3%"),
                                QStringLiteral("C 41.67 0.00 958.33 0%"), QStringLiteral("D 0.00 0.00 500.00 100%")}));
  EXPECT_EQ(total, Cents(Value(QStringLiteral("SELECT total(DTL_CreditAmount) FROM TBL_BillDetail")).toDouble()));
}

// A reversed depreciation voucher (made before the program refused to reverse one) stays the
// books' record while its reversal stands: a new run of the period is refused before it writes
// anything (else the month would hold the reversal of a voucher that is gone beside the new one),
// and runs again once the reversal is deleted.
TEST_F(DepreciationTest, ARunLeavesAReversedVoucherAloneUntilItsReversalIsDeleted) {
  MarchCards();
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管', VCH_PostDate = '2009-03-31'"));
  const std::optional<ClsBillMaster> run = ModBill::GetBill(1);
  ASSERT_TRUE(run);
  const qint32 reversalId = 2;
  ASSERT_TRUE(Database::ExecuteBatch(ModBill::ReversalStatements(ModBill::BuildReversal(
      *run, reversalId, ModBill::GetNewBillNo(run->BillType, run->EnterDate), run->EnterDate,
      QStringLiteral("主管"), QStringLiteral("记账")))));
  // Card A corrected, as the user would before running again.
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_MonthZJE = 90 WHERE GLI_GDZCId = 'A'"));
  // Every voucher "id:no:status:reversed id:debits", then the counters.
  const auto books = []() -> QString {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT m.VCH_MasterId || ':' || m.VCH_No || ':' || "
                                "m.VCH_Status || ':' || ifnull(m.VCH_RelatedID, '-') || ':' || (SELECT "
                                "printf('%.2f', total(DTL_DebitAmount)) FROM TBL_BillDetail WHERE DTL_MasterId = "
                                "m.VCH_MasterId) AS t FROM TBL_BillMaster m ORDER BY m.VCH_MasterId)")) +
           QLatin1Char(' ') + Counters();
  };
  const QString before = books();
  ASSERT_EQ(before, QStringLiteral("1:1:2:-:173.90 2:2:0:1:-173.90 A:5 B:3 C:1 D:2 E:0"));

  prompter.Clear();
  ModCommon::IsDepreciationRun = false;
  EXPECT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证[记账-001]已被冲销，请先删除冲销凭证。")});
  EXPECT_EQ(books(), before);
  EXPECT_FALSE(ModCommon::IsDepreciationRun);

  prompter.Answer(Msg::OK);
  ASSERT_EQ(BillActions::DeleteBill(reversalId), BillActions::Outcome::Done);
  prompter.Clear();
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  // A at 90.00 a month comes to 450.00 after its month 5; it stood at its two months before the
  // start, now 180.00, and January and February's runs charged 200.00: 70.00.
  EXPECT_EQ(books(), QStringLiteral("2:1:1:-:143.90 A:5 B:3 C:1 D:2 E:0"));
}

// The opening card whose accumulated depreciation was typed from the old books (the set starts
// 2009-01-01; in-date 2008-01-20, cost 24,000.00, 5 %, 120 months; typed 2,500.00 where 11 months
// at 190.00 make 2,090.00). Its card as the card window saves it: 186.24 a month over the 109
// months left, the offset 2,500 - 11 x 186.24 = 451.36, the last month 186.08. By hand, month by
// month from January 2009 (month 12) to January 2018 (month 120), each run and closed and every
// year carried into the next: each month charges 186.24, the last 186.08; the ledger's 1502 (2,500.00 opened, plus the charges) after month k is
// 2,500 + (k - 11) x 186.24, and the report's net value is cost less that: 21,313.76 after
// January 2009, 19,265.12 after December 2009 (month 23), 1,386.08 after December 2017 (month
// 119) and the residual 1,200.00 after January 2018.
TEST_F(DepreciationTest, ATypedOpeningFigureIsWhereTheRunsAndTheReportStart) {
  Open();
  ClsGLInfo card = MakeCard({QStringLiteral("T"), 24000, 5, 120, QDate(2008, 1, 20)});
  card.MonthZJE = 186.24;
  card.LastMonthZJE = 186.08;
  card.LJZJOffset = 451.36;
  card.LJZJ = card.LJZJAmountQC = card.LJZJAmountNC = 2500;
  card.JZ = 21500;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  qint64 ledger = 250000;  // 1502's opening, the card's 期初累计折旧
  struct Seen {
    int year, period;
    qint64 charge, taken, net;
  };
  std::vector<Seen> seen;
  for (int index = 2009 * 12; index <= 2018 * 12 + 1; ++index) {
    const int year = index / 12;
    const int period = index % 12 + 1;
    const auto due = ModDepreciation::DueCards(year, period);
    std::optional<std::vector<ModDepreciationReport::Row>> report;
    RunAndClose(year, period, report);
    ASSERT_TRUE(due && report);
    if (due->empty()) {
      EXPECT_TRUE(report->empty());
      continue;
    }
    ASSERT_EQ(due->size(), 1u);
    ASSERT_EQ(report->size(), 1u);
    const ModDepreciationReport::Row& row = report->front();
    EXPECT_EQ(Cents(row.takenBefore), ledger) << year << "-" << period;
    ledger += Cents(due->front().amount);
    EXPECT_EQ(Cents(row.charge), Cents(due->front().amount)) << year << "-" << period;
    EXPECT_EQ(Cents(row.net), 2400000 - ledger) << year << "-" << period;
    seen.push_back({year, period, Cents(row.charge), Cents(row.takenBefore), Cents(row.net)});
  }
  ASSERT_EQ(seen.size(), 109u);
  const auto at = [&seen](int year, int period) {
    for (const Seen& s : seen) {
      if (s.year == year && s.period == period) return s;
    }
    return Seen{};
  };
  EXPECT_EQ(at(2009, 1).charge, 18624);
  EXPECT_EQ(at(2009, 1).taken, 250000);
  EXPECT_EQ(at(2009, 1).net, 2131376);
  EXPECT_EQ(at(2009, 12).net, 1926512);
  EXPECT_EQ(at(2017, 12).charge, 18624);
  EXPECT_EQ(at(2017, 12).net, 138608);
  EXPECT_EQ(at(2018, 1).charge, 18608);
  EXPECT_EQ(at(2018, 1).net, 120000);
  EXPECT_EQ(ledger, 2280000);
}

// The small asset (cost 50.00, 5 %, 120 months, in-date 1999-06-10): 0.40 a month, residual
// 2.50. By hand: April 2009 is month 118 (0.40, 47.20 taken after it), May month 119 takes the
// 0.30 left above the residual, June month 120 nothing; July it is not due. The runs' vouchers
// credit 1502 0.40, 0.30 and 0.00, never a negative amount, and the report ends at the residual.
TEST_F(DepreciationTest, TheSmallAssetEndsAtItsResidualWithoutANegativeMonth) {
  Open(3);
  Store({QStringLiteral("S"), 50, 5, 120, QDate(1999, 6, 10)});
  ChargedThrough(3);
  const struct {
    int period;
    const char* credit;
    const char* report;  // charge, taken before, net
  } months[] = {{4, "0.40", "0.40 46.80 2.80"}, {5, "0.30", "0.30 47.20 2.50"}, {6, "0.00", "0.00 47.50 2.50"}};
  for (const auto& m : months) {
    ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored) << m.period;
    EXPECT_EQ(Value(QStringLiteral("SELECT printf('%.2f', DTL_CreditAmount) FROM TBL_BillDetail JOIN TBL_BillMaster ON "
                                   "VCH_MasterId = DTL_MasterId WHERE DTL_AccountCode = '1502' AND VCH_EnterDate "
                                   "LIKE ?"),
                    {QStringLiteral("2009-%1-%").arg(m.period, 2, 10, QLatin1Char('0'))}),
              QString::fromLatin1(m.credit))
        << m.period;
    ModAccountWrap::AccountWrap().SetRangeTrue(m.period);
    const auto rows = ModDepreciationReport::Rows(2009, m.period);
    ASSERT_TRUE(rows && rows->size() == 1u) << m.period;
    const ModDepreciationReport::Row& row = rows->front();
    EXPECT_EQ(QString::number(row.charge, 'f', 2) + QLatin1Char(' ') + QString::number(row.takenBefore, 'f', 2) +
                  QLatin1Char(' ') + QString::number(row.net, 'f', 2),
              QString::fromLatin1(m.report))
        << m.period;
  }
  const auto july = ModDepreciation::DueCards(2009, 7);
  ASSERT_TRUE(july);
  EXPECT_TRUE(july->empty());
}

// The press of 1998-12-15 (cost 10,000.00, 5 %, residual 500.00, 120 months) as the card window
// stores it before the start (2009-01-01) with the old books' 9,000.00 typed: its 120 months ran
// out in December 2008, so the figure stands (nothing a month, no last month, the offset 9,000.00).
// Beside it a lathe of 2008-06-15 (1,200.00, no residual, 12 months, 100.00 a month, 6 months =
// 600.00 by the start). By hand: the runs of 2009 charge the lathe 100.00 in each of January to
// June (its months 7 to 12) and the press nothing, 600.00 in all; the press stands at 9,000.00 at
// the start of 2009 and of 2010, and the next year opens 1502 at 9,000.00 + 1,200.00 = 10,200.00.
TEST_F(DepreciationTest, AFigureTypedPastTheLifeStandsThroughTheYearsRunsAndIntoTheNext) {
  Open();
  ClsGLInfo press = MakeCard({QStringLiteral("P"), 10000, 5, 120, QDate(1998, 12, 15)});
  press.UsedMonth = 120;
  press.LJZJ = press.LJZJAmountNC = press.LJZJAmountQC = press.LJZJOffset = 9000;
  press.JZ = 1000;
  press.MonthZJE = press.LastMonthZJE = 0;
  press.LJZJTyped = ClsGLInfo::Typed::Standing;
  ASSERT_TRUE(press.Save(ClsGLInfo::SaveMode::AddNew));
  ClsGLInfo lathe = MakeCard({QStringLiteral("L"), 1200, 0, 12, QDate(2008, 6, 15)});
  lathe.UsedMonth = 6;
  lathe.LJZJ = lathe.LJZJAmountNC = lathe.LJZJAmountQC = 600;
  lathe.JZ = 600;
  ASSERT_TRUE(lathe.Save(ClsGLInfo::SaveMode::AddNew));
  const auto pressAtYearStart = [] {
    const auto cards = ModGLInfo::CardsAtYearStart();
    if (!cards) return -1.0;
    for (const ModGLInfo::CardPtr& card : *cards) {
      if (card->GDZCId == QLatin1String("P")) return card->LJZJAmountQC;
    }
    return -1.0;
  };

  for (int period = 1; period <= 12; ++period) {
    ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored) << period;
    const auto due = ModDepreciation::DueCards(2009, period);
    ASSERT_TRUE(due) << period;
    for (const ModDepreciation::DueCard& card : *due) EXPECT_EQ(card.id, QStringLiteral("L")) << period;
    ModAccountWrap::AccountWrap().SetRangeTrue(period);
    EXPECT_EQ(pressAtYearStart(), 9000) << period;
  }
  EXPECT_EQ(Value(QStringLiteral("SELECT printf('%.2f', total(DTL_CreditAmount)) FROM TBL_BillDetail WHERE "
                                 "DTL_AccountCode = '1502'")),
            QStringLiteral("600.00"));

  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("折旧"), false));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("折旧"), 2010)));
  EXPECT_EQ(pressAtYearStart(), 9000);
  const auto cards = ModGLInfo::CardsAtYearStart();
  ASSERT_TRUE(cards);
  EXPECT_EQ(ModGLInfo::SumsOf(*cards, QString(), QStringLiteral("1502")).LJZJAmountQC, 10200);
  for (int period = 1; period <= 12; ++period) {
    const auto due = ModDepreciation::DueCards(2010, period);
    ASSERT_TRUE(due) << period;
    EXPECT_TRUE(due->empty()) << period;
  }
}

// December closed without its run and the next year made; then December reopened, run and closed
// again, and the year carried into the next one on file: the cards there start the year where the
// corrected December's run brought them, 100.00 further for a lathe of 100.00 a month.
TEST_F(DepreciationTest, ACorrectedDecemberRunIsCarriedIntoTheNextYearsCards) {
  Open(11);
  Store({QStringLiteral("L"), 1200, 0, 12, QDate(2008, 12, 15)});
  ChargedThrough(11);
  ModAccountWrap::AccountWrap().SetRangeTrue(12);
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("折旧"), false));
  const auto startOfNext = [] {
    Database::CloseConnection();
    EXPECT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("折旧"), 2010)));
    const auto cards = ModGLInfo::CardsAtYearStart();
    const double start = cards && cards->size() == 1 ? cards->front()->LJZJAmountQC : -1;
    Database::CloseConnection();
    EXPECT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("折旧"), 2009)));
    return start;
  };
  const double before = startOfNext();
  EXPECT_EQ(before, 1100);

  ModAccountWrap::AccountWrap().SetRangeFalse(12);
  ASSERT_EQ(ModDepreciation::Generate().outcome, RunResult::Outcome::Stored);
  ModAccountWrap::AccountWrap().SetRangeTrue(12);
  const NextYearCarry::Outcome carried = NextYearCarry::Carry();
  ASSERT_TRUE(carried.done) << carried.refused.toStdString();
  EXPECT_TRUE(carried.told.contains(QStringLiteral("固定资产卡片的年初累计折旧已按2009年度的计提结转。")))
      << carried.told.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(startOfNext(), 1200);

  // The card's cost corrected in the year before: the next year's card is not changed, and the user
  // is told which card to look at.
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_RZYZ = 1300 WHERE GLI_GDZCId = 'L'"));
  const NextYearCarry::Outcome again = NextYearCarry::Carry();
  ASSERT_TRUE(again.done) << again.refused.toStdString();
  EXPECT_TRUE(again.told.contains(QStringLiteral("固定资产卡片L在2009年度与2010年度的原值、折旧或日期不同，2010年度的卡片没有随之改变，请核对。")))
      << again.told.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DepreciationTest, TheReportOffersThePeriodsFromTheStartMonthToTheLastClosed) {
  Open(0, QStringLiteral("2009-04-01"));
  Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  auto periods = ModDepreciationReport::ClosedPeriods();
  ASSERT_TRUE(periods);
  EXPECT_TRUE(periods->empty());
  for (const int range : {3, 6, 5}) {
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', ?)"), {range});
  }
  periods = ModDepreciationReport::ClosedPeriods();
  ASSERT_TRUE(periods);
  EXPECT_EQ(*periods, (std::vector<int>{4, 5, 6}));
  // The next year's file of the same books: its months from January (from April they lost three).
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2008-04-01'"));
  periods = ModDepreciationReport::ClosedPeriods();
  ASSERT_TRUE(periods);
  EXPECT_EQ(*periods, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
