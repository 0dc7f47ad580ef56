// Brings Money's rounding in for the rest of the file, and so for the files after it in a unit.
#include <cmath>

namespace Money {
double Round(double value) { return std::round(value * 100) / 100; }
}  // namespace Money

using Money::Round;

double FirstTotal(double value) { return Round(value); }
