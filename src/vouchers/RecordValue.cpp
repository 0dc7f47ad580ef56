/*
 * Converts a stored value to a double, a 32-bit whole number or text, with nullopt where no
 * conversion applies; Whole builds on Number, so both read text alike.
 */
#include "vouchers/RecordValue.h"

#include <limits>

#include "data/VbFormat.h"

namespace ModRecordValue {

std::optional<double> Number(const DbValue& value) {
  switch (value.kind()) {
    case DbValue::Kind::Integer:
    case DbValue::Kind::Real:
      return value.ToDouble();
    case DbValue::Kind::Text: {
      bool ok = false;
      const double number = value.ToString().trimmed().toDouble(&ok);
      if (ok) return number;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<qint32> Whole(const DbValue& value) {
  const std::optional<double> number = Number(value);
  if (!number) return std::nullopt;
  const double rounded = ModFormat::VbRound(*number);
  // The range is tested on the rounded double before the cast, since casting a double beyond
  // qint32 is undefined; 2147483647.4 rounds into range and passes.
  if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) return std::nullopt;
  return static_cast<qint32>(rounded);
}

std::optional<QString> Text(const DbValue& value) {
  if (!value.HasValue() || value.kind() == DbValue::Kind::Blob) return std::nullopt;
  return value.ToString();
}

}  // namespace ModRecordValue
