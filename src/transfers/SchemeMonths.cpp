/*
 * Decides whether a scheme's list of months holds a period, either given or taken from the open
 * account set.
 */
#include "transfers/SchemeMonths.h"

#include <QStringList>

#include "accountsets/AccountWrap.h"
#include "transfers/ClsAutoBillMaster.h"

namespace ModAutoBill {

bool RangesContain(const QString& ranges, int period) {
  for (const QString& entry : ranges.split(QLatin1Char(','))) {
    bool ok = false;
    const int month = entry.trimmed().toInt(&ok);
    // toInt gives 0 on failure, so without ok an unreadable entry would match period 0.
    if (ok && month == period) return true;
  }
  return false;
}

bool IsCurrentRangeInScheme(const ClsAutoBillMaster& scheme) {
  return RangesContain(scheme.Ranges, ModAccountWrap::AccountWrap().GetCurrentRange(false));
}

}  // namespace ModAutoBill
