#pragma once

#include <QString>

class QDateTime;

// The Format patterns the books are written against ("##,###,###,##0.00", "yyyy-mm-dd", ...).
namespace ModFormat {

// Number patterns: "0" always prints a digit, "#" only a significant one; a "," in the integer
// part groups thousands; "." starts the decimals. Other text is printed as it stands ("\x" and
// "..." print x and the quoted text). Rounds half away from zero at the decimal placeholders.
// After the point, "#" placeholders behind the last "0" drop trailing zeros; those in front of a
// "0" print like "0" ("#0.#0" always shows two decimals). An empty pattern gives the plain number.
QString FormatNumber(double value, const QString& pattern);

// Date patterns: yyyy, yy, m/mm (month, or minutes right after an hour), d/dd, h/hh (00-23),
// n/nn (minutes), s/ss; letters in any case, anything else printed as it stands.
QString FormatDate(const QDateTime& moment, const QString& pattern);

// What SQL's format(value, pattern) does with stored text: dates by FormatDate, numbers by
// FormatNumber, anything else unchanged.
QString Format(const QString& valueText, const QString& pattern);

// Banker's rounding (half to even) at the given decimals: 2.5 -> 2, 3.5 -> 4, 2.345 -> 2.34.
double VbRound(double value, int digits = 0);

}  // namespace ModFormat
