#pragma once

class QFont;
class QString;

namespace Platform {

// How wide a window must be for the window manager to show its whole caption: the title bar
// writes the caption in bold, often a size larger than the window's text, adds the program's name
// after it, and puts the window's icon and its buttons beside it. Qt sizes a window by its
// contents alone, which cut captions short on narrow windows.
int TitleBarWidth(const QString& caption, const QFont& font);

}  // namespace Platform
