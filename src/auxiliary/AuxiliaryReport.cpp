#include "auxiliary/AuxiliaryReport.h"

#include <QStringList>
#include <algorithm>

#include "auxiliary/Dimensions.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "opening/OpeningChart.h"
#include "opening/OpeningPeriod.h"
#include "opening/OpeningRows.h"

namespace Auxiliary {
namespace {

constexpr int kLastPeriod = 12;

}  // namespace

QStringList DimensionLabels() {
  QStringList labels;
  for (const auto& d : kDimensions) labels << QString::fromUtf16(d.label);
  return labels;
}

QString CodeOfEntry(const QString& entry) { return entry.section(QLatin1Char('-'), 0, 0); }

std::optional<std::vector<ReportAccount>> ReadReportAccounts(int dimension) {
  const auto chart = Opening::ReadChart();
  // A chart that cannot be read is told, never offered as one without accounts kept by items.
  if (!chart) {
    ModCommon::ShowInternalError(QStringLiteral("辅助核算"));
    return std::nullopt;
  }
  std::vector<ReportAccount> accounts;
  if (!DimensionByNumber(dimension)) return accounts;
  for (const auto& account : *chart) {
    const auto flagged = account.Dimensions();
    if (account.leaf && std::find(flagged.begin(), flagged.end(), dimension) != flagged.end())
      accounts.push_back({account.code, account.name});
  }
  return accounts;
}

std::vector<int> PeriodChoices(int startMonth, int maxStoredRange) {
  const int last = std::min(maxStoredRange + 1, kLastPeriod);
  std::vector<int> periods;
  for (int p = std::max(startMonth, 1); p <= last; ++p) periods.push_back(p);
  return periods;
}

std::optional<std::vector<int>> ReadPeriodChoices() {
  const auto max = Database::GetValue(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  if (!max || !max->HasValue()) return std::nullopt;
  // The periods begin at the set's start, never at a default that stood in for a start unread.
  const auto first = Opening::ReadFirstBookMonth();
  if (!first) return std::nullopt;
  return PeriodChoices(*first, max->ToInt());
}

ConditionFault CheckConditions(const QString& dimensionText, const QString& accountText, const QString& startText,
                               const QString& endText) {
  if (dimensionText.isEmpty()) return ConditionFault::NoDimension;
  if (accountText.isEmpty()) return ConditionFault::NoAccount;
  if (startText.toInt() > endText.toInt()) return ConditionFault::StartAfterEnd;
  return ConditionFault::None;
}

QString ConditionMessage(ConditionFault fault) {
  switch (fault) {
    case ConditionFault::NoDimension: return QStringLiteral("请选择辅助核算。");
    case ConditionFault::NoAccount: return QStringLiteral("请选择会计科目。");
    case ConditionFault::StartAfterEnd: return QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。");
    case ConditionFault::None: break;
  }
  return {};
}

bool ReportRow::IsZero() const {
  for (double v : {debitOpening, creditOpening, debitMovement, creditMovement, debitClosing, creditClosing}) {
    if (!Amount::IsZero(Amount::Round(v, 2))) return false;
  }
  return true;
}

int LowestPeriod(int firstPeriod, int startMonth) { return firstPeriod == startMonth ? firstPeriod - 1 : firstPeriod; }

std::optional<std::vector<ReportRow>> ReadReportRows(const ReportQuery& query) {
  const Dimension* dimension = DimensionByNumber(query.dimension);
  if (!dimension) return std::vector<ReportRow>{};
  // The opening period decides which rows are read and how the opening row reads: a start that
  // cannot be read leaves no balances to show.
  const std::optional<int> firstMonth = Opening::ReadFirstBookMonth();
  if (!firstMonth) return std::nullopt;
  const int openingPeriod = *firstMonth - 1;
  // The name is looked up as the item lists match ids (ignoring case); a subquery rather than a
  // join, so that an older file holding an id twice never repeats a balance row.
  QString sql = QStringLiteral(
                    "SELECT r.CSR_Range, r.CSR_HSId, (SELECT m.%2 FROM %3 m WHERE m.%1 = r.CSR_HSId COLLATE NOCASE "
                    "LIMIT 1), r.CSR_DebitAmountQC, r.CSR_CreditAmountQC, r.CSR_DebitAmountBQ, "
                    "r.CSR_CreditAmountBQ, r.CSR_DebitAmountQM, r.CSR_CreditAmountQM FROM TBL_FZHSRest r "
                    "WHERE r.CSR_AccCode = ? AND r.CSR_HSType = ?")
                    .arg(QLatin1String(dimension->idColumn), QLatin1String(dimension->nameColumn),
                         QLatin1String(dimension->masterTable));
  DbParams params{query.accountCode, query.dimension};
  if (query.lastPeriod) {
    // Each period by itself: item balances are keyed by period first, so every period is one look-up
    // of the account's rows, where a span of periods would read every account's.
    QStringList periods;
    const int first = LowestPeriod(query.firstPeriod.value_or(0), *firstMonth);
    for (int p = first; p <= *query.lastPeriod; ++p) {
      periods << QStringLiteral("?");
      params.push_back(p);
    }
    sql += QStringLiteral(" AND r.CSR_Range IN (") + periods.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  sql += QStringLiteral(" ORDER BY r.CSR_HSId, r.CSR_Range, r.CSR_Serial");
  const auto stored = Database::GetRecordset(sql, params);
  if (!stored) return std::nullopt;
  std::vector<ReportRow> rows;
  rows.reserve(size_t(stored->RecordCount()));
  for (int r = 0; r < stored->RecordCount(); ++r) {
    const auto amount = [&stored, r](int c) { return stored->Value(r, c).ToDouble(); };
    const int period = stored->Value(r, 0).ToInt();
    Opening::Figures figures{{amount(3), amount(4)}, {amount(5), amount(6)}, {amount(7), amount(8)}};
    // A row of the opening period is read as the opening windows read it.
    if (period == openingPeriod) figures = Opening::OpeningItemRow(figures, openingPeriod);
    ReportRow row{period,
                  stored->Value(r, 1).ToString(),
                  stored->Value(r, 2).ToString(),
                  figures.qc.debit,
                  figures.qc.credit,
                  figures.bq.debit,
                  figures.bq.credit,
                  figures.qm.debit,
                  figures.qm.credit};
    if (query.hideZero && row.IsZero()) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

QString AccountLabel(const QString& entry) {
  const int dash = entry.indexOf(QLatin1Char('-'));
  const QString code = dash < 0 ? entry : entry.left(dash);
  const QString name = dash < 0 ? QString() : entry.mid(dash + 1);
  return QStringLiteral("会计科目：(") + code + QLatin1Char(')') + name;
}

QString PeriodLabel(const QString& year, const QString& firstText, const QString& lastText) {
  const QString first = QStringLiteral("会计期间：") + year + QStringLiteral("年") + firstText + QStringLiteral("期");
  if (firstText == lastText) return first;
  return first + QStringLiteral("—") + year + QStringLiteral("年") + lastText + QStringLiteral("期");
}

QStringList ExportHeaderRows() {
  return {QStringLiteral("R1:期间,R1:项目代码,R1:项目名称,C1:期初余额,,C1:本期发生额,,C1:期末余额"),
          QStringLiteral(",,,1:借方,1:贷方,1:借方,1:贷方,1:借方,1:贷方")};
}

}  // namespace Auxiliary
