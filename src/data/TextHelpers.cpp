/*
 * Small text helpers that keep no state between calls: month lengths, byte counts, address
 * clean-up, percent-escaping and a date test. The text form of GetLastDay only parses and then
 * hands over to the numeric form, so range checks stand in one place.
 */
#include "data/TextHelpers.h"

#include <QByteArray>
#include <QDate>
#include <string_view>

#include "data/DateText.h"
#include "data/Messages.h"

namespace ModCommon {

QString GetLastDay(int year, int month) {
  const QDate first(year, month, 1);
  // QDate has no year 0, so that year is reported too. February 2024 gives "29".
  if (month < 1 || month > 12 || !first.isValid()) {
    ShowInternalError(QStringLiteral("获取指定年月时"));
    return QString();
  }
  return QString::number(first.daysInMonth());
}

QString GetLastDay(const QString& year, const QString& month) {
  bool yearOk = false;
  bool monthOk = false;
  const int y = year.trimmed().toInt(&yearOk);
  const int m = month.trimmed().toInt(&monthOk);
  if (!yearOk || !monthOk) {
    ShowInternalError(QStringLiteral("获取指定年月时"));
    return QString();
  }
  return GetLastDay(y, m);
}

int GetByteLength(const QString& text) {
  int bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 128) {
      bytes += 1;
      continue;
    }
    // A pair such as an emoji adds two in total, since the low half is skipped below; an unpaired
    // surrogate also adds two.
    bytes += 2;
    // A surrogate pair is one character.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
  }
  return bytes;
}

QString FixUrl(const QString& address) {
  // With six characters or fewer there is nothing after the untouched part.
  if (address.size() < 7) return address;
  QString rest = address.mid(6);
  // Replaced text is not scanned again, so three slashes in a row leave two.
  return address.left(6) + rest.replace(QStringLiteral("//"), QStringLiteral("/"));
}

QString EncodeUri(const QString& text) {
  static constexpr std::string_view kept = "-_.!~*'();/?:&=+$,#@";
  static constexpr char hex[] = "0123456789ABCDEF";
  QString out;
  const QByteArray utf8 = text.toUtf8();
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    const bool alnum = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9');
    // The percent sign is not among those kept: text already escaped is escaped again, %20
    // becoming %2520. An é, bytes C3 A9, becomes %C3%A9.
    if (alnum || (byte < 128 && kept.find(ch) != std::string_view::npos)) {
      out += QLatin1Char(ch);
    } else {
      out += QLatin1Char('%');
      out += QLatin1Char(hex[byte >> 4]);
      out += QLatin1Char(hex[byte & 0x0F]);
    }
  }
  return out;
}

bool IsDateText(const QString& text) { return DateText::ParseDate(text).has_value(); }

}  // namespace ModCommon
