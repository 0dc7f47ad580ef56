// A year corrected after its next year was made, carried again into that next year as an
// accountant does it: December reopened, a voucher added, December closed again, then the new
// year's button and 是. The next year keeps its vouchers, rate and closes; its openings and the
// closings of its closed months follow the corrected year, checked against sums of the openings
// and the vouchers alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include "accountsets/NewYear.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/NextYearCarry.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "data/Recordset.h"
#include "data/WorkNames.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "platform/Prompter.h"
#include "support/ForeignReceivableYears.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

namespace {

using TwoYears = ForeignReceivableYears;

QString YearFile(int year) { return ProgramFolder::WrapFilePath(TwoYears::kSet, year); }

// Rows of a query on a year file, each row's values joined by spaces, numbers to the cent.
QStringList Rows(const QString& file, const QString& sql) {
  DbConnection db;
  EXPECT_TRUE(db.Open(file)) << file.toStdString();
  const auto rows = db.Query(sql);
  EXPECT_TRUE(rows.has_value()) << db.LastError().toStdString() << " " << sql.toStdString();
  QStringList text;
  for (int r = 0; rows && r < rows->RecordCount(); ++r) {
    QStringList values;
    for (int c = 0; c < rows->FieldCount(); ++c) {
      const DbValue v = rows->Value(r, c);
      values << (v.kind() == DbValue::Kind::Real ? QString::number(Amount::Round(v.ToDouble()), 'f', 2) : v.ToString());
    }
    text << values.join(QLatin1Char(' '));
  }
  return text;
}

// Each account's balance, debit less credit, at the end of month `range` of the next year, worked
// out apart from the program: the year before's closing (its last month's rows) and every line of
// the next year's vouchers dated up to that month on the account or below it.
QStringList ByHand(int year, int range, const QString& measure) {
  const QString debit = measure == QLatin1String("amount") ? QStringLiteral("DTL_DebitAmount") : QStringLiteral("DTL_CurrencyDebit");
  const QString credit = measure == QLatin1String("amount") ? QStringLiteral("DTL_CreditAmount") : QStringLiteral("DTL_CurrencyCredit");
  const QString restDebit = measure == QLatin1String("amount") ? QStringLiteral("RST_DebitAmountQM") : QStringLiteral("RST_CurrencyDebitQM");
  const QString restCredit = measure == QLatin1String("amount") ? QStringLiteral("RST_CreditAmountQM") : QStringLiteral("RST_CurrencyCreditQM");
  const QStringList before = Rows(YearFile(year), QStringLiteral("SELECT RST_AccId, %1 - %2 FROM TBL_Rest WHERE RST_Range = "
                                                                 "(SELECT max(RST_Range) FROM TBL_Rest)")
                                                      .arg(restDebit, restCredit));
  QMap<QString, double> balance;
  for (const QString& row : before) balance[row.section(QLatin1Char(' '), 0, 0)] = row.section(QLatin1Char(' '), 1).toDouble();
  const QStringList lines = Rows(YearFile(year + 1),
                                 QStringLiteral("SELECT d.DTL_AccountCode, %1 - %2 FROM TBL_BillDetail d JOIN TBL_BillMaster m "
                                                "ON m.VCH_MasterId = d.DTL_MasterId WHERE CAST(substr(m.VCH_EnterDate, 6, 2) "
                                                "AS INTEGER) <= %3")
                                     .arg(debit, credit)
                                     .arg(range));
  QStringList text;
  for (auto it = balance.begin(); it != balance.end(); ++it) {
    double sum = it.value();
    for (const QString& line : lines) {
      if (line.section(QLatin1Char(' '), 0, 0).startsWith(it.key())) sum += line.section(QLatin1Char(' '), 1).toDouble();
    }
    text << it.key() + QLatin1Char(' ') + QString::number(Amount::Round(sum), 'f', 2);
  }
  return text;
}

// The same as the next year's file holds it.
QStringList Stored(int year, int range, const QString& measure) {
  const QString restDebit = measure == QLatin1String("amount") ? QStringLiteral("RST_DebitAmountQM") : QStringLiteral("RST_CurrencyDebitQM");
  const QString restCredit = measure == QLatin1String("amount") ? QStringLiteral("RST_CreditAmountQM") : QStringLiteral("RST_CurrencyCreditQM");
  return Rows(YearFile(year + 1), QStringLiteral("SELECT RST_AccId, %1 - %2 FROM TBL_Rest WHERE RST_Range = %3 "
                                                 "AND RST_AccId IN (SELECT RST_AccId FROM TBL_Rest WHERE RST_Range = 0) "
                                                 "ORDER BY RST_AccId")
                                      .arg(restDebit, restCredit)
                                      .arg(range));
}

// Each party's base balance on 1131 at the end of month `range` of the next year, by hand.
QStringList PartiesByHand(int year, int range) {
  QMap<QString, double> balance;
  for (const QString& row : Rows(YearFile(year), QStringLiteral("SELECT CSR_HSId, CSR_DebitAmountQM - CSR_CreditAmountQM "
                                                                "FROM TBL_FZHSRest WHERE CSR_AccCode = '1131' AND CSR_Range = "
                                                                "(SELECT max(CSR_Range) FROM TBL_FZHSRest)"))) {
    balance[row.section(QLatin1Char(' '), 0, 0)] = row.section(QLatin1Char(' '), 1).toDouble();
  }
  for (const QString& line : Rows(YearFile(year + 1),
                                  QStringLiteral("SELECT d.DTL_CustomerID, d.DTL_DebitAmount - d.DTL_CreditAmount FROM "
                                                 "TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId "
                                                 "WHERE d.DTL_AccountCode = '1131' AND CAST(substr(m.VCH_EnterDate, 6, 2) "
                                                 "AS INTEGER) <= %1 AND ifnull(d.DTL_CustomerID, '') <> ''")
                                      .arg(range))) {
    balance[line.section(QLatin1Char(' '), 0, 0)] += line.section(QLatin1Char(' '), 1).toDouble();
  }
  QStringList text;
  for (auto it = balance.begin(); it != balance.end(); ++it) {
    text << it.key() + QLatin1Char(' ') + QString::number(Amount::Round(it.value()), 'f', 2);
  }
  return text;
}

QStringList PartiesStored(int year, int range) {
  return Rows(YearFile(year + 1), QStringLiteral("SELECT CSR_HSId, CSR_DebitAmountQM - CSR_CreditAmountQM FROM TBL_FZHSRest "
                                                 "WHERE CSR_AccCode = '1131' AND CSR_HSType = 1 AND CSR_Range = %1 "
                                                 "ORDER BY CSR_HSId")
                                      .arg(range));
}

// What of the next year no carry may touch: its vouchers and their lines, its rates and its closes.
QStringList NextYearsWork(int year) {
  const QString file = YearFile(year);
  return Rows(file, QStringLiteral("SELECT VCH_MasterId, VCH_No, VCH_EnterDate, VCH_Status, VCH_Checked FROM TBL_BillMaster "
                                   "ORDER BY 1")) +
         Rows(file, QStringLiteral("SELECT DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount FROM "
                                   "TBL_BillDetail ORDER BY 1, 2, 3, 4")) +
         Rows(file, QStringLiteral("SELECT Rat_Code, RAT_Date, RAT_Rate FROM TBL_Rate ORDER BY 1, 2")) +
         Rows(file, QStringLiteral("SELECT Range, Flag FROM TBL_Range ORDER BY 1"));
}

// Everything the carry writes, to tell the old state of the next year from the new.
QStringList Carried(int year) {
  const QString file = YearFile(year);
  return Rows(file, QStringLiteral("SELECT RST_AccId, RST_Range, RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountQM, "
                                   "RST_CreditAmountQM, RST_CurrencyDebitQM, RST_CurrencyCreditQM FROM TBL_Rest ORDER BY 1, 2")) +
         Rows(file, QStringLiteral("SELECT CSR_AccCode, CSR_HSId, CSR_Range, CSR_DebitAmountQM, CSR_CreditAmountQM FROM "
                                   "TBL_FZHSRest ORDER BY 1, 2, 3")) +
         Rows(file, QStringLiteral("SELECT CSC_HSId, CSC_CurrencyDebit, CSC_CurrencyCredit FROM TBL_FZHSCurrency ORDER BY 1"));
}

std::string AsText(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

class NextYearCarryTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ClsUser user;
    user.UserName = QStringLiteral("主管");
    user.UserAuth = ClsUser::Supervisor;
    ModCommon::SetCurrentUser(user);
    years.MakeFirstYear(MakeSetFile(TwoYears::kSet, 2025), {{"C01", 500, 3550}, {"C02", 1500, 10650}});
    years.November(prompter);
    years.December(prompter);
    years.MakeSecondYear();
    years.January(prompter);
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    TempProgramFolder::TearDown();
  }

