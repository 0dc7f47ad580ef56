#pragma once

class QWidget;

namespace ModCommon {

// Keeps the window at least as wide as its title bar needs for the whole caption, whatever
// caption it is given before it shows and while it is shown. Its own layout keeps the floor, so a
// dialog that sizes itself to its contents still does.
void KeepTitleWhole(QWidget* window);

}  // namespace ModCommon
