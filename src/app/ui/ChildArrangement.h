#pragma once

class QMdiArea;

// The 窗口 menu's arrangements of the child windows. Every open child window takes part, in its
// normal state whether it was hidden, minimised or maximised, and none is made smaller than its own
// least size (a list window that declares none takes a report's): where the windows do not fit,
// the area scrolls, and it scrolls to the active window, which keeps the keys.
namespace ModArrange {

// One behind the other, each a title bar lower and to the right of the one before, the active
// window in front; together they reach the area's far corner unless their least sizes go further.
void Cascade(QMdiArea* area);
// Side by side, in rows that fill the area's width before they go down. Where they all fit, the
// windows share the area; where they do not, each is at its own least height and the area scrolls.
void Tile(QMdiArea* area);

}  // namespace ModArrange