  // December of 2025 reopened, a sale added (to 丙公司 unless named), revalued and closed again.
  void CorrectDecember(const char* party = "C03", double usd = 40, double base = 286) {
    ASSERT_TRUE(OpenAsCurrentSet(TwoYears::kSet, 2025));
    ASSERT_EQ(MonthClose::Reopen(12).Status, MonthClose::Outcome::Done);
    years.NumberOnFromStored();
    years.Move(QDate(2025, 12, 28), party, usd, base);
    years.Revalue(prompter, 12, 7.15);
  }

  // The new year's confirm answered 是 at the question; what was asked and told.
  ModNewYear::Outcome CarryByTheWindow() {
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    return ModNewYear::Confirm(TwoYears::kSet);
  }

  TwoYears years;
};

TEST_F(NextYearCarryTest, TheCorrectedYearIsCarriedAndTheNextYearKeepsItsWork) {
  Database::CloseConnection();
  const QStringList work = NextYearsWork(2026);
  CorrectDecember();
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Carried);
  const QStringList said = prompter.Texts();
  ASSERT_EQ(said.size(), 2) << AsText(said);
  EXPECT_EQ(said[0].toStdString(),
            "2026年度账套已经存在，其中有凭证3张，已结账到2026年1月。\n"
            "是：只把2025年度现在的期末余额重新结转为2026年度的期初余额，2026年度的凭证、汇率、结账和其它内容都保留，"
            "已结账月份的余额按新的期初余额重新计算。\n"
            "否：重新生成2026年度账套，覆盖现有的2026年度账套，它的凭证和结账都不再保留（覆盖前先备份）。\n"
            "取消：不做任何改动。");
  EXPECT_TRUE(said[1].startsWith(QStringLiteral("已把2025年度现在的期末余额结转为2026年度的期初余额；"))) << said[1].toStdString();
  EXPECT_TRUE(said[1].contains(QStringLiteral("期初余额改变的科目：1001、1131"))) << said[1].toStdString();
  EXPECT_TRUE(said[1].contains(QStringLiteral("2026年度已结账的1月的余额已按新的期初余额重新计算。"))) << said[1].toStdString();
  // January's adjustment was made on 1131's dollars as they opened before.
  EXPECT_TRUE(said[1].contains(QStringLiteral("期末调汇（1月）"))) << said[1].toStdString();
  Database::CloseConnection();

  EXPECT_EQ(AsText(NextYearsWork(2026)), AsText(work));
  for (const char* measure : {"amount", "currency"}) {
    SCOPED_TRACE(measure);
    EXPECT_EQ(AsText(Stored(2025, 0, QString::fromLatin1(measure))), AsText(ByHand(2025, 0, QString::fromLatin1(measure))));
    EXPECT_EQ(AsText(Stored(2025, 1, QString::fromLatin1(measure))), AsText(ByHand(2025, 1, QString::fromLatin1(measure))));
  }
  EXPECT_EQ(AsText(PartiesStored(2025, 0)), AsText(PartiesByHand(2025, 0)));
  EXPECT_EQ(AsText(PartiesStored(2025, 1)), AsText(PartiesByHand(2025, 1)));
  // 丙公司's forty dollars of the correction open the year beside the rest.
  EXPECT_EQ(AsText(Rows(YearFile(2026), QStringLiteral("SELECT CSC_HSId, CSC_CurrencyDebit - CSC_CurrencyCredit FROM "
                                                      "TBL_FZHSCurrency ORDER BY 1"))),
            "C01 600.00\nC02 1200.00\nC03 340.00");
}

