#pragma once

#include <QString>

namespace ModClose {

// "本月未计提折旧" when period p of year y has no depreciation voucher while some fixed asset is
// due for depreciation in it; "" otherwise. A failed query shows the internal-error message and
// answers "", so that the close can go on.
QString DepreciationWarning(int year, int period);

}  // namespace ModClose
