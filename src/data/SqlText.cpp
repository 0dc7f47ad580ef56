/*
 * Builds pieces of SQL text and fills message templates. The two Like functions wrap
 * SqlLikeEncode's result in quotes and wildcards and add the ESCAPE clause without which its
 * backslashes would be ordinary characters.
 */
#include "data/SqlText.h"

namespace ModCommon {

QString SqlEncode(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString SqlDecode(const QString& text) {
  QString out = text;
  return out.replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString SqlLikeEncode(QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : std::as_const(text)) {
    switch (c.unicode()) {
      case '\\':
      case '%':
      case '_':
        out += QLatin1Char('\\');
        out += c;
        break;
      case '\'':
        out += QStringLiteral("''");
        break;
      default:
        out += c;
    }
  }
  text = out;
  return out;
}

QString LikeContains(const QString& text) {
  // SqlLikeEncode overwrites its argument, so it is given a copy. For 5%_a the result is
  // '%5\%\_a%' ESCAPE '\'.
  QString encoded = text;
  return QStringLiteral("'%") + SqlLikeEncode(encoded) + QStringLiteral("%'") + LikeEscape;
}

QString LikePrefix(const QString& text) {
  QString encoded = text;
  return QLatin1Char('\'') + SqlLikeEncode(encoded) + QStringLiteral("%'") + LikeEscape;
}

std::optional<QString> FormatText(const QString& tmpl, const QStringList& values) {
  const QStringList segments = tmpl.split(QLatin1Char('{'));
  if (segments.size() - 1 > values.size()) return std::nullopt;
  QString out = segments.front();
  for (qsizetype k = 1; k < segments.size(); ++k) {
    // The width follows from the position k - 1, not from the digits written: the first ten
    // placeholders drop two characters, the eleventh, {10}, drops three.
    const qsizetype dropped = QString::number(k - 1).size() + 1;  // the digits and the "}"
    if (segments.at(k).size() < dropped) return std::nullopt;
    out += values.at(k - 1) + segments.at(k).mid(dropped);
  }
  return out;
}

}  // namespace ModCommon
