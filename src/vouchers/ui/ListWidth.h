#pragma once

class QListWidget;

namespace ModBill {

// The width in pixels the widest item of the list needs in the list's font, plus 8; 0 for an
// empty list. The simple entry gives it to its list as the horizontal scrolling extent.
int GetListWidth(const QListWidget& list);

}  // namespace ModBill
