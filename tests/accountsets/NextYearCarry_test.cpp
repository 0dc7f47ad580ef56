// A year corrected after its next year was made, carried again into that next year as an
// accountant does it: December reopened, a voucher added, December closed again, then the new
// year's button and 是. The next year keeps its vouchers, rate and closes; its openings and the
// closings of its closed months follow the corrected year, checked against sums of the openings
// and the vouchers alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <functional>

#include "accounts/ChildUnderLeaf.h"
#include "accounts/ClsAccount.h"
#include "accountsets/NewYear.h"
#include "accountsets/NextYearCarry.h"
#include "accountsets/WrapRecovery.h"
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
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using CarryYears = ForeignReceivableYears;

QString YearFile(int year) { return ProgramFolder::WrapFilePath(CarryYears::kSet, year); }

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
// A measure's columns: the lines' debit and credit, the balance rows' without the phase.
struct MeasureColumns {
  QString debit;
  QString credit;
  QString restDebit;
  QString restCredit;
};
MeasureColumns ColumnsOf(const QString& measure) {
  if (measure == QLatin1String("amount")) {
    return {QStringLiteral("DTL_DebitAmount"), QStringLiteral("DTL_CreditAmount"), QStringLiteral("RST_DebitAmount"),
            QStringLiteral("RST_CreditAmount")};
  }
  if (measure == QLatin1String("quantity")) {
    return {QStringLiteral("DTL_QuantityDebit"), QStringLiteral("DTL_QuantityCredit"), QStringLiteral("RST_QuantityDebit"),
            QStringLiteral("RST_QuantityCredit")};
  }
  return {QStringLiteral("DTL_CurrencyDebit"), QStringLiteral("DTL_CurrencyCredit"), QStringLiteral("RST_CurrencyDebit"),
          QStringLiteral("RST_CurrencyCredit")};
}

