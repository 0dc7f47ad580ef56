#include "report/GridNumbers.h"

#include <cmath>

#include "data/VbFormat.h"

namespace GridNumbers {

std::optional<double> Parse(const QString& text) {
  QString plain = text.trimmed();
  plain.remove(QLatin1Char(','));
  if (plain.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = plain.toDouble(&ok);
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

QString Canonical(double value) {
  if (value == 0) return QStringLiteral("0");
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
