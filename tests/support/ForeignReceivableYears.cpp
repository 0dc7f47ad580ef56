/*
 * Takes a small set of books with a dollar receivable through its months: openings are written by
 * SQL and by the program's own code, vouchers, adjustments and closes by that code. The calls act
 * on whichever year is the current set, so they belong in calendar order: first year, November,
 * December, second year, January. The last voucher number and the map of dollars per party carry
 * over from call to call; the map gives figures to compare the stored balances with.
 */
#include "support/ForeignReceivableYears.h"

#include <gtest/gtest.h>

#include <memory>

#include "accountsets/NewYear.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "opening/ItemOpenings.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/MonthClose.h"
#include "support/OpenSet.h"
#include "support/ScriptedPrompter.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"

namespace {

// Only a negative result fails, so a statement that changes no row passes. A failed ASSERT leaves
// just this helper, and the caller goes on.
void Exec(const QString& sql, const DbParams& params = {}) {
  ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
}

// A failed read is recorded as a test failure and gives 0; ASSERT cannot be used in a function
// that returns a value.
double Number(const QString& sql, const DbParams& params = {}) {
  const std::optional<DbValue> value = Database::GetValue(sql, params);
  EXPECT_TRUE(value.has_value()) << Database::LastError().toStdString();
  return value ? value->ToDouble() : 0;
}

}  // namespace

void ForeignReceivableYears::MakeFirstYear(const QString& templateCopy, const std::vector<PartyOpening>& openings,
                                           OpeningDollars dollars) {
  SetState state;
  state.startDate = QStringLiteral("2025-11-01");
  state.closedThrough = 10;
  // Prepared as the opening windows prepare a set, then started: they write only before the start.
  state.started = false;
  WriteSetState(templateCopy, 2025, state);
  ASSERT_TRUE(OpenAsCurrentSet(kSet, 2025));
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 1"));
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 2, ACC_BZ = 'USD', ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C01', '甲公司'), ('C02', '乙公司'), "
                      "('C03', '丙公司')"));
  // Revalue only updates this row, and an update that finds no row would pass Exec unnoticed.
  Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                      "'2025-11-01', 7.10)"));
  double currency = 0;
  double base = 0;
  // What the per-item window of 1131 on the dollar sheet stores.
  std::vector<Opening::ItemLine> lines{{1, QStringLiteral("*"), QString(), true, {}}};
  for (const PartyOpening& opening : openings) {
    if (dollars == OpeningDollars::NotKept) {
      Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
                          "CSR_DebitAmountQM) VALUES ('1131', 1, ?, 10, ?, ?)"),
           {opening.party, opening.base, opening.base});
    }
    lines.push_back({1, QString::fromLatin1(opening.party), QString(), false,
                     {opening.base, 0, 0, opening.base, opening.currency}});
    // Counted even where the file is not given the dollars, and summed if a party is listed twice.
    foreign[QString::fromLatin1(opening.party)] += opening.currency;
    currency += opening.currency;
    base += opening.base;
  }
  // The list begins with its "*" line, so a size above 1 means at least one party.
  if (dollars == OpeningDollars::Kept && lines.size() > 1) {
    ASSERT_TRUE(Opening::SaveItemLines(QStringLiteral("1131"), true, 10, lines)) << Database::LastError().toStdString();
  }
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 1"));
  // Without openings, or with base amounts that cancel out, neither 1131 nor 3101 gets a row.
  if (base == 0) return;
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CurrencyDebitQM, RST_DebitAmountQM) "
                      "VALUES ('1131', 10, ?, ?)"),
       {currency, base});
  // The same amount on the credit side of 3101 keeps the opening debits and credits equal.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQM) VALUES ('3101', 10, ?)"), {base});
}

