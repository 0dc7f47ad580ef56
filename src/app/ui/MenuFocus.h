#pragma once

class QLabel;

// The hover highlight shared by the picture pages: the label under the mouse turns orange and
// underlined until the mouse reaches another label or the bare page. Labels are told apart by
// their captions.
namespace ModMenuFocus {

void HighlightLabel(QLabel* label);
void ResetHighlight();
// The label highlighted now; nullptr when none.
QLabel* Highlighted();

}  // namespace ModMenuFocus
