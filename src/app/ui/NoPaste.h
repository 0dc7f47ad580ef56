#pragma once

class QWidget;

namespace ModCommon {

// A box that takes only what is typed: the paste keys do nothing and the box has no context menu
// to paste from. The clipboard itself is left alone; it belongs to the user, not to this box.
void RefusePaste(QWidget* box);

}  // namespace ModCommon
