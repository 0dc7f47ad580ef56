#include "data/Amount.h"

#include <algorithm>
#include <cmath>

namespace Amount {

namespace {

// The significant digits a double reproduces faithfully; anything beyond is binary noise.
constexpr int SignificantDigits = 15;

struct Digits {
  bool negative = false;
  QString digits;  // the integer part is digits.left(point)
  int point = 0;
};

// 15 significant digits of the value with the point placed so that at least one digit precedes it.
Digits ReadDigits(double value) {
  const QString text = QString::number(value, 'e', SignificantDigits - 1);  // "-d.ddde+XX"
  Digits out;
  int pos = 0;
  if (text.startsWith(QLatin1Char('-'))) {
    out.negative = true;
    pos = 1;
  }
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  out.digits = text.mid(pos, e - pos).remove(QLatin1Char('.'));
  out.point = text.mid(e + 1).toInt() + 1;
  if (out.point < 1) {
    out.digits.prepend(QString(1 - out.point, QLatin1Char('0')));
    out.point = 1;
  }
  return out;
}

bool RoundsUp(const QString& digits, qsizetype keep, Tie tie) {
  const QChar first = digits.at(keep);
  if (first != QLatin1Char('5')) return first > QLatin1Char('5');
  if (tie == Tie::AwayFromZero) return true;
  for (qsizetype i = keep + 1; i < digits.size(); ++i) {
    if (digits.at(i) != QLatin1Char('0')) return true;
  }
  return (digits.at(keep - 1).digitValue() % 2) != 0;
}

// Adds one unit in the last place; returns false when the carry runs off the front.
bool Increment(QString& digits) {
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits.at(i) != QLatin1Char('9')) {
      digits[i] = QChar(digits.at(i).unicode() + 1);
      return true;
    }
    digits[i] = QLatin1Char('0');
  }
  return false;
}

}  // namespace

Decimal RoundDecimal(double value, int digits, Tie tie) {
  digits = std::max(digits, 0);
  Decimal out;
  if (!std::isfinite(value)) {
    out.fraction = QString(digits, QLatin1Char('0'));
    return out;
  }
  Digits read = ReadDigits(value);
  const qsizetype keep = read.point + digits;
  QString kept = read.digits.left(keep);
  if (keep < read.digits.size()) {
    if (RoundsUp(read.digits, keep, tie) && !Increment(kept)) {
      kept.prepend(QLatin1Char('1'));
      ++read.point;
    }
  } else {
    kept += QString(keep - read.digits.size(), QLatin1Char('0'));
  }
  qsizetype lead = 0;
  while (lead < read.point && kept.at(lead) == QLatin1Char('0')) ++lead;
  out.whole = kept.mid(lead, read.point - lead);
  out.fraction = kept.mid(read.point);
  const bool allZero =
      out.whole.isEmpty() && out.fraction.count(QLatin1Char('0')) == out.fraction.size();
  out.negative = read.negative && !allZero;
  return out;
}

double ToDouble(const Decimal& decimal) {
  QString text = decimal.negative ? QStringLiteral("-") : QString();
  text += decimal.whole.isEmpty() ? QStringLiteral("0") : decimal.whole;
  if (!decimal.fraction.isEmpty()) text += QLatin1Char('.') + decimal.fraction;
  return text.toDouble();
}

double Round(double value, int digits) {
  if (!std::isfinite(value)) return value;
  // The decimal road costs a text round trip, and a month close rounds hundreds of thousands of
  // figures, most of them nothing or plainly away from a half. Those take the arithmetic road: a
  // whole number of cents (below 2^53) divided exactly rounded is the double nearest to the
  // decimal, which is what the decimal road gives. Within 0.1 of a half, or with more digits than
  // 15 significant ones can carry, the decimal reading decides.
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  if (digits >= 0 && digits <= 6) {
    const double scaled = value * kScale[digits];
    if (std::fabs(scaled) < 1e12) {
      const double whole = std::nearbyint(scaled);
      if (std::fabs(scaled - whole) < 0.4) return whole / kScale[digits] + 0.0;  // + 0.0: never -0
    }
  }
  return ToDouble(RoundDecimal(value, digits, Tie::AwayFromZero));
}

bool Equal(double a, double b, int digits) { return Round(a, digits) == Round(b, digits); }

bool IsZero(double value) { return std::fabs(value) <= 1e-7; }

qint64 Cents(double amount) { return std::llround(Round(amount) * 100); }

double FromCents(double cents) { return Round(cents / 100.0); }

}  // namespace Amount
