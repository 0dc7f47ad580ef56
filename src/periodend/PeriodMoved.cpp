#include "periodend/PeriodMoved.h"

#include "accountsets/AccountWrap.h"

namespace PeriodMoved {

QString What(int year, int read, int now) {
  const bool closed = now > read;
  return ModAccountWrap::PeriodName(year, closed ? read : now) +
         (closed ? QStringLiteral("已被其它程序结账") : QStringLiteral("已被其它程序反结账"));
}

QString Refusal(int year, int read, int now, const QString& action) {
  return QStringLiteral("由于") + What(year, read, now) + QStringLiteral("，所以无法") + action + QStringLiteral("。");
}

}  // namespace PeriodMoved
