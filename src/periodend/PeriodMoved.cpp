#include "periodend/PeriodMoved.h"

namespace PeriodMoved {

QString What(int year, int read, int now) {
  const bool closed = now > read;
  return QString::number(year) + QStringLiteral("年") + QString::number(closed ? read : now) +
         (closed ? QStringLiteral("期已被其它程序结账") : QStringLiteral("期已被其它程序反结账"));
}

QString Refusal(int year, int read, int now, const QString& action) {
  return QStringLiteral("由于") + What(year, read, now) + QStringLiteral("，所以无法") + action + QStringLiteral("。");
}

}  // namespace PeriodMoved
