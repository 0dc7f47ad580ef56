#pragma once

#include <QString>
#include <QtGlobal>

// Money is kept in doubles; every stored sum and every comparison of amounts goes through these
// so that binary noise (0.1 + 0.2) never unbalances a voucher.
namespace Amount {

// How a value exactly halfway between two results is resolved.
enum class Tie {
  AwayFromZero,  // 2.5 -> 3, -2.5 -> -3: amounts and displayed figures
  ToEven,        // 2.5 -> 2, 3.5 -> 4: where the books ask for banker's rounding
};

// A rounded value as decimal digits, so that display code never goes back through binary.
struct Decimal {
  bool negative = false;  // never set when every digit is zero
  QString whole;          // integer digits without leading zeros; empty when the integer part is 0
  QString fraction;       // exactly the requested number of digits
};

// Rounds through the value's decimal reading (its first 15 significant digits, the precision a
// double carries faithfully), so 2.675 and 1.005 round as written rather than as stored.
Decimal RoundDecimal(double value, int digits, Tie tie = Tie::AwayFromZero);

// The double nearest to the decimal (so a rounded 0.30 compares equal to the literal 0.3).
double ToDouble(const Decimal& decimal);

// Half away from zero at the given decimals: 2.675 -> 2.68, -0.005 -> -0.01.
double Round(double value, int digits = 2);

// Whether two amounts agree once rounded to the given decimals.
bool Equal(double a, double b, int digits = 2);

// An amount whose absolute value is at most 1e-7 counts as nothing.
bool IsZero(double value);

// An amount rounded to the cent, as a whole number of cents: sums of cents add up exactly.
qint64 Cents(double amount);
// A number of cents (whole, or as SQL sums them) as an amount rounded to the cent.
double FromCents(double cents);

}  // namespace Amount
