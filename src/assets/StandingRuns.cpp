#include "assets/StandingRuns.h"

#include <QStringList>
#include <map>

#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"
#include "data/Database.h"
#include "data/Messages.h"

namespace ModStandingRuns {
namespace {

// "2009年4期、2009年5期".
QString PeriodsNamed(int year, const QList<int>& periods) {
  QStringList named;
  for (const int period : periods) named << ModAccountWrap::PeriodName(year, period);
  return named.join(QStringLiteral("、"));
}

}  // namespace

std::optional<QString> CorrectedCardNotice(const QString& code, int year, int period) {
  // Every later month with a run standing: one that charged the card nothing may owe it now.
  const auto ranges = Database::GetRecordset(
      QStringLiteral("SELECT DISTINCT GLC_Range FROM TBL_GLICharge WHERE GLC_MasterId IS NOT NULL AND GLC_Range > ? "
                     "AND GLC_Range <= 12 ORDER BY GLC_Range"),
      {period});
  if (!ranges) return std::nullopt;
  QList<int> stale;
  for (int r = 0; r < ranges->RecordCount(); ++r) {
    const int later = ranges->Value(r, 0).ToInt();
    std::optional<DbParams> params = ModDepreciation::Sql::Params(year, later);
    if (!params) return std::nullopt;
    params->push_back(code);
    // As the close of that month will judge it: what a run of it would charge the card now against
    // what its run recorded.
    const auto figures = Database::GetRecordset(
        QStringLiteral("SELECT (SELECT total(due.cents) FROM ") + ModDepreciation::Sql::DueCards() +
            QStringLiteral(" AS due WHERE due.GLI_GDZCId = ?6), (SELECT total(round(GLC_Amount * 100)) FROM "
                           "TBL_GLICharge WHERE GLC_GDZCId = ?6 AND GLC_Range = ?5 AND GLC_MasterId IS NOT NULL)"),
        *params);
    if (!figures || figures->RecordCount() == 0) return std::nullopt;
    if (qRound64(figures->Value(0, 0).ToDouble()) != qRound64(figures->Value(0, 1).ToDouble())) stale << later;
  }
  if (stale.isEmpty()) return QString();
  const QString which = PeriodsNamed(year, stale);
  return QStringLiteral("该固定资产已在") + which + QStringLiteral("按修改前的数据计提折旧，请重新生成") + which +
         QStringLiteral("的计提折旧凭证。");
}

std::optional<QString> CaughtUpNotice(int year, int period) {
  // The month's own run in its turn, with no later one standing, reads no card.
  const auto later = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM TBL_GLICharge WHERE GLC_Range > ? AND GLC_Range <= 12 AND "
                     "GLC_MasterId IS NOT NULL LIMIT 1)"),
      {period});
  if (!later) return std::nullopt;
  if (later->ToInt64() == 0) return QString();
  const std::optional<DbParams> params = ModDepreciation::Sql::Params(year, period);
  if (!params) return std::nullopt;
  // A later run that caught this month up brought the card, from where it stood before this month,
  // to its schedule at the last month the later runs reached; one that came after this month's own
  // run brought it there from this month's schedule, and its charge and what stood before fall a
  // month short.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT due.GLI_GDZCId, due.GLI_GDZCName, lc.firstRange FROM ") + ModDepreciation::Sql::DueCards() +
          QStringLiteral(" AS due JOIN (SELECT GLC_GDZCId AS laterId, min(GLC_Range) AS firstRange, max(GLC_Month) AS "
                         "lastMonth FROM TBL_GLICharge WHERE GLC_Range > ?5 AND GLC_MasterId IS NOT NULL AND "
                         "round(GLC_Amount * 100) <> 0 GROUP BY GLC_GDZCId) AS lc ON lc.laterId = due.GLI_GDZCId "
                         "WHERE due.cents > 0 AND due.taken + due.later >= ") +
          ModDepreciation::Sql::AccumulatedAfter(QStringLiteral("due"), QStringLiteral("lc.lastMonth")) +
          QStringLiteral(" ORDER BY due.GLI_GDZCId"),
      *params);
  if (!rows) return std::nullopt;
  std::map<int, QStringList> byRun;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    byRun[rows->Value(r, 2).ToInt()] << QStringLiteral("[") + rows->Value(r, 0).ToString() + QLatin1Char(' ') +
                                            rows->Value(r, 1).ToString() + QStringLiteral("]");
  }
  if (byRun.empty()) return QString();
  QString text;
  QList<int> runs;
  for (const auto& [run, cards] : byRun) {
    text += QStringLiteral("固定资产") + cards.join(QStringLiteral("、")) + QStringLiteral("本期的折旧已由") +
            ModAccountWrap::PeriodName(year, run) + QStringLiteral("的计提折旧凭证补提。");
    runs << run;
  }
  return text + QStringLiteral("本期再计提后，请重新生成") + PeriodsNamed(year, runs) +
         QStringLiteral("的计提折旧凭证，否则这些折旧将重复计提。");
}

void TellCorrectedCard(const QString& code) {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<int> period = set.ReadCurrentRange(true);
  const std::optional<int> year = period ? set.ReadYear() : std::nullopt;
  if (!year) return;
  const std::optional<QString> notice = CorrectedCardNotice(code, *year, *period);
  if (!notice) {
    ModCommon::ShowInternalError();
    return;
  }
  if (!notice->isEmpty()) ModCommon::ShowMsg(*notice, Msg::OKOnly + Msg::Exclamation);
}

bool ConfirmRun(int year, int period) {
  const std::optional<QString> notice = CaughtUpNotice(year, period);
  if (!notice) {
    ModCommon::ShowInternalError();
    return false;
  }
  if (notice->isEmpty()) return true;
  return ModCommon::ShowMsg(*notice + QStringLiteral("\n是否继续生成计提折旧凭证？"),
                            Msg::YesNo + Msg::Question + Msg::DefaultButton2) == Msg::Yes;
}

}  // namespace ModStandingRuns
