/*
 * Checks commas in typed figures as thousands separators and strips them. Both checks trim the
 * text, let it pass if it has no comma, and otherwise split it to test the grouping of the integer
 * part. Whether the remainder is a number is left to the caller.
 */
#include "data/FigureText.h"

#include <QRegularExpression>

namespace FigureText {

namespace {

// Sign, integer part, the rest (point, decimals, exponent) as the caller reads it.
struct Parts {
  QString sign;
  QString whole;
  QString rest;
};

// The three parts joined give the input back: "-1,234.5" splits into "-", "1,234" and ".5".
Parts Split(const QString& trimmed) {
  Parts parts;
  qsizetype i = 0;
  if (i < trimmed.size() && (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-'))) ++i;
  parts.sign = trimmed.left(i);
  qsizetype end = i;
  while (end < trimmed.size() && (trimmed.at(end).isDigit() || trimmed.at(end) == QLatin1Char(','))) ++end;
  parts.whole = trimmed.mid(i, end - i);
  parts.rest = trimmed.mid(end);
  return parts;
}

}  // namespace

std::optional<QString> WithoutSeparators(const QString& text) {
  const QString trimmed = text.trimmed();
  if (!trimmed.contains(QLatin1Char(','))) return trimmed;
  static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(?:,\\d{3})+$"));
  const Parts parts = Split(trimmed);
  // A comma after the point is refused too, as in "1.234,5".
  if (parts.rest.contains(QLatin1Char(',')) || !grouped.match(parts.whole).hasMatch()) return std::nullopt;
  return parts.sign + QString(parts.whole).remove(QLatin1Char(',')) + parts.rest;
}

bool CanStillGroup(const QString& text) {
  const QString trimmed = text.trimmed();
  if (!trimmed.contains(QLatin1Char(','))) return true;
  // Past the integer part, its last group can grow no more.
  const Parts parts = Split(trimmed);
  if (!parts.rest.isEmpty()) return WithoutSeparators(trimmed).has_value();
  // The last group may be unfinished: "1," and "1,23" pass, "1,2345" and "1,23," do not.
  static const QRegularExpression growing(QStringLiteral("^\\d{1,3}(?:,\\d{3})*(?:,\\d{0,3})$"));
  return growing.match(parts.whole).hasMatch();
}

QString MisplacedCommaText(const QString& text) {
  return QStringLiteral("“%1”中的逗号只能用作千位分隔符（如1,234.50），没有采用。").arg(text.trimmed());
}

}  // namespace FigureText
