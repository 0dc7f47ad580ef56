#pragma once

#include <QString>

class ClsAutoBillMaster;

// Whether a transfer scheme may run in a period: its months ("1,2,12") hold the period.
namespace ModAutoBill {

// True when one of the comma-separated months is the period. Blanks around a month are allowed;
// an entry that is not a whole number matches nothing.
bool RangesContain(const QString& ranges, int period);

// RangesContain for the open set's current period (13 when every period is closed, which no
// scheme holds).
bool IsCurrentRangeInScheme(const ClsAutoBillMaster& scheme);

}  // namespace ModAutoBill
