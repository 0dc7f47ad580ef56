#pragma once

class QEvent;
class QObject;

// Every date box of the program types over the section (year, month or day) the user is in. The
// toolkit's date box takes digits only over a selected section, while a click merely puts the
// cursor in one, so digits typed after a click were dropped: a click now selects the section it
// lands in, as the focus arriving by Tab or from the calendar does, and the digits replace it.
// Tab and Shift+Tab leave the box for the next or previous control with what was typed, rather
// than walking its sections (the arrow keys still move within it).
class QWidget;

namespace ModDateBoxes {

// A window opening with the keys in a date box selects its month: the toolkit selects the year,
// where a first digit makes a year of one digit ("5-02-01"), dropped on leaving the box. The dates
// asked for lie in the set's year or near today. Call it once the window has given the box the
// keys (its activation gives them again and selects the year); any other control is left alone.
void SelectMonthAtOpening(QWidget* focus);

// Installed once for the whole program, for every date box made before or after; calling it again
// changes nothing.
void Install();

// A window that takes the keys before the boxes do (a filter of its own over the whole program)
// asks this before a key runs a command: true when the key was F1-F35 or an Alt key pressed in a
// date box holding a date typed on its way to one that does not exist, now refused and said; the
// command must not run. Every other window has the boxes judge it themselves.
bool RefusesCommandKey(QObject* receiver, QEvent* event);

}  // namespace ModDateBoxes
