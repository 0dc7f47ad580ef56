#include "report/GridNumbers.h"

#include <cmath>

#include "data/FigureText.h"
#include "data/VbFormat.h"

namespace GridNumbers {

std::optional<double> Parse(const QString& text) {
  const std::optional<QString> plain = FigureText::WithoutSeparators(text);
  if (!plain || plain->isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = plain->toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

double LeadingValue(const QString& text) {
  int i = 0;
  const int n = int(text.size());
  while (i < n && text[i] == QLatin1Char(' ')) ++i;
  const int start = i;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
  bool point = false;
  bool digits = false;
  while (i < n) {
    const QChar c = text[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digits = true;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!digits) return 0;
  return text.mid(start, i - start).toDouble();
}

namespace {

// The text of a whole number of cents, |cents| < 10^15: what the general form gives for it, made
// without its digit conversion, which a ledger of thousands of amounts would run for each.
QString CentsText(qint64 cents) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* p = end;
  const bool negative = cents < 0;
  quint64 rest = negative ? quint64(-cents) : quint64(cents);
  const int fraction = int(rest % 100);
  rest /= 100;
  if (fraction != 0) {
    if (fraction % 10 != 0) *--p = char('0' + fraction % 10);
    *--p = char('0' + fraction / 10);
    *--p = '.';
  }
  do {
    *--p = char('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (negative) *--p = '-';
  return QString::fromLatin1(p, end - p);
}

}  // namespace

QString Canonical(double value) {
  if (value == 0) return QStringLiteral("0");
  // Amounts are mostly whole cents: when the value is the double nearest to its cents, fifteen
  // significant digits give those cents back and nothing more.
  if (std::abs(value) < 1e13) {
    const auto cents = static_cast<qint64>(std::llround(value * 100));
    if (static_cast<double>(cents) / 100 == value) return CentsText(cents);
  }
  return QString::number(value, 'g', 15);
}

QString Format(double value, const Grid::NumberFormat& format) {
  QString pattern = format.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (format.decimals > 0) pattern += QLatin1Char('.') + QString(format.decimals, QLatin1Char('0'));
  return ModFormat::FormatNumber(value, pattern);
}

double Rounded(double value, const Grid::NumberFormat& format) {
  // Read back from the shown text, so that the value and the text never disagree.
  Grid::NumberFormat plain = format;
  plain.thousands = false;
  return Parse(Format(value, plain)).value_or(0);
}

}  // namespace GridNumbers
