#pragma once

#include <QString>
#include <optional>

#include "widgets/KeyFilters.h"

// The number-box family: an amount box keeps its thousands separators while the user types and
// puts the caret back where the user left it. Pure functions over a box's state; the window layer
// applies their results to a real text box.
namespace ModCommon {

// The box value: the text read as a currency number (sign, digits, thousands separators, a point,
// an exponent; surrounding blanks allowed), rounded to four decimals. Nothing when it does not read.
std::optional<double> BoxValue(const QString& text);

// Empty (or blank) text, or a text that reads as a number.
bool IsNumberText(const QString& text);

// The tag a key release or click leaves in the box: characters after the caret or selection.
QString KeepCaretTag(const BoxState& box);

// The box's text once it loses the focus: its value (0 when empty) in the pattern.
QString FormatNumberBox(const QString& text, const QString& pattern);
// As FormatNumberBox, but "" for a zero value (an empty box counts as zero).
QString FormatNumberBlank(const QString& text, const QString& pattern);

// A box after a change handler: its new text and caret.
struct BoxEdit {
  QString text;
  int caret = 0;
};

// Where the caret goes after a rewrite: as many characters from the end as the tag says, at the
// end when the tag is "" or "0", at the start when the text has become shorter than that.
int RestoreCaret(const QString& newText, const QString& tag);

// Change handler of a number box. `typing` is whether the box is the window's active control:
// only typing reformats, and not while a comma the user typed has yet to close its group; a leading
// "," is dropped either way. `before` is the text the change started from, where the caller knows
// it: a text that grew is being typed, one that shrank is regrouped whatever its commas.
BoxEdit FormatNumberChange(const BoxState& box, bool typing, const QString& pattern, const QString& before = {});
// Change handler of an amount box with thousands separators and at most `decimals` decimals.
BoxEdit FormatAmountChange(const BoxState& box, bool typing, int decimals, const QString& before = {});

// The leave-box check: false after "请输入数字!" when the trimmed text is neither empty nor a number.
bool ValidateNumber(const QString& text);

// A figure that would not fit its box or cell is refused, and the user told the largest (or, below
// zero, the smallest) figure it holds: "输入的数字超出范围，最大为99,999,999,999.99。" Shown through
// the prompter with the exclamation icon.
void SayOutOfRange(double limit, int decimals);
QString OutOfRangeText(double limit, int decimals);
// What the user is told when text pasted into a number cell would not leave a figure the cell
// holds: `result` is the cell's text with the paste in place, `pasted` what was pasted. Empty when
// the cell takes it. A figure past the cell's range is said as typing past it is.
QString PastedFigureRefusal(const QString& pasted, const QString& result, double min, double max, int decimals);
// "粘贴的“abc”不是数字，没有粘贴。"
QString NotAFigureText(const QString& pasted);
// The largest figure of `integerDigits` digits before the point and `decimals` after it.
double LargestFigure(int integerDigits, int decimals);
// NumberKeyPress for a box that says so when a digit is refused: because its integer part is full
// (SayOutOfRange), or because it would give the figure more decimals than the box holds, which the
// change handler would round away (SayTooManyDecimals): no key changes the figure without a word.
// A comma is let through only where it may still stand as a thousands separator, and refused by
// name otherwise.
void NumberKeyPressSaid(int& key, const BoxState& box, int integerDigits, bool noMinus, int decimals);
// The comma rule of NumberKeyPressSaid alone, for a box whose other key rules know no comma (a
// rate, a number of years or months), which would drop it without a word and make "1,5" fifteen:
// a comma goes in where it may still stand as a thousands separator, and a digit or point after a
// group the user's comma opened only where the group stays one; refused by name otherwise. True
// when the key is decided here (the comma let through, or the key refused); the box's own rules
// judge any other key. The box's leave check judges a comma let through.
bool CommaKeyPressSaid(int& key, const BoxState& box);
// Whether a figure's text (separators allowed) holds more than `decimals` digits after its point.
bool HasMoreDecimals(const QString& text, int decimals);
// "输入的数字最多只能有2位小数。", shown through the prompter with the exclamation icon: a digit typed
// past a box's or a cell's decimals is refused with it.
void SayTooManyDecimals(int decimals);
QString TooManyDecimalsText(int decimals);

// How a grid cell's text reads as a number by its leading numeric characters (an empty text is 0):
// the test that shows zero amounts as blanks.
double LeadingNumber(const QString& text);

}  // namespace ModCommon
