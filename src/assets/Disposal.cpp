#include "assets/Disposal.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "data/Messages.h"

namespace ModDisposal {
namespace {

int MonthIndex(const QDate& date) { return date.year() * 12 + date.month(); }

bool Refuse(const QString& text) {
  ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation);
  return false;
}

}  // namespace

SetFacts ReadSetFacts() {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  SetFacts facts;
  facts.started = wrap.IsStartStatusTrue();
  facts.startDate = wrap.GetStartDate();
  facts.fiscalYear = wrap.GetYear().toInt();
  facts.currentPeriod = wrap.GetCurrentRange(true);
  return facts;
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

DbStatement StoreStatement(const QString& cardId, qint32 masterId, const CardDisposal& disposal,
                           const QDate& voucherDate) {
  const QString date = disposal.cutDate.trimmed().isEmpty() ? voucherDate.toString(Qt::ISODate) : disposal.cutDate;
  return DbStatement(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCCutBillId = ?, GLI_IsClean = 1, GLI_GDZCCutDate = ?, "
                                    "GLI_GDZCCutType = ? WHERE GLI_GDZCId = ?"),
                     {masterId, date, disposal.cutType, cardId});
}

}  // namespace ModDisposal
