/*
 * Builds the balance sheet of one period and the texts that go with it. A sheet is computed in two
 * stages: the figures are first read into memory under one snapshot, from stored rows for a closed
 * period or worked-out rows for an open one, then the layout's terms are evaluated against them
 * without another query. The totals test and the warning text work on the finished sheet. The
 * one-account functions stand apart: each call does its own complete read.
 */
#include "statements/BalanceSheet.h"

#include <QDate>
#include <cmath>

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ReadSnapshot.h"
#include "data/VbFormat.h"
#include "periodend/ProvisionalRows.h"
#include "platform/StepPoints.h"
#include "report/GridModel.h"
#include "statements/BalanceFigures.h"
#include "statements/StatementGrid.h"

namespace Statements {
namespace {

const QString kTitle = QStringLiteral("资产负债表");

// The codes whose leaves the sheet takes by side: only their parties are worked out.
const QStringList& SplitCodes() {
  // Built on the first call and kept, so the layout is walked once. A code that stands in both a
  // debit and a credit term is listed once.
  static const QStringList codes = [] {
    QStringList found;
    for (const Half& half : BalanceSheetLayout().Halves) {
      for (const Line& line : half.Lines) {
        for (const Term& t : line.Terms) {
          const bool bySide = t.Kind == Op::LeafDebit || t.Kind == Op::LeafCredit;
          if (bySide && !found.contains(t.Code)) found.append(t.Code);
        }
      }
    }
    return found;
  }();
  return codes;
}

// Reads a complete set of figures, hands it to `ask` and returns that answer. The chart and the
// balance rows are read again on each call, so many figures are better taken from one
// BalanceFigures.
template <typename Ask>
std::optional<double> OneFigure(int period, BalanceTable table, const QStringList& split, Ask&& ask) {
  const auto figures = BalanceFigures::Read(period, table, split);
  if (!figures) {
    ModLog::WriteErrorLog(QStringLiteral("BalanceSheet\t") + Database::LastError());
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return ask(*figures);
}

}  // namespace

// The opening does not depend on a period, so 0 is passed and the closing rows read with it go
// unused. The empty split list means that no party balances are read.
std::optional<double> AccountNC(const QString& code, BalanceTable table) {
  return OneFigure(0, table, {}, [&](const BalanceFigures& f) { return f.OpeningSigned(code); });
}
std::optional<double> AccountNC_T(const QString& code, int side, BalanceTable table) {
  return OneFigure(0, table, {}, [&](const BalanceFigures& f) { return f.OpeningSide(code, side); });
}
std::optional<double> AccountQM(const QString& code, int period, BalanceTable table) {
  return OneFigure(period, table, {}, [&](const BalanceFigures& f) { return f.ClosingSigned(code); });
}
std::optional<double> AccountQM_T(const QString& code, int period, int side, BalanceTable table) {
  return OneFigure(period, table, {}, [&](const BalanceFigures& f) { return f.ClosingSide(code, side); });
}
// Passing the code itself as the split list has the parties read for the accounts at or below it
// that are kept by party. With period 0, a read of RestTemp ends before any provisional rows are
// worked out.
std::optional<double> AccountNCDetailAccountRest(const QString& code, int side, BalanceTable table) {
  return OneFigure(0, table, {code}, [&](const BalanceFigures& f) { return f.OpeningLeafSide(code, side); });
}
std::optional<double> AccountQMDetailAccountRest(const QString& code, int period, int side, BalanceTable table) {
  return OneFigure(period, table, {code}, [&](const BalanceFigures& f) { return f.ClosingLeafSide(code, side); });
}

bool TotalsBalance(const SheetFigures& figures) {
  return Amount::Equal(figures.Value(42, 3), figures.Value(42, 7)) &&
         Amount::Equal(figures.Value(42, 4), figures.Value(42, 8));
}

namespace {

// What a sheet reads, from one state of the year file: another copy's commit between two of the
// reads would give figures of no state the books were ever in. A failure says what failed.
enum class ReadFailure { None, Provisional, Figures };
// Figures is filled exactly when Failure is None, so test Failure before dereferencing it.
struct SheetReading {
  bool Provisional = false;
  std::optional<BalanceFigures> Figures;
  ReadFailure Failure = ReadFailure::None;
};

// The snapshot stays open until the return, so it spans both the working out of an open period's
// rows and the reading of the opening that goes with them.
SheetReading ReadSheetFigures(int period) {
  const ReadSnapshot snapshot;
  SheetReading read;
  read.Provisional = !ModAccountWrap::AccountWrap().IsRangeClosed(period);
  if (read.Provisional) {
    // An open period's rows are worked out in memory, once, with the parties the split lines read,
    // and the figures taken from there, never written into the provisional table and read back:
    // that is one table of the year file, which any copy of the program on the set may empty or
    // fill at any moment. Reading only, the sheet also shows a set opened read-only.
    const auto rows = ModClose::ProvisionalRows(period, PeriodRows::ItemRows::Held, SplitCodes(),
                                                PeriodRows::Measures::AmountOnly);
    // Kept apart from a failure to read the figures because the caller reports the two with
    // different messages.
    if (!rows) {
      read.Failure = ReadFailure::Provisional;
      return read;
    }
    Platform::StepDone("ProvisionalRowsWorkedOut");
    // The split codes must be the ones the rows were worked out with. Parties missing from the
    // rows would leave an account to split its own net: with one party at 100 debit and another at
    // 30 credit, the leaf would give 70 and 0 instead of 100 and 30.
    read.Figures = BalanceFigures::Provisional(*rows, SplitCodes());
  } else {
    read.Figures = BalanceFigures::Read(period, BalanceTable::Rest, SplitCodes());
  }
  if (!read.Figures) read.Failure = ReadFailure::Figures;
  return read;
}

}  // namespace

std::optional<BalanceSheet> ComputeBalanceSheet(int period) {
  BalanceSheet sheet;
  sheet.Period = period;
  const SheetReading read = ReadSheetFigures(period);
  sheet.Provisional = read.Provisional;
  if (read.Failure == ReadFailure::Provisional) {
    // When ToldDamage answers true, neither the log line nor the database error box below follows.
    if (ModCommon::ToldDamage(QStringLiteral("frmAsset\tprovisional balances"))) return std::nullopt;
    ModLog::WriteErrorLog(QStringLiteral("frmAsset\tprovisional balances\t") + Database::LastError());
    ModCommon::MsgBox(QStringLiteral("数据库错误。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
    return std::nullopt;
  }
  if (read.Failure == ReadFailure::Figures) {
    ModLog::WriteErrorLog(QStringLiteral("frmAsset\t") + Database::LastError());
    ModCommon::ShowInternalError(kTitle);
    return std::nullopt;
  }
  // Points into `read`, which must outlive the evaluation below.
  const BalanceFigures* figures = &*read.Figures;
  // k is 0 for the year-opening column, anything else for the period end. Leaf terms keep the two
  // sides apart where the default nets them: leaves at 100 debit and 30 credit under a debit
  // account whose row is their net give 100 and 30 by side, but 70 signed.
  sheet.Figures = ComputeSheet(BalanceSheetLayout(), [&](const Term& t, int k) {
    switch (t.Kind) {
      case Op::Credit: return k == 0 ? figures->OpeningSide(t.Code, 2) : figures->ClosingSide(t.Code, 2);
      case Op::LeafDebit: return k == 0 ? figures->OpeningLeafSide(t.Code, 1) : figures->ClosingLeafSide(t.Code, 1);
      case Op::LeafCredit: return k == 0 ? figures->OpeningLeafSide(t.Code, 2) : figures->ClosingLeafSide(t.Code, 2);
      default: return k == 0 ? figures->OpeningSigned(t.Code) : figures->ClosingSigned(t.Code);
    }
  });
  sheet.IsBalance = TotalsBalance(sheet.Figures);
  sheet.ProfitLossLeft = figures->ProfitLossLeft();
  return sheet;
}

// Uses the same comparison as TotalsBalance, so a column that passes there gets no line here.
// Totals of 1,000.00 and 880.00 are reported with a difference of 120.00; the difference is shown
// without its sign.
QString UnbalancedText(const BalanceSheet& sheet) {
  const auto amount = [](double value) { return ModFormat::FormatNumber(value, QStringLiteral("##,###,###,##0.00")); };
  QString text = QStringLiteral("资产负债表不平！");
  const struct {
    const char* column;
    int assets, claims;  // 资产总计 and 负债和所有者权益总计 in row 42
  } columns[] = {{"年初数", 3, 7}, {"期末数", 4, 8}};
  for (const auto& c : columns) {
    const double assets = sheet.Figures.Value(42, c.assets);
    const double claims = sheet.Figures.Value(42, c.claims);
    if (Amount::Equal(assets, claims)) continue;
    text += QStringLiteral("\n%1：资产总计%2，负债和所有者权益总计%3，相差%4。")
                .arg(QString::fromUtf8(c.column), amount(assets), amount(claims),
                     amount(std::abs(Amount::Round(assets - claims))));
  }
  // Independent of the columns above. The sign picks the word and the amount is shown without it:
  // 500 credit less 380 debit reads as 利润120.00, the reverse as 亏损120.00.
  if (!Amount::IsZero(sheet.ProfitLossLeft)) {
    text += QStringLiteral("\n本期损益还未结转（损益类科目余额：%1%2），请先结转损益。")
                .arg(sheet.ProfitLossLeft > 0 ? QStringLiteral("利润") : QStringLiteral("亏损"),
                     amount(std::abs(sheet.ProfitLossLeft)));
  }
  return text;
}

void SetupBalanceSheetGrid(GridModel& grid) { SetupStatementGrid(BalanceSheetLayout(), grid); }

std::optional<BalanceSheet> LoadBalanceSheet(int period, GridModel& grid) {
  return ShowStatement(BalanceSheetLayout(), ComputeBalanceSheet(period), grid);
}

QString BalanceSheetPeriodLabel(const QString& year, int period) {
  return QStringLiteral("会计期间：") + ModAccountWrap::PeriodName(year, period);
}

QString BalanceSheetPrintHeader(const QString& year, int period, const QString& setName) {
  // The day comes from the calendar, so February gives 29 in 2008 and 28 in 2009. The clamp keeps
  // the month valid for QDate; a year text that is not a number becomes year 0, which QDate
  // rejects, and the day is then left empty.
  const QDate first(year.toInt(), std::clamp(period, 1, 12), 1);
  const QString lastDay = first.isValid() ? QStringLiteral("%1").arg(first.daysInMonth(), 2, 10, QLatin1Char('0')) : QString();
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c资产负债表/n") +
         QStringLiteral("/f2/n/f2/c") + year + QStringLiteral("年") + QString::number(period) + QStringLiteral("月") +
         lastDay + QStringLiteral("日") + QStringLiteral("/n/f2/n/f2  制表单位：") + setName +
         QStringLiteral("/r单位：元        /n/f2");
}

QStringList BalanceSheetExportHeader() { return BalanceSheetLayout().ExportHeader; }

}  // namespace Statements
