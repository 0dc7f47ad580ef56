/*
 * Judges a keystroke by the text it would leave, not by the key alone. HalfWidth brings input to
 * plain digits and signs, After builds the resulting text, and KeyRefusal or the stricter
 * FieldRefusal returns the message to show, empty when the key is taken. Nothing here changes a
 * box; the caller applies or drops the key.
 */
#include "widgets/TypedFigure.h"

#include <QLocale>
#include <QRegularExpression>

#include "data/FigureText.h"
#include "widgets/NumberBox.h"

namespace TypedFigure {

namespace {

// Full-width digits lie in one run, so the offset from its start gives the digit: U+FF13 is 3 past
// U+FF10 and becomes "3".
QChar HalfWidthOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0xFF10 && u <= 0xFF19) return QChar(char16_t(u'0' + (u - 0xFF10)));
  switch (u) {
    case 0xFF0C: return QLatin1Char(',');
    case 0xFF0E:
    case 0x3002: return QLatin1Char('.');
    case 0xFF0D:
    case 0x2212: return QLatin1Char('-');
    case 0xFF0B: return QLatin1Char('+');
    case 0x3000: return QLatin1Char(' ');
    default: return c;
  }
}

// A space is said by name: a blank between two quotes is easily missed.
QString KeyShown(QChar key) {
  return key.isSpace() ? QStringLiteral("空格") : QStringLiteral("“%1”").arg(key);
}

// A figure whose last group a comma opened will have three digits there: "1,234,5" is on its way
// to 1,234,5xx at the least, and past the range already when that is.
QString ClosedGroups(const QString& text) {
  const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
  if (comma < 0 || text.indexOf(QLatin1Char('.')) >= 0) return text;
  const qsizetype group = text.size() - comma - 1;
  return group < 3 ? text + QString(3 - group, QLatin1Char('0')) : text;
}

}  // namespace

QString HalfWidth(const QString& text) {
  QString keys = text;
  for (QChar& c : keys) c = HalfWidthOf(c);
  return keys;
}

bool IsTypedCharacter(QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; }

// With "1234", caret 1 and two characters selected, the key "9" gives "1" + "9" + "4". The caret
// must be the start of the selection.
QString After(const QString& text, int caret, int selLength, const QString& key) {
  return text.left(caret) + key + text.mid(caret + selLength);
}

QString KeyRefusal(const QString& after, QChar key, bool minusAllowed) {
  // Half-finished texts pass too: empty, "-", "1." and ".5". A comma after the point does not, and
  // \d matches ASCII digits only, so full-width input has to go through HalfWidth first.
  static const QRegularExpression onTheWay(QStringLiteral("^-?[\\d,]*\\.?\\d*$"));
  const bool figure = onTheWay.match(after).hasMatch() && (minusAllowed || !after.startsWith(QLatin1Char('-')));
  if (!figure) return QStringLiteral("“%1”不是数字，键入的%2没有采用。").arg(after, KeyShown(key));
  return QString();
}

QString FieldRefusal(const QString& after, QChar key, const Field& field) {
  if (QString said = KeyRefusal(after, key, field.min < 0); !said.isEmpty()) return said;
  if (!FigureText::CanStillGroup(after)) return FigureText::MisplacedCommaText(after);
  // With a maximum of 1,000,000, "1,234,5" is measured as 1,234,500 and refused, though its bare
  // digits give only 12,345. A text that does not read as a number yet, such as a lone "-", skips
  // the range check.
  if (const std::optional<QString> plain = FigureText::WithoutSeparators(ClosedGroups(after))) {
    bool read = false;
    const double value = QLocale::c().toDouble(*plain, &read);
    if (read && value > field.max) return ModCommon::OutOfRangeText(field.max, field.decimals);
    if (read && value < field.min) return ModCommon::OutOfRangeText(field.min, field.decimals);
  }
  if (ModCommon::HasMoreDecimals(after, field.decimals)) return ModCommon::TooManyDecimalsText(field.decimals);
  return QString();
}

}  // namespace TypedFigure
