#include "periodend/PeriodMoved.h"

#include "accountsets/AccountWrap.h"
#include "data/BusyText.h"

namespace PeriodMoved {
namespace {

// A user may keep several sets open in several copies: the month is named with its set, as the
// set-in-use text names it.
QString PeriodOfSet(int year, int period) {
  return QStringLiteral("账套【") + ModCommon::OpenSetName() + QStringLiteral("】的") + ModAccountWrap::PeriodName(year, period);
}

}  // namespace

QString What(int year, int read, int now) {
  const bool closed = now > read;
  return PeriodOfSet(year, closed ? read : now) +
         (closed ? QStringLiteral("已被其它程序结账") : QStringLiteral("已被其它程序反结账"));
}

QString Refusal(int year, int read, int now, const QString& action) {
  return QStringLiteral("由于") + What(year, read, now) + QStringLiteral("，所以无法") + action + QStringLiteral("。");
}

QString ClosingUnderWay(int year, int period, const QString& action) {
  return QStringLiteral("由于") + PeriodOfSet(year, period) + QStringLiteral("正由其它程序结账，所以无法") +
         action + QStringLiteral("，请在结账完成后重试。");
}

QString InUse(const QString& set) { return ModCommon::SetInUseText(set); }
QString InUse() { return ModCommon::SetInUseText(); }

QString VoucherDeleted() { return QStringLiteral("该凭证已被其它程序删除。"); }

QString RestoreUnderWay(const QString& set) {
  return QStringLiteral("账套【") + set + QStringLiteral("】正在被其它程序恢复，请在恢复完成后重试。");
}

}  // namespace PeriodMoved
