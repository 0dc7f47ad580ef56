#include "assets/Disposal.h"

#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"
#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/Messages.h"

namespace ModDisposal {
namespace {

int MonthIndex(const QDate& date) { return date.year() * 12 + date.month(); }

const QString kNoCutDate = QStringLiteral("减少日期不是有效的日期，不能减少。");

bool Refuse(const QString& text) {
  ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation);
  return false;
}

}  // namespace

std::optional<SetFacts> ReadSetFacts() {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const std::optional<bool> started = wrap.ReadStartStatus();
  const std::optional<QString> startDate = started ? wrap.ReadStartDate() : std::nullopt;
  const std::optional<int> year = startDate ? wrap.ReadYear() : std::nullopt;
  const std::optional<int> period = year ? wrap.ReadCurrentRange(true) : std::nullopt;
  if (!period) return std::nullopt;
  return SetFacts{*started, *startDate, *year, *period};
}

QDate InitialDate(const SetFacts& facts, const QString& cardCutDate) {
  const QDate stored = QDate::fromString(cardCutDate.trimmed(), Qt::ISODate);
  if (stored.isValid()) return stored;
  if (facts.started) return ModAccountWrap::GetCurrentRangeEndDate();
  const QDate start = QDate::fromString(facts.startDate, Qt::ISODate);
  return start.isValid() ? start : ModAccountWrap::GetCurrentRangeEndDate();
}

bool CheckGDZCCutDate(const QDate& picked, const SetFacts& facts) {
  const QDate start = QDate::fromString(facts.startDate, Qt::ISODate);
  if (facts.started) {
    // The fiscal year of the open file: the start date's year holds only in the set's first year,
    // and taking it later would refuse every date of the current period.
    const int year = facts.fiscalYear > 0 ? facts.fiscalYear : start.year();
    const QDate periodStart(year, facts.currentPeriod, 1);
    if (!picked.isValid() || !periodStart.isValid() || MonthIndex(picked) != MonthIndex(periodStart)) {
      return Refuse(QStringLiteral("减少日期必须在当前会计期间之内。"));
    }
    return true;
  }
  if (!picked.isValid() || !start.isValid() || MonthIndex(picked) >= MonthIndex(start)) {
    return Refuse(QStringLiteral("减少日期必须在当前会计期间之前。"));
  }
  return true;
}

Refusal CheckData(const QDate& picked, const QString& methodText, const SetFacts& facts) {
  if (!CheckGDZCCutDate(picked, facts)) return Refusal::Date;
  if (methodText.trimmed().isEmpty()) {
    Refuse(QStringLiteral("请选择固定资产减少方式。"));
    return Refusal::Method;
  }
  return Refusal::None;
}

int MethodId(const QString& methodText, const ModCommonKind::KindList& methods) {
  const ClsCommonKind* method = ModCommonKind::FindKindByName(methodText, methods);
  return method ? method->ID : 0;
}

QDate CutDate(const CardDisposal& disposal, const QDate& voucherDate) {
  const QString text = disposal.cutDate.trimmed();
  return text.isEmpty() ? voucherDate : QDate::fromString(text, Qt::ISODate);
}

DbStatement StoreStatement(const QString& cardId, qint32 masterId, const CardDisposal& disposal,
                           const QDate& voucherDate) {
  // The date judged is the date stored: both are CutDate's.
  return DbStatement(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCCutBillId = ?, GLI_IsClean = 1, GLI_GDZCCutDate = ?, "
                                    "GLI_GDZCCutType = ? WHERE GLI_GDZCId = ?"),
                     {masterId, DbValue(CutDate(disposal, voucherDate)), disposal.cutType, cardId});
}

