#pragma once

#include <QString>

// How every figure cell and box reads a key typed into it: a key is taken only where it keeps the
// text on its way to a figure the cell or box holds, and refused with a word otherwise, the same
// word wherever it is typed. A key the toolkit dropped in silence ("1o00" read as 100, "12 34" as
// 1,234) would leave a figure ten times too small with nothing said.
namespace TypedFigure {

// The text with its full-width digits, comma, points and minus made the keys they stand for: a
// Chinese input method in Chinese punctuation types "１２３", "，" and "。". Other characters stay.
QString HalfWidth(const QString& text);

// Whether the character is one that reaches a figure as typed text (not Backspace, Enter, Tab or
// a control character of a shortcut).
bool IsTypedCharacter(QChar c);

// What a figure cell or box holds.
struct Field {
  double min = 0;
  double max = 0;
  int decimals = 2;
};

// The text a key leaves in a box holding `text`, put over the selection (or at the caret).
QString After(const QString& text, int caret, int selLength, const QString& key);

// Why the key, typed to leave `after`, is refused; empty when it is taken. Only digits, commas,
// one point and (where `minusAllowed`) a leading minus stand in a figure:
// "“1o”不是数字，键入的“o”没有采用。" Where its commas may stand is the caller's to judge: a
// box that regroups its figure as it is typed moves its own separators.
QString KeyRefusal(const QString& after, QChar key, bool minusAllowed);

// KeyRefusal, then whether the commas may still stand as thousands separators, then whether the
// figure still fits the field: its range, then its decimals.
QString FieldRefusal(const QString& after, QChar key, const Field& field);

}  // namespace TypedFigure
