#pragma once

#include <QString>

// Per-key filters for key-press handlers. A key code is the character code of the key press; a
// filter swallows a key by turning its code into 0.
namespace ModCommon {

inline constexpr int KeyBackspace = 8;
inline constexpr int KeyEnter = 13;
inline constexpr int KeyPaste = 22;  // the character of Ctrl+V

// Backspace, digits and Latin letters; everything else becomes 0.
int KeyAlphaNum(int key);
// Everything except * ' , - . / ; [ \ ] =, which become 0.
int KeyNoSymbol(int key);
// The characters no explanation or template text may hold ("%" and the apostrophe): a key filter
// drops a key for which this is true.
constexpr bool IsSpecialChar(int key) { return key == '%' || key == '\''; }
// Whether the text holds one of those characters.
bool HasSpecialChar(const QString& text);
// The text without them: what a paste may put where no key types them.
QString WithoutSpecialChars(QString text);
// Backspace, Enter and digits.
void DigitKeyPress(int& key);
// Backspace, Enter and the digits 1 to 9.
void NonZeroDigitKeyPress(int& key);
// Backspace, Enter, digits, and the point while the text holds none; never the minus.
void DecimalKeyPress(int& key, const QString& text);

// A text box as the number-box rules see it.
struct BoxState {
  QString text;
  int caret = 0;      // characters before the caret (the start of the selection)
  int selLength = 0;  // characters selected from the caret on
  QString tag;        // characters after the caret at the last key release or click, as digits

  QString SelectedText() const { return text.mid(caret, selLength); }
};

// The typing rules of a number box with the given number of integer digits: see NumberBox.cpp.
void NumberKeyPress(int& key, const BoxState& box, int integerDigits, bool noMinus);

// Whether the text reads as a number with at least that many characters before the point once
// written to four decimals (the minus sign counts; a value below 1 has none).
bool IsIntegerPartFull(const QString& text, int integerDigits);

// True when no character of the text has a half-width form it could be turned into (full-width
// Latin letters, digits, punctuation and the ideographic space).
bool IsHalfWidth(const QString& text);

// True when the text contains no "0".
bool HasNoZero(const QString& text);

}  // namespace ModCommon
