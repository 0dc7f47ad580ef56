#pragma once

class QFocusEvent;
class QWidget;

// The checks a box runs as the user leaves it ("请输入数字!", an item or a date that does not
// exist, a page range) run only when he does leave it: for another control of its window, by a
// click, Tab or a key. Each says what is wrong at most once for each key or click, and none
// brings its message back by itself or stands in the way of closing the window.
namespace ModLeaveChecks {

// Whether the box losing the focus (`event`, a FocusOut) is the user leaving it. Not when its
// window loses the activation (to a message over it, to another program, as it closes) or a
// popup opens over it, nor when the box goes with its window.
bool IsLeaving(const QWidget* box, const QFocusEvent* event);

// Gives the keys back to a box whose text was refused, once the move that left it is over.
void TakeFocusBack(QWidget* box);

}  // namespace ModLeaveChecks