QStringList ByHand(int year, int range, const QString& measure) {
  const MeasureColumns columns = ColumnsOf(measure);
  const QString debit = columns.debit;
  const QString credit = columns.credit;
  const QString restDebit = columns.restDebit + QStringLiteral("QM");
  const QString restCredit = columns.restCredit + QStringLiteral("QM");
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
QStringList Stored(int year, int range, const QString& measure, const QString& phase = QStringLiteral("QM")) {
  const QString restDebit = ColumnsOf(measure).restDebit + phase;
  const QString restCredit = ColumnsOf(measure).restCredit + phase;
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

QStringList PartiesStored(int year, int range, const QString& phase = QStringLiteral("QM")) {
  return Rows(YearFile(year + 1), QStringLiteral("SELECT CSR_HSId, CSR_DebitAmount%2 - CSR_CreditAmount%2 FROM TBL_FZHSRest "
                                                 "WHERE CSR_AccCode = '1131' AND CSR_HSType = 1 AND CSR_Range = %1 "
                                                 "ORDER BY CSR_HSId")
                                      .arg(range)
                                      .arg(phase));
}

// Each party's dollars on 1131 as the year before ends, by hand: its stored foreign opening and
// the year's lines naming it; parties without either left out.
QStringList PartyDollarsByHand(int year) {
  QMap<QString, double> dollars;
  for (const QString& row : Rows(YearFile(year), QStringLiteral("SELECT CSC_HSId, CSC_CurrencyDebit - CSC_CurrencyCredit "
                                                                "FROM TBL_FZHSCurrency WHERE CSC_AccCode = '1131'"))) {
    dollars[row.section(QLatin1Char(' '), 0, 0)] += row.section(QLatin1Char(' '), 1).toDouble();
  }
  for (const QString& line : Rows(YearFile(year), QStringLiteral("SELECT d.DTL_CustomerID, d.DTL_CurrencyDebit - "
                                                                 "d.DTL_CurrencyCredit FROM TBL_BillDetail d WHERE "
                                                                 "d.DTL_AccountCode = '1131' AND "
                                                                 "ifnull(d.DTL_CustomerID, '') <> ''"))) {
    dollars[line.section(QLatin1Char(' '), 0, 0)] += line.section(QLatin1Char(' '), 1).toDouble();
  }
  QStringList text;
  for (auto it = dollars.begin(); it != dollars.end(); ++it) {
    text << it.key() + QLatin1Char(' ') + QString::number(Amount::Round(it.value()), 'f', 2);
  }
  return text;
}

// What of the next year no carry may touch: its vouchers and their lines, its rates and its closes.
QStringList KeptWork(int year) {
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

std::string CarryLines(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

// The master id of the 2025 voucher of `party` dated `date` on 1131, in the open year.
qint64 VoucherOf(const char* party, const char* date) {
  const std::optional<DbValue> id = Database::GetValue(
      QStringLiteral("SELECT m.VCH_MasterId FROM TBL_BillMaster m JOIN TBL_BillDetail d ON d.DTL_MasterId = "
                     "m.VCH_MasterId WHERE d.DTL_AccountCode = '1131' AND d.DTL_CustomerID = ? AND m.VCH_EnterDate = ?"),
      {QString::fromLatin1(party), QString::fromLatin1(date)});
  EXPECT_TRUE(id && id->HasValue()) << party << " " << date;
  return id && id->HasValue() ? id->ToInt64() : 0;
}

class NextYearCarryTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ClsUser user;
    user.UserName = QStringLiteral("主管");
    user.UserAuth = ClsUser::Supervisor;
    ModCommon::SetCurrentUser(user);
    years.MakeFirstYear(MakeSetFile(CarryYears::kSet, 2025), {{"C01", 500, 3550}, {"C02", 1500, 10650}});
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
    ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2025));
    ASSERT_EQ(MonthClose::Reopen(12).Status, MonthClose::Outcome::Done);
    years.NumberOnFromStored();
    years.Move(QDate(2025, 12, 28), party, usd, base);
    years.Revalue(prompter, 12, 7.15);
  }

  // The new year's confirm answered 是 at the question; what was asked and told.
  ModNewYear::Outcome CarryByTheWindow() {
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    return ModNewYear::Confirm(CarryYears::kSet);
  }

  // February and March of 2026 worked and closed, the stock bought in February.
  void ThroughMarch() {
    Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1, ACC_Unit = '件' WHERE ACC_Code = '1243'"));
    years.NumberOnFromStored();
    years.Move(QDate(2026, 2, 10), "C02", 80, 580);
    years.Stock(QDate(2026, 2, 20), 12, 1200);
    years.Revalue(prompter, 2, 7.25);
    years.Move(QDate(2026, 3, 5), "C01", -30, -219);
    years.Stock(QDate(2026, 3, 25), -5, -500);
    years.Revalue(prompter, 3, 7.28);
    Database::CloseConnection();
  }

  // Every figure of the next year, as the carry left it, against sums of the year before's closing
  // and the next year's vouchers alone: each closed month's opening is the closing before it.
  void ExpectEveryFigureByHand(int through) {
    for (const char* measure : {"amount", "currency", "quantity"}) {
      SCOPED_TRACE(measure);
      const QString m = QString::fromLatin1(measure);
      EXPECT_EQ(CarryLines(Stored(2025, 0, m)), CarryLines(ByHand(2025, 0, m)));
      for (int range = 1; range <= through; ++range) {
        SCOPED_TRACE(range);
        EXPECT_EQ(CarryLines(Stored(2025, range, m, QStringLiteral("QC"))), CarryLines(Stored(2025, range - 1, m)));
        EXPECT_EQ(CarryLines(Stored(2025, range, m)), CarryLines(ByHand(2025, range, m)));
      }
    }
    EXPECT_EQ(CarryLines(PartiesStored(2025, 0)), CarryLines(PartiesByHand(2025, 0)));
    for (int range = 1; range <= through; ++range) {
      SCOPED_TRACE(range);
      EXPECT_EQ(CarryLines(PartiesStored(2025, range, QStringLiteral("QC"))), CarryLines(PartiesStored(2025, range - 1)));
      EXPECT_EQ(CarryLines(PartiesStored(2025, range)), CarryLines(PartiesByHand(2025, range)));
    }
    EXPECT_EQ(CarryLines(Rows(YearFile(2026), QStringLiteral("SELECT CSC_HSId, CSC_CurrencyDebit - CSC_CurrencyCredit FROM "
                                                        "TBL_FZHSCurrency WHERE CSC_AccCode = '1131' AND "
                                                        "round(CSC_CurrencyDebit - CSC_CurrencyCredit, 2) <> 0 "
                                                        "ORDER BY 1"))),
              CarryLines(PartyDollarsByHand(2025).filter(QRegularExpression(QStringLiteral(" (?!0\\.00$)")))));
  }

  CarryYears years;
};

