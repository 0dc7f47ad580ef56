/*
 * Cuts the wanted window size down to the free screen area, then takes off the frame, stopping at
 * zero.
 */
#include "app/MainWindowSize.h"

#include <algorithm>

namespace ModMainWindowSize {

QSize InnerMinimum(const QSize& outer, const QMargins& frame, const QSize& available) {
  const QSize whole = available.isEmpty() ? outer : outer.boundedTo(available);
  return {std::max(0, whole.width() - frame.left() - frame.right()),
          std::max(0, whole.height() - frame.top() - frame.bottom())};
}

}  // namespace ModMainWindowSize
