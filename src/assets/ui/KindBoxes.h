#pragma once

class QLineEdit;

// The typing rules of the code-list dialogs' boxes.
namespace ModKindBoxes {

// A name of at most 20 characters without single quotes: a typed one is refused and one that
// arrives any other way (a paste, an input method) is taken out. Without `pastes` the box takes no
// paste at all.
void MakeNameBox(QLineEdit* box, bool pastes);

// The residual rate in percent: digits and one point, at most 10 characters; "0.0000" empties when
// the box is entered, and leaving it writes the value in "#0.#000" ("0.0000" for an empty box)
// after the number check ("请输入数字!", the focus stays).
void MakeRateBox(QLineEdit* box);

// The useful life in whole years: at most 3 digits, written without a leading 0 while typing; "0"
// empties when the box is entered and comes back when it is left empty.
void MakeYearsBox(QLineEdit* box);

}  // namespace ModKindBoxes
