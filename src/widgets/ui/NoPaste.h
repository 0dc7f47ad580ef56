#pragma once

class QWidget;

namespace ModCommon {

// A box that takes only what is typed: the paste keys do nothing, the box has no context menu to
// paste from, and neither text dropped on it nor the middle button's paste of the selection gets
// in. The clipboard itself is left alone; it belongs to the user, not to this box.
void RefusePaste(QWidget* box);

}  // namespace ModCommon