// The sign of `usd` picks the side, and `base` must carry the same sign, as it is negated for the
// credit. Thus -500 dollars at -3600 credits the receivable with 500 dollars and 3600 base, and
// debits 1001 with 3600. The voucher is only inserted here; Revalue marks it posted.
void ForeignReceivableYears::Move(const QDate& date, const char* party, double usd, double base) {
  const bool in = usd > 0;
  ClsBillMaster bill;
  bill.MasterId = ++lastId_;
  bill.BillType = 3;  // 转
  bill.no = lastId_;
  bill.EnterDate = date;
  bill.Enter = QStringLiteral("主管");
  auto receivable = std::make_shared<ClsBillDetail>();
  receivable->SetMasterId(bill.MasterId);
  receivable->SetExplanation(in ? QStringLiteral("销售") : QStringLiteral("收款"));
  receivable->SetAccountCode(this->receivable);
  receivable->SetDebitAmount(in ? base : 0);
  receivable->SetCreditAmount(in ? 0 : -base);
  receivable->SetCurrencyDebit(in ? usd : 0);
  receivable->SetCurrencyCredit(in ? 0 : -usd);
  receivable->SetCustomerID(QString::fromLatin1(party));
  auto cash = std::make_shared<ClsBillDetail>();
  cash->SetMasterId(bill.MasterId);
  cash->SetExplanation(receivable->Explanation());
  cash->SetAccountCode(QStringLiteral("1001"));
  cash->SetDebitAmount(in ? 0 : -base);
  cash->SetCreditAmount(in ? base : 0);
  bill.AddBillDetail(receivable);
  bill.AddBillDetail(cash);
  ASSERT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
  // Reached only once the voucher is stored, so a failed insert leaves the map as it was.
  foreign[QString::fromLatin1(party)] += usd;
}

// Built like Move, with the same rule for signs, but the first line carries units instead of
// dollars and the map of dollars is not touched.
void ForeignReceivableYears::Stock(const QDate& date, double quantity, double base) {
  const bool in = quantity > 0;
  ClsBillMaster bill;
  bill.MasterId = ++lastId_;
  bill.BillType = 3;  // 转
  bill.no = lastId_;
  bill.EnterDate = date;
  bill.Enter = QStringLiteral("主管");
  auto stock = std::make_shared<ClsBillDetail>();
  stock->SetMasterId(bill.MasterId);
  stock->SetExplanation(in ? QStringLiteral("购入") : QStringLiteral("售出"));
  stock->SetAccountCode(QStringLiteral("1243"));
  stock->SetDebitAmount(in ? base : 0);
  stock->SetCreditAmount(in ? 0 : -base);
  stock->SetQuantityDebit(in ? quantity : 0);
  stock->SetQuantityCredit(in ? 0 : -quantity);
  auto cash = std::make_shared<ClsBillDetail>();
  cash->SetMasterId(bill.MasterId);
  cash->SetExplanation(stock->Explanation());
  cash->SetAccountCode(QStringLiteral("1001"));
  cash->SetDebitAmount(in ? 0 : -base);
  cash->SetCreditAmount(in ? base : 0);
  bill.AddBillDetail(stock);
  bill.AddBillDetail(cash);
  ASSERT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
}

// Runs the month's end in its fixed order: rate, adjustment, posting, close. Failures are recorded
// without stopping, so the later steps still run after one.
QStringList ForeignReceivableYears::Revalue(ScriptedPrompter& prompter, int range, double rate) {
  prompter.Clear();
  Exec(QStringLiteral("UPDATE TBL_Rate SET RAT_Rate = ? WHERE Rat_Code = 'USD'"), {rate});
  const AdjustRateRun::Result run =
      AdjustRateRun::Generate({QStringLiteral("550302"), QStringLiteral("结转汇兑损益"), QStringLiteral("转")});
  EXPECT_EQ(run.outcome, AdjustRateRun::Outcome::Saved);
  // Taken before the close, so that the result holds only what the adjustment said.
  const QStringList said = prompter.Texts();
  // No WHERE: the vouchers of the month and one the adjustment has just made are posted together.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'"));
  EXPECT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done);
  // The adjustment may have stored a voucher that Move did not number, so the count is taken from
  // the table again.
  lastId_ = static_cast<qint32>(Number(QStringLiteral("SELECT ifnull(max(VCH_MasterId), 0) FROM TBL_BillMaster")));
  return said;
}

