#pragma once

class QMdiArea;

// The 窗口 menu's arrangements of the child windows. Every open child window takes part, in its
// normal state whether it was hidden, minimised or maximised, and none is made smaller than its
// least size: where the windows do not fit, the area scrolls.
namespace ModArrange {

// One behind the other, each a title bar lower and to the right of the one before, the active
// window in front; together they reach the area's far corner unless their least sizes go further.
void Cascade(QMdiArea* area);
// Side by side in rows of equal cells (one row for up to three windows), each cell filling its share
// of the area and at least as large as the largest least size among them.
void Tile(QMdiArea* area);

}  // namespace ModArrange
