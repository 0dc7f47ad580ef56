#pragma once

#include <QString>

namespace ModClose {

// "本月未计提折旧" when period p of year y has no depreciation voucher while some fixed asset is
// due for depreciation in it; "本月计提折旧凭证与固定资产卡片不符，请重新计提折旧" when its voucher books other
// amounts than a run of the month would book now (a card corrected after the run); "" otherwise. A failed query shows the internal-error message and
// answers "", so that the close can go on.
QString DepreciationWarning(int year, int period);

}  // namespace ModClose
