/*
 * Prints numbers and dates through text patterns. Format tries its text as a date first, then as a
 * finite number, and hands it back unchanged when neither fits. The number and date formatters
 * both walk the pieces made by Split, which remember whether a character was quoted or escaped.
 * Rounding is left to Amount: ties go away from zero in FormatNumber and to even in VbRound.
 */
#include "data/VbFormat.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/Amount.h"
#include "data/DateText.h"

namespace ModFormat {

namespace {

// One pattern character; escaped ("\x") and quoted ("...") characters never act as placeholders.
struct Piece {
  QChar c;
  bool literal = false;
};

// Inside quotes a backslash is ordinary text, because the quote test comes first. A backslash that
// ends the pattern has nothing to escape and stands for itself; a quote left open makes the rest
// literal.
std::vector<Piece> Split(const QString& pattern) {
  std::vector<Piece> pieces;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (quoted) {
      pieces.push_back({c, true});
    } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
      pieces.push_back({pattern.at(++i), true});
    } else {
      pieces.push_back({c, false});
    }
  }
  return pieces;
}

bool IsPlaceholder(const Piece& p) {
  return !p.literal && (p.c == QLatin1Char('0') || p.c == QLatin1Char('#'));
}

bool IsNumberMark(const Piece& p) {
  return IsPlaceholder(p) || (!p.literal && (p.c == QLatin1Char(',') || p.c == QLatin1Char('.')));
}

QString Text(const std::vector<Piece>& pieces, size_t from, size_t to) {
  QString out;
  for (size_t i = from; i < to; ++i) out += pieces[i].c;
  return out;
}

// Expects bare digits, without a sign. A comma goes in where the digits still to come are a
// multiple of three: "1234567" has n = 7, so before i = 1 and i = 4, giving "1,234,567".
QString Grouped(const QString& digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits.at(i);
  }
  return out;
}

QString Padded(int value, int width) {
  return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

QString FormatNumber(double value, const QString& pattern) {
  if (pattern.isEmpty()) return QString::number(value, 'g', 15);
  const std::vector<Piece> pieces = Split(pattern);

  // The number is the first run of placeholders and marks; whatever lies around it is text.
  size_t begin = 0;
  while (begin < pieces.size() && !IsPlaceholder(pieces[begin])) ++begin;
  // With no placeholder there is nowhere to put the value, so only the pattern's text is printed.
  if (begin == pieces.size()) return Text(pieces, 0, pieces.size());
  while (begin > 0 && IsNumberMark(pieces[begin - 1])) --begin;
  size_t end = begin;
  while (end < pieces.size() && IsNumberMark(pieces[end])) ++end;

  bool grouping = false;
  bool point = false;
  int wholeZeros = 0;
  int places = 0;
  int fixedPlaces = 0;  // up to and including the last "0" after the point
  for (size_t i = begin; i < end; ++i) {
    const QChar c = pieces[i].c;
    if (c == QLatin1Char('.')) {
      point = true;
    } else if (!point) {
      // Where the comma stands does not matter: one anywhere before the point groups the whole
      // integer part by threes.
      if (c == QLatin1Char(',')) grouping = true;
      if (c == QLatin1Char('0')) ++wholeZeros;
    } else if (IsPlaceholder(pieces[i])) {
      ++places;
      if (c == QLatin1Char('0')) fixedPlaces = places;
    }
  }

  // Rounding comes before padding and grouping so that a carry is counted in both: 999.999 under
  // "#,##0.00" becomes 1000.00 and then "1,000.00".
  const Amount::Decimal rounded = Amount::RoundDecimal(value, places, Amount::Tie::AwayFromZero);
  QString whole = rounded.whole;
  if (whole.size() < wholeZeros)
    whole.prepend(QString(wholeZeros - whole.size(), QLatin1Char('0')));
  // Grouping follows the padding so that added zeros are grouped too: 12 under "0,000" is padded
  // to "0012" and prints "0,012".
  if (grouping) whole = Grouped(whole);
  QString fraction = rounded.fraction;
  while (fraction.size() > fixedPlaces && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

  // The sign goes ahead of the leading text, so -5 under "$0" prints "-$5".
  QString out = rounded.negative ? QStringLiteral("-") : QString();
  out += Text(pieces, 0, begin) + whole;
  // The point stays even when every decimal was dropped: 2 under "0.##" prints "2.".
  if (point) out += QLatin1Char('.') + fraction;
  out += Text(pieces, end, pieces.size());
  return out;
}

QString FormatDate(const QDateTime& moment, const QString& pattern) {
  const std::vector<Piece> pieces = Split(pattern);
  const QDate date = moment.date();
  const QTime time = moment.time();
  QString out;
  bool afterHour = false;  // "m" means minutes when the last field written was an hour
  size_t i = 0;
  while (i < pieces.size()) {
    const QChar letter = pieces[i].literal ? QChar() : pieces[i].c.toLower();
    size_t run = 1;
    if (!letter.isNull()) {
      while (i + run < pieces.size() && !pieces[i + run].literal &&
             pieces[i + run].c.toLower() == letter) {
        ++run;
      }
    }
    if (letter == QLatin1Char('y')) {
      // "yyyy", then "yy", then a lone "y" (day of the year).
      if (run >= 4) {
        run = 4;
        out += Padded(date.year(), 4);
      } else if (run >= 2) {
        run = 2;
        out += Padded(date.year() % 100, 2);
      } else {
        out += QString::number(date.dayOfYear());
      }
      afterHour = false;
    } else if (letter == QLatin1Char('m') || letter == QLatin1Char('d') ||
               letter == QLatin1Char('h') || letter == QLatin1Char('n') ||
               letter == QLatin1Char('s')) {
      // A field takes at most two letters and the rest start a new one: on the 5th, "ddd" prints
      // "05" and then "5".
      run = std::min<size_t>(run, 2);
      int field = 0;
      if (letter == QLatin1Char('m')) field = afterHour ? time.minute() : date.month();
      if (letter == QLatin1Char('d')) field = date.day();
      if (letter == QLatin1Char('h')) field = time.hour();
      if (letter == QLatin1Char('n')) field = time.minute();
      if (letter == QLatin1Char('s')) field = time.second();
      out += Padded(field, static_cast<int>(run));
      afterHour = letter == QLatin1Char('h');
    } else {
      // Only one character is consumed, and afterHour is left alone, so the colon in "hh:mm" does
      // not turn the minutes into a month.
      run = 1;
      out += pieces[i].c;
    }
    i += run;
  }
  return out;
}

QString Format(const QString& valueText, const QString& pattern) {
  if (const auto moment = DateText::ParseDateTime(valueText)) return FormatDate(*moment, pattern);
  bool isNumber = false;
  const double value = valueText.trimmed().toDouble(&isNumber);
  if (isNumber && std::isfinite(value)) return FormatNumber(value, pattern);
  return valueText;
}

double VbRound(double value, int digits) {
  if (!std::isfinite(value)) return value;
  return Amount::ToDouble(Amount::RoundDecimal(value, digits, Amount::Tie::ToEven));
}

}  // namespace ModFormat
