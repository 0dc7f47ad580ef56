#pragma once

#include <QString>
#include <optional>

#include "data/DbValue.h"

// How the voucher records take a value of any kind: a number stays a number, a text holding a
// number becomes that number, numbers given to a text field become their decimal text. Nothing
// is answered when the value cannot be converted (a text that is not a number for a numeric
// field) or is null.
namespace ModRecordValue {

std::optional<double> Number(const DbValue& value);
// A whole number of 32 bits, rounded as the old runtime rounded (half to even).
std::optional<qint32> Whole(const DbValue& value);
std::optional<QString> Text(const DbValue& value);

}  // namespace ModRecordValue