std::optional<QString> ChargedLaterRefusal(const QString& cardId, const QDate& cutDate) {
  // A card disposed of on no date would leave every later run's charge standing unseen.
  if (!cutDate.isValid()) return kNoCutDate;
  const std::optional<int> read = ModAccountWrap::AccountWrap().ReadYear();
  if (!read) return std::nullopt;
  const int year = *read;
  // The periods of the open year after the disposal's month: all of them for a date of a year
  // before, none for one of a year after.
  const int after = cutDate.year() < year ? 0 : cutDate.year() > year ? 12 : cutDate.month();
  const std::optional<QStringList> named = ChargedPeriods(cardId, after);
  if (!named) return std::nullopt;
  if (named->isEmpty()) return QString();
  const QString which = named->join(QStringLiteral("、"));
  const QString those = named->size() == 1 ? QStringLiteral("该期") : QStringLiteral("这些期间");
  return QStringLiteral("该固定资产已在") + which + QStringLiteral("计提折旧，减少日期不能早于") + those +
         QStringLiteral("。请先删除") + which + QStringLiteral("的计提折旧凭证。");
}

std::optional<QStringList> ChargedPeriods(const QString& cardId, int after) {
  // A run that charged the card nothing left the ledger as if it had not seen it; the charges
  // carried from the year before have no voucher.
  const auto periods = Database::GetRecordset(
      QStringLiteral("SELECT DISTINCT GLC_Range FROM TBL_GLICharge WHERE GLC_GDZCId = ? AND GLC_MasterId IS NOT NULL "
                     "AND GLC_Range > ? AND round(GLC_Amount * 100) <> 0 ORDER BY GLC_Range"),
      {cardId, after});
  if (!periods) return std::nullopt;
  QStringList named;
  if (periods->RecordCount() == 0) return named;
  // The year only names what there is to name.
  const std::optional<int> year = ModAccountWrap::AccountWrap().ReadYear();
  if (!year) return std::nullopt;
  for (int row = 0; row < periods->RecordCount(); ++row) {
    named << ModAccountWrap::PeriodName(*year, periods->Value(row, 0).ToInt());
  }
  return named;
}

std::optional<QString> UnchargedMonthRefusal(const QString& cardId, const QDate& cutDate) {
  if (!cutDate.isValid()) return kNoCutDate;
  const std::optional<int> year = ModAccountWrap::AccountWrap().ReadYear();
  if (!year) return std::nullopt;
  // Only a month of the open year has a run to wait for.
  if (cutDate.year() != *year) return QString();
  const int period = cutDate.month();
  const std::optional<bool> run = ModDepreciation::HasRun(*year, period);
  if (!run) return std::nullopt;
  const std::optional<DbParams> params = ModDepreciation::Sql::Params(*year, period);
  if (!params) return std::nullopt;
  // A month before the set's start has no run: the card's figure there is what was typed.
  if (*year * 12 + period < params->at(3).ToInt()) return QString();
  DbParams owed = *params;
  owed.push_back(cardId);
  // What the month owes the card against what its run, if any, recorded for it: a run made before
  // the card was due (bought in a month reopened after it) charged it nothing, and made again
  // after the disposal it would charge the month into 1502 with no card left to take it out.
  const auto figures = Database::GetRecordset(
      QStringLiteral("SELECT total(due.cents), total(coalesce(due.recorded, 0)) FROM ") +
          ModDepreciation::Sql::DueCards() + QStringLiteral(" AS due WHERE due.GLI_GDZCId = ?6"),
      owed);
  if (!figures || figures->RecordCount() == 0) return std::nullopt;
  const qint64 cents = qRound64(figures->Value(0, 0).ToDouble());
  const QString month = ModAccountWrap::PeriodName(*year, period);
  if (!*run) {
    if (cents <= 0) return QString();
    return QStringLiteral("该固定资产") + month + QStringLiteral("的折旧尚未计提，请先生成") + month +
           QStringLiteral("的计提折旧凭证，再减少。");
  }
  if (cents == qRound64(figures->Value(0, 1).ToDouble())) return QString();
  return QStringLiteral("该固定资产") + month + QStringLiteral("的折旧未计入本期计提折旧凭证，请先重新生成") + month +
         QStringLiteral("的计提折旧凭证，再减少。");
}

std::optional<QString> RunsRefusal(const QString& cardId, const QDate& cutDate) {
  const std::optional<QString> later = ChargedLaterRefusal(cardId, cutDate);
  if (!later || !later->isEmpty()) return later;
  return UnchargedMonthRefusal(cardId, cutDate);
}

}  // namespace ModDisposal
