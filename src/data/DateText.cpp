/*
 * Reads date text through one pattern, ParseDate by way of ParseDateTime, and writes dates back as
 * text.
 */
#include "data/DateText.h"

#include <QRegularExpression>

namespace DateText {

std::optional<QDateTime> ParseDateTime(const QString& text) {
  // The two separators need not match, and a fraction of a second is accepted but dropped.
  static const QRegularExpression pattern(QStringLiteral(
      R"(^\s*(\d{4})\s*[-/.年]\s*(\d{1,2})\s*[-/.月]\s*(\d{1,2})\s*日?)"
      R"((?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?\s*$)"));
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // The pattern checks only digit counts, so 2009-2-30 gets this far and is refused here.
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (m.hasCaptured(4)) {
    time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                 m.hasCaptured(6) ? m.captured(6).toInt() : 0);
    if (!time.isValid()) return std::nullopt;
  }
  return QDateTime(date, time);
}

std::optional<QDate> ParseDate(const QString& text) {
  // An impossible time loses the date too: 2009-3-31 25:00 gives nothing.
  const auto moment = ParseDateTime(text);
  if (!moment) return std::nullopt;
  return moment->date();
}

// An invalid date gives an empty string.
QString Iso(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace DateText
