#pragma once

#include <QString>
#include <optional>

// How a figure typed or pasted by the user may carry commas: only as thousands separators, each
// between groups of three digits of the integer part ("1,234.5", "12,345,678"). Every number box
// and cell reads its figures through here, so that "1,5" is never taken as 15 in one window and
// refused in another.
namespace FigureText {

// The text with its separators taken out; nothing when a comma stands anywhere else. A text
// without commas comes back as it is (trimmed), for the caller's own reading of its digits.
std::optional<QString> WithoutSeparators(const QString& text);

// Whether the text is on its way to such a figure as the user types it from the left: each comma
// so far closes a group a separator may close, and no group after a comma holds more than three
// digits, and a point follows only a whole group. "1," and "1,23" are; ",5", "1,,2", "1,2345",
// "1,5." and "1.5," are not.
bool CanStillGroup(const QString& text);

// "“1,5”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"
QString MisplacedCommaText(const QString& text);

}  // namespace FigureText
