#include "widgets/KeyFilters.h"

#include "widgets/NumberBox.h"
#include "data/Amount.h"

namespace ModCommon {

// ---- key filters ----------------------------------------------------------------------------

int KeyAlphaNum(int key) {
  const bool kept = key == KeyBackspace || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                    (key >= 'a' && key <= 'z');
  return kept ? key : 0;
}

int KeyNoSymbol(int key) {
  switch (key) {
    case '*': case '\'': case ',': case '-': case '.': case '/':
    case ';': case '[': case '\\': case ']': case '=':
      return 0;
    default:
      return key;
  }
}

bool HasSpecialChar(const QString& text) {
  for (const QChar c : text) {
    if (IsSpecialChar(c.unicode())) return true;
  }
  return false;
}

QString WithoutSpecialChars(QString text) {
  text.removeIf([](QChar c) { return IsSpecialChar(c.unicode()); });
  return text;
}

void DigitKeyPress(int& key) {
  if (key != KeyBackspace && key != KeyEnter && !(key >= '0' && key <= '9')) key = 0;
}

void NonZeroDigitKeyPress(int& key) {
  if (key != KeyBackspace && key != KeyEnter && !(key >= '1' && key <= '9')) key = 0;
}

void DecimalKeyPress(int& key, const QString& text) {
  if (key == KeyBackspace || key == KeyEnter || (key >= '0' && key <= '9')) return;
  if (key == '.' && !text.contains(QLatin1Char('.'))) return;
  key = 0;
}

bool IsHalfWidth(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0xFF01 && u <= 0xFF5E) || u == 0x3000) return false;
  }
  return true;
}

bool HasNoZero(const QString& text) { return !text.contains(QLatin1Char('0')); }

bool IsIntegerPartFull(const QString& text, int integerDigits) {
  // Its digits count whatever the commas among them: a group the user's comma keeps open ("999,9")
  // reads as no figure yet, and would let a twelfth digit in.
  const std::optional<double> value = BoxValue(QString(text).remove(QLatin1Char(',')));
  if (!value) return false;
  const Amount::Decimal written = Amount::RoundDecimal(*value, 4);
  const qsizetype beforePoint = written.whole.size() + (written.negative ? 1 : 0);
  return beforePoint >= integerDigits;
}

// ---- typing rules ---------------------------------------------------------------------------

void NumberKeyPress(int& key, const BoxState& box, int integerDigits, bool noMinus) {
  const QString& t = box.text;
  const int s = box.caret;
  const int l = box.selLength;
  const QString x = box.SelectedText();
  const int p = static_cast<int>(t.indexOf(QLatin1Char('.'))) + 1;  // 1-based; 0 when none

  if (key == KeyEnter) {
    // let through
  } else if (key == '-') {
    if (noMinus) {
      key = 0;
    } else if (t.contains(QLatin1Char('-'))) {
      if (!x.contains(QLatin1Char('-'))) key = 0;  // only over the sign it replaces
    } else if (s != 0) {
      key = 0;  // a sign goes in front
    }
  } else if (key == '.') {
    if (t.contains(QLatin1Char('.'))) key = 0;
  } else if (key == KeyBackspace) {
    // Deleting the point of a full number would glue its decimals onto the integer part.
    if (p > 0 && s == p && p != t.size() && IsIntegerPartFull(t, integerDigits)) key = 0;
  } else if (key >= '0' && key <= '9') {
    if (IsIntegerPartFull(t, integerDigits)) {
      if (l == 0) {
        if (p == 0 || s < p) key = 0;
      } else if (!x.contains(QLatin1Char('.'))) {
        if (x == QStringLiteral(",")) key = 0;
      } else if (x.startsWith(QLatin1Char('.'))) {
        key = 0;
      } else {
        // The tag normally holds what stood after the selection; a selection made with the mouse
        // before any key release has none yet, so it is counted now.
        bool ok = false;
        int after = box.tag.toInt(&ok);
        if (!ok) after = static_cast<int>(t.size()) - s - l;
        if (after + 1 > x.indexOf(QLatin1Char('.'))) key = 0;
      }
    }
  } else {
    key = 0;
  }

  // Nothing may go between the leading "0" and the point of "0.xx".
  if (t.size() >= 2 && t.startsWith(QStringLiteral("0.")) && s == 1) key = 0;
}

}  // namespace ModCommon