TEST_F(NextYearCarryTest, TheCorrectedYearIsCarriedAndTheNextYearKeepsItsWork) {
  Database::CloseConnection();
  const QStringList work = KeptWork(2026);
  CorrectDecember();
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Carried);
  const QStringList said = prompter.Texts();
  ASSERT_EQ(said.size(), 2) << CarryLines(said);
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

  EXPECT_EQ(CarryLines(KeptWork(2026)), CarryLines(work));
  for (const char* measure : {"amount", "currency"}) {
    SCOPED_TRACE(measure);
    EXPECT_EQ(CarryLines(Stored(2025, 0, QString::fromLatin1(measure))), CarryLines(ByHand(2025, 0, QString::fromLatin1(measure))));
    EXPECT_EQ(CarryLines(Stored(2025, 1, QString::fromLatin1(measure))), CarryLines(ByHand(2025, 1, QString::fromLatin1(measure))));
  }
  EXPECT_EQ(CarryLines(PartiesStored(2025, 0)), CarryLines(PartiesByHand(2025, 0)));
  EXPECT_EQ(CarryLines(PartiesStored(2025, 1)), CarryLines(PartiesByHand(2025, 1)));
  // 丙公司's forty dollars of the correction open the year beside the rest.
  EXPECT_EQ(CarryLines(Rows(YearFile(2026), QStringLiteral("SELECT CSC_HSId, CSC_CurrencyDebit - CSC_CurrencyCredit FROM "
                                                      "TBL_FZHSCurrency ORDER BY 1"))),
            "C01 600.00\nC02 1200.00\nC03 340.00");
}

// Three years on file: the corrected first year is carried into the second, which says the third
// is next; carried from the second, the third follows it in turn.
TEST_F(NextYearCarryTest, AChainOfYearsIsCarriedYearByYear) {
  for (int range = 2; range <= 12; ++range) ASSERT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done) << range;
  QString why;
  ASSERT_TRUE(ModNewYear::CreateNew(CarryYears::kSet, false, &why)) << why.toStdString();
  Database::CloseConnection();
  const QStringList third = Carried(2027);
  CorrectDecember();
  const NextYearCarry::Outcome first = NextYearCarry::Carry();
  ASSERT_TRUE(first.done) << first.refused.toStdString();
  EXPECT_EQ(first.told.last().toStdString(),
            "2027年度账套已经存在，它的期初余额仍是从结转前的2026年度结转的。请打开2026年度，在12期结账后使用结账时的"
            "“生成新年度账套”功能，选择“是”，把2026年度结转到2027年度。");
  Database::CloseConnection();
  EXPECT_EQ(CarryLines(Carried(2027)), CarryLines(third));

  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2026));
  const NextYearCarry::Outcome second = NextYearCarry::Carry();
  ASSERT_TRUE(second.done) << second.refused.toStdString();
  Database::CloseConnection();
  for (const char* measure : {"amount", "currency"}) {
    SCOPED_TRACE(measure);
    EXPECT_EQ(CarryLines(Stored(2026, 0, QString::fromLatin1(measure))), CarryLines(ByHand(2026, 0, QString::fromLatin1(measure))));
    // The second year's December, worked out from the corrected first year by hand, is the third's opening.
    EXPECT_EQ(CarryLines(Stored(2025, 12, QString::fromLatin1(measure))), CarryLines(ByHand(2025, 12, QString::fromLatin1(measure))));
  }
  EXPECT_EQ(CarryLines(PartiesStored(2026, 0)), CarryLines(PartiesByHand(2025, 12)));
}