// Both vouchers are booked off the closing rate, so the adjustment has work to do: C03's 300
// dollars at 2136 are worth 300 * 7.20 = 2160, a gain of 24, and C02's 200 at 1430 are worth 1440,
// a gain of 10.
QStringList ForeignReceivableYears::November(ScriptedPrompter& prompter) {
  Move(QDate(2025, 11, 10), "C03", 300, 2136);
  Move(QDate(2025, 11, 20), "C02", 200, 1430);
  return Revalue(prompter, 11, 7.20);
}

// C02 pays back 500 dollars, 200 of them from November; with an opening of 300 it ends at exactly
// zero.
QStringList ForeignReceivableYears::December(ScriptedPrompter& prompter) {
  Move(QDate(2025, 12, 5), "C01", 100, 718);
  Move(QDate(2025, 12, 15), "C02", -500, -3600);
  return Revalue(prompter, 12, 7.15);
}

// Gives 0 for a year without vouchers, so the next one is number 1. The map of dollars is left
// alone.
void ForeignReceivableYears::NumberOnFromStored() {
  lastId_ = static_cast<qint32>(Number(QStringLiteral("SELECT ifnull(max(VCH_MasterId), 0) FROM TBL_BillMaster")));
}

void ForeignReceivableYears::MakeSecondYear() {
  QString why;
  ASSERT_TRUE(ModNewYear::CreateNew(kSet, false, &why)) << why.toStdString();
  ASSERT_TRUE(OpenAsCurrentSet(kSet, 2026));
  // The new year's file numbers its vouchers from 1 again, while the parties' dollars in the map
  // carry over.
  lastId_ = 0;
}

// Booked at 7.25 and 7.24, both below the closing rate of 7.30.
QStringList ForeignReceivableYears::January(ScriptedPrompter& prompter) {
  Move(QDate(2026, 1, 12), "C03", -100, -725);
  Move(QDate(2026, 1, 18), "C01", 50, 362);
  return Revalue(prompter, 1, 7.30);
}

// Debit less credit, so a party that owes has a positive figure, and a row that comes to nothing
// still shows as "C02 0.00". A failed read gives an empty list.
QStringList ForeignReceivableYears::PartyBalances(int range, const QString& account) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT CSR_HSId, CSR_DebitAmountQM - CSR_CreditAmountQM FROM TBL_FZHSRest WHERE "
                     "CSR_AccCode = ? AND CSR_HSType = 1 AND CSR_Range = ? ORDER BY CSR_HSId"),
      {account, range});
  EXPECT_TRUE(rows.has_value());
  QStringList text;
  for (int r = 0; rows && r < rows->RecordCount(); ++r) {
    text << rows->Value(r, 0).ToString() + QLatin1Char(' ') +
                QString::number(Amount::Round(rows->Value(r, 1).ToDouble()), 'f', 2);
  }
  return text;
}

QStringList ForeignReceivableYears::PartiesAtRate(int range, double rate, const QString& account) const {
  QStringList text;
  for (const QString& row : PartyBalances(range, account)) {
    const QString party = row.section(QLatin1Char(' '), 0, 0);
    text << party + QLatin1Char(' ') + QString::number(Amount::Round(foreign.value(party) * rate), 'f', 2);
  }
  return text;
}

// Debit less credit, so a credit balance comes out negative.
double ForeignReceivableYears::AccountBalance(int range, const QString& account) {
  return Amount::Round(Number(QStringLiteral("SELECT RST_DebitAmountQM - RST_CreditAmountQM FROM TBL_Rest WHERE "
                                             "RST_AccId = ? AND RST_Range = ?"),
                              {account, range}));
}
