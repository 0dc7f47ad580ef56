/*
 * Reads the accounts' balances for one period and turns them into the tax statement's month and
 * year figures, which then fill a grid. TaxBalances::Read gathers the amounts into one row per
 * account, sorted by code, and the getters look accounts up there without going back to the
 * database. ComputeTaxStatement hands ComputeSheet a callback that maps each term of the layout to
 * one getter. A failed read travels up as an empty optional, and LoadTaxStatement tells the user
 * about it. The remaining functions supply the grid setup, the period label, the print header and
 * the export header.
 */
#include "statements/TaxStatement.h"

#include <algorithm>
#include <map>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "data/ReadSnapshot.h"
#include "periodend/ProvisionalRows.h"
#include "report/GridModel.h"
#include "statements/BalanceFigures.h"
#include "statements/StatementGrid.h"

namespace Statements {
namespace {

const QString kTaxStatementTitle = QStringLiteral("主要税金应交明细表");

// Only jd 1 counts as a debit account; any other value, 0 included, is signed as a credit account.
// With debit 30 and credit 100, jd 1 gives -70 and any other jd gives 70.
double Signed(int jd, double debit, double credit) { return jd == 1 ? debit - credit : credit - debit; }

}  // namespace

std::optional<TaxBalances> TaxBalances::Read(int period) {
  // Every query of the statement reads one state of the file.
  const ReadSnapshot snapshot;
  // Logs the step that failed with the database's last error and yields nullopt, so each failed
  // step can leave Read in a single return.
  const auto fail = [](const char* what) {
    ModLog::WriteErrorLog(QStringLiteral("TaxStatement\t") + QLatin1String(what) + QLatin1Char('\t') +
                          Database::LastError());
    return std::nullopt;
  };
  const auto startMonth = StartMonth();
  // The start month decides where the year's opening is read, so nothing can be worked out without
  // it. A period outside 1 to 12 ends here too, before any balance is queried.
  if (!startMonth || period < 1 || period > 12) return fail("start date or period");
  const bool closed = ModAccountWrap::AccountWrap().IsRangeClosed(period);

  // The map merges the results of several queries by account code. Its key order also becomes the
  // order of rows_, which Find's binary search depends on.
  std::map<QString, Row> rows;
  // Creates the row on first use, so an account that has balances but is missing from the chart
  // still gets one, with Jd left at 0.
  const auto row = [&](const QString& code) -> Row& {
    Row& r = rows[code];
    r.Code = code;
    return r;
  };
  const auto chart = Database::GetRecordset(QStringLiteral("SELECT ACC_Code, ACC_JD FROM TBL_Account"));
  if (!chart) return fail("chart");
  for (int r = 0; r < chart->RecordCount(); ++r) row(chart->Value(r, 0).ToString()).Jd = chart->Value(r, 1).ToInt();

  // The year opens where the opening balances put it: a January start in the QM columns of
  // period 0, a later start in the QC columns of the opening position.
  const QString openingColumns = *startMonth == 1 ? QStringLiteral("RST_DebitAmountQM, RST_CreditAmountQM")
                                                  : QStringLiteral("RST_DebitAmountQC, RST_CreditAmountQC");
  // The opening position is stored under the month before the start: a set starting in April reads
  // range 3, one starting in January reads range 0.
  const auto opening = Database::GetRecordset(
      QStringLiteral("SELECT RST_AccId, ") + openingColumns + QStringLiteral(" FROM TBL_Rest WHERE RST_Range = ?"),
      {*startMonth - 1});
  // The sum has no lower bound, so the opening position's own movement is part of the year.
  // SQLite's total() gives 0.0 where sum() would give null.
  const auto through = Database::GetRecordset(
      QStringLiteral("SELECT RST_AccId, total(RST_DebitAmountBQ), total(RST_CreditAmountBQ) FROM TBL_Rest "
                     "WHERE RST_Range <= ? GROUP BY RST_AccId"),
      {period});
  if (!opening || !through) return fail("balances");
  for (int r = 0; r < opening->RecordCount(); ++r) {
    Row& x = row(opening->Value(r, 0).ToString());
    x.YearQCDebit = opening->Value(r, 1).ToDouble();
    x.YearQCCredit = opening->Value(r, 2).ToDouble();
  }
  for (int r = 0; r < through->RecordCount(); ++r) {
    Row& x = row(through->Value(r, 0).ToString());
    x.YearBQDebit = through->Value(r, 1).ToDouble();
    x.YearBQCredit = through->Value(r, 2).ToDouble();
  }
  // For a closed period the year sums above already hold this month's stored movement, so only the
  // month's amounts are filled here and nothing is added to the year.
  if (closed) {
    const auto month = Database::GetRecordset(
        QStringLiteral("SELECT RST_AccId, RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountBQ, "
                       "RST_CreditAmountBQ FROM TBL_Rest WHERE RST_Range = ?"),
        {period});
    if (!month) return fail("month");
    for (int r = 0; r < month->RecordCount(); ++r) {
      Row& x = row(month->Value(r, 0).ToString());
      x.MonthQCDebit = month->Value(r, 1).ToDouble();
      x.MonthQCCredit = month->Value(r, 2).ToDouble();
      x.MonthBQDebit = month->Value(r, 3).ToDouble();
      x.MonthBQCredit = month->Value(r, 4).ToDouble();
    }
  } else {
    // An open period reads the provisional rows the balance sheet shows; its movement belongs to
    // the year as well.
    const auto provisional = ModClose::ProvisionalRows(period);
    if (!provisional) return fail("provisional rows");
    for (const PeriodRows::AccountRow& a : provisional->Accounts) {
      Row& x = row(a.Code);
      x.MonthQCDebit = a.Amount.QC.Debit;
      x.MonthQCCredit = a.Amount.QC.Credit;
      x.MonthBQDebit = a.Amount.BQ.Debit;
      x.MonthBQCredit = a.Amount.BQ.Credit;
      // Added to the stored sum, not assigned: with 200 of credit stored and 50 provisional, the
      // year's credit becomes 250. The year sums must therefore be filled before this loop.
      x.YearBQDebit += a.Amount.BQ.Debit;
      x.YearBQCredit += a.Amount.BQ.Credit;
    }
  }
  TaxBalances b;
  b.period_ = period;
  b.rows_.reserve(rows.size());
  // Walking the map hands the rows over in ascending code order, so no separate sort is needed.
  for (auto& [code, r] : rows) b.rows_.push_back(std::move(r));
  return b;
}

// Binary search that needs rows_ ascending by the same QString comparison the map used in Read.
// The pointer leads into rows_, so it is valid only as long as this object; an unknown code gives
// nullptr, which the getters turn into 0.
const TaxBalances::Row* TaxBalances::Find(const QString& code) const {
  const auto it = std::lower_bound(rows_.cbegin(), rows_.cend(), code,
                                   [](const Row& r, const QString& c) { return r.Code < c; });
  return it != rows_.cend() && it->Code == code ? &*it : nullptr;
}

double TaxBalances::GetMonthQC(const QString& code) const {
  const Row* r = Find(code);
  return r ? Signed(r->Jd, r->MonthQCDebit, r->MonthQCCredit) : 0;
}
double TaxBalances::GetMonthBQ(const QString& code) const {
  const Row* r = Find(code);
  return r ? Signed(r->Jd, r->MonthBQDebit, r->MonthBQCredit) : 0;
}
// The credit side as stored, whatever the account's normal side, unlike GetMonthBQ, which nets
// debit against credit. With debit 30 and credit 100 this gives 100 and GetMonthBQYIJ gives 30.
double TaxBalances::GetMonthBQYNJ(const QString& code) const {
  const Row* r = Find(code);
  return r ? r->MonthBQCredit : 0;
}
double TaxBalances::GetMonthBQYIJ(const QString& code) const {
  const Row* r = Find(code);
  return r ? r->MonthBQDebit : 0;
}
double TaxBalances::GetYearQC(const QString& code) const {
  const Row* r = Find(code);
  return r ? Signed(r->Jd, r->YearQCDebit, r->YearQCCredit) : 0;
}
double TaxBalances::GetYearBQ(const QString& code) const {
  const Row* r = Find(code);
  return r ? Signed(r->Jd, r->YearBQDebit, r->YearBQCredit) : 0;
}
double TaxBalances::GetYearBQYNJ(const QString& code) const {
  const Row* r = Find(code);
  return r ? r->YearBQCredit : 0;
}
double TaxBalances::GetYearBQYIJ(const QString& code) const {
  const Row* r = Find(code);
  return r ? r->YearBQDebit : 0;
}

std::optional<TaxStatement> ComputeTaxStatement(int period) {
  const auto balances = TaxBalances::Read(period);
  if (!balances) return std::nullopt;
  TaxStatement statement;
  statement.Period = period;
  // The callback gets a term and the index k of the figure column: 0 asks for the month, anything
  // else for the year. It returns the bare figure and leaves the term's Sign unapplied.
  statement.Figures = ComputeSheet(TaxLayout(), [&](const Term& t, int k) {
    const bool month = k == 0;
    switch (t.Kind) {
      case Op::TaxQC: return month ? balances->GetMonthQC(t.Code) : balances->GetYearQC(t.Code);
      case Op::TaxBQ: return month ? balances->GetMonthBQ(t.Code) : balances->GetYearBQ(t.Code);
      case Op::TaxYNJ: return month ? balances->GetMonthBQYNJ(t.Code) : balances->GetYearBQYNJ(t.Code);
      case Op::TaxYIJ: return month ? balances->GetMonthBQYIJ(t.Code) : balances->GetYearBQYIJ(t.Code);
      // The kinds that belong to the balance sheet and the profit statement add nothing here.
      default: return 0.0;
    }
  });
  return statement;
}

void SetupTaxGrid(GridModel& grid) { SetupStatementGrid(TaxLayout(), grid); }

std::optional<TaxStatement> LoadTaxStatement(int period, GridModel& grid) {
  auto statement = ComputeTaxStatement(period);
  // The message comes first; the empty statement is still passed on to ShowStatement, so success
  // and failure both go through the same call for the grid.
  if (!statement) ModCommon::ShowInternalError(kTaxStatementTitle);
  return ShowStatement(TaxLayout(), std::move(statement), grid);
}

QString TaxPeriodLabel(const QString& startYear, int period) {
  return QStringLiteral("会计期间：") + startYear + QStringLiteral("年") + QString::number(period) + QStringLiteral("月");
}

QString TaxPrintHeader(const QString& periodLabel, const QString& setName) {
  // The first three pieces set up the numbered fonts that /f1 and /f2 select later, so they have
  // to stay in front of the text.
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") +
         QStringLiteral("/f1/c主要税金应交明细表/n/f2/n/f2/c") + periodLabel +
         QStringLiteral("/n/f2/n/f2/l    制表单位：") + setName + QStringLiteral("/r单位：元    /n/f2");
}

QStringList TaxExportHeader() { return TaxLayout().ExportHeader; }

}  // namespace Statements