// Three years on file: the corrected first year is carried into the second, which says the third
// is next; carried from the second, the third follows it in turn.
TEST_F(NextYearCarryTest, AChainOfYearsIsCarriedYearByYear) {
  for (int range = 2; range <= 12; ++range) ASSERT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done) << range;
  QString why;
  ASSERT_TRUE(ModNewYear::CreateNew(TwoYears::kSet, false, &why)) << why.toStdString();
  Database::CloseConnection();
  const QStringList third = Carried(2027);
  CorrectDecember();
  const NextYearCarry::Outcome first = NextYearCarry::Carry();
  ASSERT_TRUE(first.done) << first.refused.toStdString();
  EXPECT_EQ(first.told.last().toStdString(),
            "2027年度账套已经存在，它的期初余额仍是从结转前的2026年度结转的。请打开2026年度，在12期结账后使用结账时的"
            "“生成新年度账套”功能，选择“是”，把2026年度结转到2027年度。");
  Database::CloseConnection();
  EXPECT_EQ(AsText(Carried(2027)), AsText(third));

  ASSERT_TRUE(OpenAsCurrentSet(TwoYears::kSet, 2026));
  const NextYearCarry::Outcome second = NextYearCarry::Carry();
  ASSERT_TRUE(second.done) << second.refused.toStdString();
  Database::CloseConnection();
  for (const char* measure : {"amount", "currency"}) {
    SCOPED_TRACE(measure);
    EXPECT_EQ(AsText(Stored(2026, 0, QString::fromLatin1(measure))), AsText(ByHand(2026, 0, QString::fromLatin1(measure))));
    // The second year's December, worked out from the corrected first year by hand, is the third's opening.
    EXPECT_EQ(AsText(Stored(2025, 12, QString::fromLatin1(measure))), AsText(ByHand(2025, 12, QString::fromLatin1(measure))));
  }
  EXPECT_EQ(AsText(PartiesStored(2026, 0)), AsText(PartiesByHand(2025, 12)));
}

