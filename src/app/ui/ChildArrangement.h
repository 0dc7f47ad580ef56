#pragma once

class QMdiArea;

// The 窗口 menu's arrangements of the child windows. Every open child window takes part, in its
// normal state whether it was hidden, minimised or maximised, and none is made smaller than its own
// least size (a list window that declares none takes a report's): where a window is larger than
// the area, the area scrolls, and it scrolls to the active window, which keeps the keys.
namespace ModArrange {

// One behind the other, each a title bar lower and to the right of the one before, the active
// window in front; together they reach the area's far corner unless their least sizes go further.
void Cascade(QMdiArea* area);
// Side by side within the area: two or three windows in one row, four in two rows of two, and so
// on. Each takes an equal share of its row, or its own least size where the share is smaller; such
// windows overlap, each beginning right of the one before, the active one whole in front and each
// other one in sight beside it.
void Tile(QMdiArea* area);

}  // namespace ModArrange
