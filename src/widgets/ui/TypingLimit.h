#pragma once

class QLineEdit;

namespace ModCommon {

// At most `limit` characters can be typed into the box, yet a longer text the program puts in
// (a stored value) is shown whole: a box that cut it would save the cut text over the stored one,
// or hide it from the save's own length rule. The user may shorten such a text and bring it back
// with undo, but no edit makes a text longer than the limit grow. A validator the box already has
// keeps its say; attach the limit after it. The box owns the limit.
void LimitTyping(QLineEdit* box, int limit);

}  // namespace ModCommon