// A refusal changes nothing in the next year and says why.
TEST_F(NextYearCarryTest, AYearWithAMonthOpenOrAnAccountTheNextYearLacksIsNotCarried) {
  Database::CloseConnection();
  const QStringList carried = Carried(2026);
  ASSERT_TRUE(OpenAsCurrentSet(TwoYears::kSet, 2025));
  ASSERT_EQ(MonthClose::Reopen(12).Status, MonthClose::Outcome::Done);
  const NextYearCarry::Outcome open = NextYearCarry::Carry();
  EXPECT_FALSE(open.done);
  EXPECT_TRUE(open.refused.contains(QStringLiteral("2025年12期"))) << open.refused.toStdString();

  // 1099 petty cash, given a balance in the corrected December, was never opened in 2026.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD) "
                                                "VALUES ('1099', '备用金', 1)")),
            1);
  years.receivable = QStringLiteral("1099");
  years.NumberOnFromStored();
  years.Move(QDate(2025, 12, 28), "C03", 10, 72);
  years.Revalue(prompter, 12, 7.15);
  const NextYearCarry::Outcome missing = NextYearCarry::Carry();
  EXPECT_FALSE(missing.done);
  EXPECT_EQ(missing.refused.toStdString(),
            "结转失败，没有改动2026年度账套。\n2025年度的科目1099在2026年度账套中没有，它的期末余额无法结转过去。"
            "请先在2026年度增设这个科目，再结转。");
  Database::CloseConnection();
  EXPECT_EQ(AsText(Carried(2026)), AsText(carried));
}

// Killed anywhere in the carry, the next year is as it was or wholly carried, never between.
TEST_F(NextYearCarryTest, AKilledCarryLeavesTheNextYearOldOrNew) {
  CorrectDecember();
  Database::CloseConnection();
  const QStringList before = Carried(2026);
  QStringList after;
  // Each kill, and each kill of the start that settles it, leaves the next year as it was.
  const QStringList steps = KillTheWorkAndItsSettling(
      [] {},
      [] {
        if (!OpenAsCurrentSet(TwoYears::kSet, 2025)) return;
        NextYearCarry::Carry();
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        EXPECT_EQ(AsText(Carried(2026)), AsText(before)) << what.toStdString();
        for (const QString& file : QDir(ProgramFolder::WrapFolder(TwoYears::kSet)).entryList(QDir::Files)) {
          EXPECT_FALSE(WorkNames::IsUnfinished(file)) << what.toStdString() << " " << file.toStdString();
        }
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("nextyearcarry.written"))) << AsText(steps);
  after = Carried(2026);
  EXPECT_NE(AsText(after), AsText(before));

  // Corrected once more, and killed inside each month the carry works out again.
  CorrectDecember("C01", 10, 71.5);
  Database::CloseConnection();
  for (const char* step : {"nextyearcarry.openings", "nextyearcarry.month", "nextyearcarry.written"}) {
    const KillOutcome outcome = RunKilledAtStep(step, [] {
      if (!OpenAsCurrentSet(TwoYears::kSet, 2025)) return;
      NextYearCarry::Carry();
    });
    EXPECT_TRUE(outcome.killed) << step;
    EXPECT_EQ(AsText(Carried(2026)), AsText(after)) << step;
  }
}

}  // namespace