// A refusal changes nothing in the next year and says why.
TEST_F(NextYearCarryTest, AYearWithAMonthOpenOrAnAccountTheNextYearLacksIsNotCarried) {
  Database::CloseConnection();
  const QStringList carried = Carried(2026);
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2025));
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
  EXPECT_EQ(CarryLines(Carried(2026)), CarryLines(carried));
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
        if (!OpenAsCurrentSet(CarryYears::kSet, 2025)) return;
        NextYearCarry::Carry();
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        EXPECT_EQ(CarryLines(Carried(2026)), CarryLines(before)) << what.toStdString();
        for (const QString& file : QDir(ProgramFolder::WrapFolder(CarryYears::kSet)).entryList(QDir::Files)) {
          EXPECT_FALSE(WorkNames::IsUnfinished(file)) << what.toStdString() << " " << file.toStdString();
        }
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("nextyearcarry.written"))) << CarryLines(steps);
  after = Carried(2026);
  EXPECT_NE(CarryLines(after), CarryLines(before));

  // Corrected once more, and killed inside each month the carry works out again.
  CorrectDecember("C01", 10, 71.5);
  Database::CloseConnection();
  for (const char* step : {"nextyearcarry.openings", "nextyearcarry.month", "nextyearcarry.written"}) {
    const KillOutcome outcome = RunKilledAtStep(step, [] {
      if (!OpenAsCurrentSet(CarryYears::kSet, 2025)) return;
      NextYearCarry::Carry();
    });
    EXPECT_TRUE(outcome.killed) << step;
    EXPECT_EQ(CarryLines(Carried(2026)), CarryLines(after)) << step;
  }
}

// How an accountant corrects the year before once its next year is closed through March: each
// correction made in a reopened December, revalued and closed again, then carried by the new
// year's button and 是.
struct Correction {
  const char* name;
  std::function<void(CarryYears&, ScriptedPrompter&)> make;
};

class NextYearCarryCorrectionTest : public NextYearCarryTest, public ::testing::WithParamInterface<Correction> {};

TEST_P(NextYearCarryCorrectionTest, EveryFigureOfTheNextYearFollowsTheCorrection) {
  ThroughMarch();
  const QStringList work = KeptWork(2026);
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2025));
  ASSERT_EQ(MonthClose::Reopen(12).Status, MonthClose::Outcome::Done);
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1, ACC_Unit = '件' WHERE ACC_Code = '1243'"));
  years.NumberOnFromStored();
  GetParam().make(years, prompter);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Carried) << CarryLines(prompter.Texts());
  EXPECT_TRUE(prompter.Texts().value(1).contains(QStringLiteral("2026年度已结账的1月、2月、3月的余额已按新的期初余额重新计算。")))
      << CarryLines(prompter.Texts());
  Database::CloseConnection();
  EXPECT_EQ(CarryLines(KeptWork(2026)), CarryLines(work));
  ExpectEveryFigureByHand(3);

  // The next year's own close, run again over its months, finds what the carry wrote.
  const QStringList carried = Carried(2026);
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2026));
  for (const int range : {3, 2, 1}) ASSERT_EQ(MonthClose::Reopen(range).Status, MonthClose::Outcome::Done) << range;
  for (const int range : {1, 2, 3}) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'")), 0);
    ASSERT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done) << range;
  }
  Database::CloseConnection();
  EXPECT_EQ(CarryLines(Carried(2026)), CarryLines(carried));
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, NextYearCarryCorrectionTest,
    ::testing::Values(
        Correction{"VoucherChanged",
                   [](CarryYears& years, ScriptedPrompter& prompter) {
                     const qint64 id = VoucherOf("C01", "2025-12-05");
                     ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_DebitAmount = 858, "
                                                                   "DTL_CurrencyDebit = 120 WHERE DTL_MasterId = ? AND "
                                                                   "DTL_AccountCode = '1131'"),
                                                    {id}),
                               1);
                     ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_CreditAmount = 858 "
                                                                   "WHERE DTL_MasterId = ? AND DTL_AccountCode = '1001'"),
                                                    {id}),
                               1);
                     years.Revalue(prompter, 12, 7.15);
                   }},
        Correction{"VoucherAdded",
                   [](CarryYears& years, ScriptedPrompter& prompter) {
                     years.Move(QDate(2025, 12, 28), "C03", 40, 286);
                     years.Stock(QDate(2025, 12, 29), 7, 700);
                     years.Revalue(prompter, 12, 7.15);
                   }},
        Correction{"VoucherDeleted",
                   [](CarryYears& years, ScriptedPrompter& prompter) {
                     const qint64 id = VoucherOf("C02", "2025-12-15");
                     ASSERT_EQ(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {id}),
                               1);
                     years.Revalue(prompter, 12, 7.15);
                   }},
        Correction{"RateChanged", [](CarryYears& years, ScriptedPrompter& prompter) { years.Revalue(prompter, 12, 7.18); }},
        Correction{"PartyOfALineChanged",
                   [](CarryYears& years, ScriptedPrompter& prompter) {
                     const qint64 id = VoucherOf("C01", "2025-12-05");
                     ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_CustomerID = 'C02' "
                                                                   "WHERE DTL_MasterId = ? AND DTL_AccountCode = '1131'"),
                                                    {id}),
                               1);
                     years.Revalue(prompter, 12, 7.15);
                   }}),
    [](const ::testing::TestParamInfo<Correction>& info) { return std::string(info.param.name); });

