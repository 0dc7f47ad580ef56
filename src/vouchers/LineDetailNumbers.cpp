/*
 * Turns box text into exact four-decimal figures and back, and tells which values are too large to
 * write. Text is parsed to a double, rounded, and kept as a whole count of ten-thousandths.
 * Products are worked out on those counts, in 128 bits.
 */
#include "vouchers/LineDetailNumbers.h"

#include <cmath>
#include <limits>

#include "widgets/NumberBox.h"
#include "data/Amount.h"
#include "data/VbFormat.h"

namespace LineDetail {

namespace {

constexpr qint64 kScale = 10000;
// The largest box value, in ten-thousandths.
constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max();

}  // namespace

Fixed Fixed::Of(const QString& text) { return FromDouble(ModCommon::BoxValue(text).value_or(0.0)); }

Fixed Fixed::FromDouble(double value) {
  const double units = std::round(Amount::Round(value, 4) * double(kScale));
  // The bound lies just below the qint64 limit, beyond which the cast would be undefined; such a
  // value becomes 0.
  if (!std::isfinite(units) || std::fabs(units) >= 9.2e18) return Fixed();
  return Fixed(qint64(units));
}

std::optional<Fixed> Fixed::Times(Fixed other) const {
  __extension__ using Wide = __int128;
  const Wide product = Wide(units_) * Wide(other.units_);
  Wide quotient = product / kScale;
  const Wide remainder = product % kScale;
  const Wide twice = (remainder < 0 ? -remainder : remainder) * 2;
  // A tie goes to the even neighbour: 0.0005 × 0.5 stays at 0.0002, while 0.0015 × 0.5 goes from
  // 0.0007 to 0.0008.
  if (twice > kScale || (twice == kScale && quotient % 2 != 0)) quotient += product < 0 ? -1 : 1;
  if (quotient > Wide(kMaxUnits) || quotient < -Wide(kMaxUnits)) return std::nullopt;
  return Fixed(qint64(quotient));
}

bool TooLarge(double value, int decimals) {
  if (!std::isfinite(value)) return true;
  const Amount::Decimal rounded = Amount::RoundDecimal(value, decimals);
  // 99999999999 passes with 11 places, while its negative counts 12 and is too large.
  return rounded.whole.size() + (rounded.negative ? 1 : 0) > 11;
}

bool TooLarge(Fixed value, int decimals) { return TooLarge(value.ToDouble(), decimals); }

bool TooLarge(const std::optional<Fixed>& value, int decimals) { return !value || TooLarge(*value, decimals); }

QString AmountText(double value) { return ModFormat::FormatNumber(value, kAmountPattern); }

QString AmountText(Fixed value) { return AmountText(value.ToDouble()); }

}  // namespace LineDetail
