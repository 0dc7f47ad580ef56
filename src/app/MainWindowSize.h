#pragma once

#include <QMargins>
#include <QSize>

// The main window's smallest size is meant for the whole window, title bar and borders included, and
// never for more than the screen's free area; the widget itself is given only its inside.
namespace ModMainWindowSize {

// The smallest inside for a whole window of at least `outer`, a frame of `frame` (none while the
// window manager has not told it) and a screen whose free area is `available` (an empty size when the
// screen is not known: `outer` alone then holds).
QSize InnerMinimum(const QSize& outer, const QMargins& frame, const QSize& available);

}  // namespace ModMainWindowSize