// A party the corrected year sold to that the next year's file does not know: the carry refuses and
// names it, since its rows would vanish at the next year's next close while the account kept the
// balance; added there, its balance lasts past that close.
TEST_F(NextYearCarryTest, APartyOfTheCorrectedYearOnlyKeepsItsBalanceThroughTheNextYearsNextClose) {
  ThroughMarch();
  const QStringList before = Carried(2026);
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2025));
  ASSERT_EQ(MonthClose::Reopen(12).Status, MonthClose::Outcome::Done);
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C04', '丁公司')")), 1);
  years.NumberOnFromStored();
  years.Move(QDate(2025, 12, 28), "C04", 40, 286);
  years.Revalue(prompter, 12, 7.15);
  // Refused: nothing of the next year changed, and the user is told which party to add there.
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Refused);
  Database::CloseConnection();
  EXPECT_EQ(CarryLines(Carried(2026)), CarryLines(before));
  EXPECT_EQ(prompter.Texts().last().toStdString(),
            "结转失败，没有改动2026年度账套。\n2025年度的往来【C04】在2026年度账套中没有，它的期末余额无法结转过去。"
            "请先在2026年度的往来中增加【C04】，再结转。");

  // Added there, as the text says, the carry goes through and the party keeps its balance.
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2026));
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C04', '丁公司')")), 1);
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2025));
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Carried);
  Database::CloseConnection();
  // April of the next year closed as the user goes on: 丁公司 still holds its receivable.
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2026));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'")), 0);
  ASSERT_EQ(MonthClose::Close(4).Status, MonthClose::Outcome::Done);
  const double account = CarryYears::AccountBalance(4);
  double parties = 0;
  for (const QString& row : CarryYears::PartyBalances(4)) parties += row.section(QLatin1Char(' '), 1).toDouble();
  Database::CloseConnection();
  EXPECT_EQ(CarryLines(PartiesStored(2025, 4)), CarryLines(PartiesByHand(2025, 4)));
  EXPECT_DOUBLE_EQ(Amount::Round(parties), account);
}

// A sub-account the next year gave a leaf that the year before keeps as a leaf: the carry refuses
// and names the road, and the road, followed in the year before, carries.
TEST_F(NextYearCarryTest, ASubAccountUnderALeafOfTheNextYearIsRefusedAndTheRoadItNamesCarries) {
  ThroughMarch();
  ClsAccount child;
  child.SetAccountCode(QStringLiteral("113101"));
  child.SetAccountName(QStringLiteral("美元客户"));
  child.SetAccountLevel(2);
  child.SetAccountType(DbValue(1));
  child.SetDebitCredit(1);
  ASSERT_TRUE(OpenAsCurrentSet(CarryYears::kSet, 2026));
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccount::InsertAccountWithMoves(child), ModAccount::AddResult::Saved);
  Database::CloseConnection();
  const QStringList work = KeptWork(2026);
  CorrectDecember();
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Refused);
  EXPECT_TRUE(prompter.Texts().value(1).contains(QStringLiteral("2025年度的科目1131在2026年度账套中有下级科目")))
      << CarryLines(prompter.Texts());
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccount::InsertAccountWithMoves(child), ModAccount::AddResult::Saved) << CarryLines(prompter.Texts());
  ASSERT_EQ(CarryByTheWindow(), ModNewYear::Outcome::Carried) << CarryLines(prompter.Texts());
  Database::CloseConnection();
  EXPECT_EQ(CarryLines(KeptWork(2026)), CarryLines(work));
  ExpectEveryFigureByHand(3);
}

}  // namespace
