/*
 * Answers figure questions about one period's income and expense accounts and builds, shows and
 * labels the profit statement. Each calculation starts from a single ProfitSource::Read, whose
 * failure travels on as an empty optional. LoadProfitStatement runs the whole path: ComputeSheet
 * turns the layout's terms into figures, and ShowStatement writes them to the grid or empties it.
 * SetupProfitGrid has to come first, since loading writes figures only and leaves captions and
 * formats alone.
 */
#include "statements/ProfitStatement.h"

#include "accountsets/AccountWrap.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "report/GridModel.h"
#include "statements/ProfitFigures.h"
#include "statements/StatementGrid.h"

namespace Statements {
namespace {

const QString kProfitStatementTitle = QStringLiteral("利润表");

// Wraps the answer of ask in an optional, so ask must return a plain value; an optional one would
// come back nested. Every call reads the period anew, whereas ProfitFigures reads once for a whole
// list of accounts.
template <typename Ask>
auto FromSource(int period, Ask&& ask) -> std::optional<decltype(ask(std::declval<const ProfitSource&>()))> {
  const auto source = ProfitSource::Read(period);
  if (!source) {
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return ask(*source);
}

}  // namespace

// Does without FromSource because RstMonth is already optional. An empty answer has two causes,
// and only the failed read shows a message.
std::optional<double> RST_month(const QString& code, int period) {
  const auto source = ProfitSource::Read(period);
  if (!source) {
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return source->RstMonth(code);
}
std::optional<double> RST_year(const QString& code, int period) {
  return FromSource(period, [&](const ProfitSource& s) { return s.RstYear(code); });
}
std::optional<double> BILL_month(const QString& code, int period) {
  return FromSource(period, [&](const ProfitSource& s) { return s.BillMonth(code); });
}
std::optional<double> BILL_year(const QString& code, int period) {
  return FromSource(period, [&](const ProfitSource& s) { return s.BillYear(code); });
}
std::optional<bool> IsProfitLoss(int period) {
  const auto source = ProfitSource::Read(period);
  if (!source) return std::nullopt;
  return source->IsProfitLoss();
}

std::optional<std::vector<AccountProfit>> ProfitFigures(const QStringList& codes, int period) {
  const auto source = ProfitSource::Read(period);
  if (!source) return std::nullopt;
  std::vector<AccountProfit> out;
  out.reserve(std::size_t(codes.size()));
  for (const QString& code : codes) {
    const auto f = source->Statement(code);
    out.push_back({code, f.Month, f.Year});
  }
  return out;
}

std::optional<ProfitStatement> ComputeProfitStatement(int period) {
  const auto source = ProfitSource::Read(period);
  if (!source) return std::nullopt;
  ProfitStatement statement;
  statement.Period = period;
  // The term's Op plays no part here: its code picks the figures and ComputeSheet applies its
  // sign. With 5102 at 400 and 5405 at 150, row 6 gets 400 - 150 = 250. A missing month figure
  // counts as 0 in the sums.
  statement.Figures = ComputeSheet(ProfitLayout(), [&](const Term& t, int k) {
    const auto f = source->Statement(t.Code);
    return k == 0 ? f.Month.value_or(0.0) : f.Year;
  });
  return statement;
}

void SetupProfitGrid(GridModel& grid) { SetupStatementGrid(ProfitLayout(), grid); }

std::optional<ProfitStatement> LoadProfitStatement(int period, GridModel& grid) {
  Database::ClearFailure();
  auto statement = ComputeProfitStatement(period);
  // A question about the set that met the damaged year (its periods, its record) was told, and its
  // answer stood in as a default: figures worked out on it are none to show.
  if (statement && ModCommon::MetDamage()) statement.reset();
  if (!statement) ModCommon::ShowInternalError(kProfitStatementTitle);
  return ShowStatement(ProfitLayout(), std::move(statement), grid);
}

QString ProfitPeriodLabel(const QString& year, int period) {
  return QStringLiteral("会计期间：") + ModAccountWrap::PeriodName(year, period);
}

QString ProfitPrintHeader(const QString& periodLabel, const QString& setName) {
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c利润表/n") +
         QStringLiteral("/f2/n/n/f2/c") + periodLabel + QStringLiteral("/n/f2/n/f2  制表单位：") + setName +
         QStringLiteral("/r单位：元        /n/f2");
}

QStringList ProfitExportHeader() { return ProfitLayout().ExportHeader; }

}  // namespace Statements
