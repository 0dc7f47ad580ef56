#pragma once

#include <QString>
#include <optional>

#include "report/GridTypes.h"

// How number cells read and show their values.
namespace GridNumbers {

// The number a text stands for: blanks around it and thousands separators allowed ("1,234.50",
// " -7 "); nothing for an empty text or one that is not a number.
std::optional<double> Parse(const QString& text);

// What the leading characters of a text read as: optional blanks, a sign, digits and one point;
// reading stops at anything else. "12.5元" reads 12.5, "1,234.50" reads 1, "" and "abc" read 0.
double LeadingValue(const QString& text);

// The stored form of a value: plain digits with up to fifteen significant figures ("1234.5").
QString Canonical(double value);

// A value as its cell shows it: the format's decimals, rounded half away from zero, with or
// without thousands separators ("1,234.50").
QString Format(double value, const Grid::NumberFormat& format);

// The value rounded as its cell shows it.
double Rounded(double value, const Grid::NumberFormat& format);

}  // namespace GridNumbers
