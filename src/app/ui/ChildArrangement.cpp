#include "app/ui/ChildArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <vector>

#include "app/ui/WindowHelpers.h"

namespace ModArrange {
namespace {

// A report window's least size in its normal state.
constexpr QSize kReportLeast(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6800));

// A window is never arranged smaller than its content allows, nor than the least size it declares;
// a list window that declares none is given a report's, which shows its columns.
QSize Least(const QMdiSubWindow* frame) {
  QSize least = frame->minimumSizeHint().expandedTo(frame->minimumSize());
  const QWidget* window = frame->widget();
  if (window && window->minimumSize().isNull()) {
    const QSize decoration = frame->size() - window->size();
    least = least.expandedTo(kReportLeast + decoration);
  }
  return least;
}

// Every child window in the order they were opened, as their tabs stand, each shown in its normal
// state. Qt's own arrangements pass over hidden and minimised windows (and the program minimises
// them itself, as a tab's window closes) and size the others by their hints, which for a report is
// below what its columns need.
QList<QMdiSubWindow*> Prepared(QMdiArea* area) {
  const QList<QMdiSubWindow*> frames = area->subWindowList(QMdiArea::CreationOrder);
  for (QMdiSubWindow* frame : frames) {
    if (!frame->isVisible() || frame->isMaximized() || frame->isMinimized()) frame->showNormal();
  }
  // Placed from the area's origin, so that what reaches beyond its edges is scrolled to.
  area->horizontalScrollBar()->setValue(0);
  area->verticalScrollBar()->setValue(0);
  return frames;
}

int TitleBarHeight(const QMdiSubWindow* frame) {
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  return frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
}

// The area's room with no scroll bar shown.
QSize Room(const QMdiArea* area) { return area->contentsRect().size(); }

int ScrollBarExtent(const QMdiArea* area) {
  return area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
}

// The area's room once the scroll bars that windows reaching `extent` from its origin bring are
// shown: reaching past the right edge brings the horizontal bar, which takes its height from the
// room, past the bottom the vertical one, which takes its width; each may bring the other. Worked
// out here because the area shows a new bar only later, after the windows are placed.
QSize RoomBeside(const QMdiArea* area, QSize extent) {
  const int bar = ScrollBarExtent(area);
  const QSize room = Room(area);
  bool across = false;
  bool down = false;
  for (int pass = 0; pass < 2; ++pass) {
    across = extent.width() > room.width() - (down ? bar : 0);
    down = extent.height() > room.height() - (across ? bar : 0);
  }
  return room - QSize(down ? bar : 0, across ? bar : 0);
}

// Scrolls the area, placed from its origin, so that the window shows: whole where it fits, else
// from its top left corner. The view is the room beside the scroll bars all the windows bring.
void BringIntoView(QMdiArea* area, const QMdiSubWindow* frame) {
  QRect all;
  for (const QMdiSubWindow* each : area->subWindowList()) {
    if (each->isVisible()) all |= each->geometry();
  }
  const QRect view(QPoint(0, 0), RoomBeside(area, QSize(all.right() + 1, all.bottom() + 1)));
  const QRect place = frame->geometry();
  const auto shift = [](int start, int end, int extent) {
    return end > extent ? std::max(0, std::min(start, end - extent)) : 0;
  };
  area->horizontalScrollBar()->setValue(shift(place.left(), place.right() + 1, view.width()));
  area->verticalScrollBar()->setValue(shift(place.top(), place.bottom() + 1, view.height()));
}

// Rows of windows, each row holding as many of the next windows as fit the width at their least
// widths (at least one).
std::vector<std::vector<int>> Rows(const std::vector<QSize>& least, int width) {
  std::vector<std::vector<int>> rows;
  int used = 0;
  for (int i = 0; i < static_cast<int>(least.size()); ++i) {
    const int w = least[size_t(i)].width();
    if (rows.empty() || used + w > width) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    used += w;
  }
  return rows;
}

int RowHeight(const std::vector<QSize>& least, const std::vector<int>& row) {
  int height = 0;
  for (const int i : row) height = std::max(height, least[size_t(i)].height());
  return height;
}

// Where each window goes: the rows fill the width before they go down, each window of a row
// taking a share of what the row leaves over. Where every row fits the room, the rows share its
// height too; where they do not, each window keeps its own least height and the area scrolls.
std::vector<QRect> TilePlaces(const std::vector<QSize>& least, QSize room, int scrollBar) {
  // A window wider than the area brings the horizontal scroll bar, which takes its height.
  int widest = 0;
  for (const QSize& size : least) widest = std::max(widest, size.width());
  if (widest > room.width()) room.rheight() -= scrollBar;
  std::vector<std::vector<int>> rows = Rows(least, room.width());
  int total = 0;
  for (const auto& row : rows) total += RowHeight(least, row);
  const bool fits = total <= room.height();
  // Scrolling down takes a scroll bar's width from the room.
  const int available = fits ? room.width() : room.width() - scrollBar;
  if (!fits) rows = Rows(least, available);
  std::vector<QRect> places(least.size());
  const int rowCount = static_cast<int>(rows.size());
  int y = 0;
  for (int r = 0; r < rowCount; ++r) {
    const std::vector<int>& row = rows[size_t(r)];
    int height = RowHeight(least, row);
    int width = 0;
    for (const int i : row) width += least[size_t(i)].width();
    const int spareWidth = std::max(0, available - width);
    // The last row and the last window of a row take what division leaves over.
    const int spareHeight = fits ? room.height() - total : 0;
    height += spareHeight / rowCount + (r == rowCount - 1 ? spareHeight % rowCount : 0);
    int x = 0;
    const int count = static_cast<int>(row.size());
    for (int k = 0; k < count; ++k) {
      const QSize own = least[size_t(row[size_t(k)])];
      const int w = own.width() + spareWidth / count + (k == count - 1 ? spareWidth % count : 0);
      places[size_t(row[size_t(k)])] = QRect(x, y, w, fits ? height : own.height());
      x += w;
    }
    y += height;
  }
  return places;
}

}  // namespace

void Cascade(QMdiArea* area) {
  if (!area) return;
  QMdiSubWindow* active = area->activeSubWindow();
  QList<QMdiSubWindow*> frames = Prepared(area);
  if (frames.isEmpty()) return;
  // The active window last, in front of the others.
  if (frames.removeOne(active)) frames << active;
  const int step = TitleBarHeight(frames.first());
  const int spread = step * static_cast<int>(frames.size() - 1);
  // How far the windows reach at their least sizes, each a step further in: beyond the room they
  // bring scroll bars, which the windows then stand beside.
  QSize reach;
  int offset = 0;
  for (const QMdiSubWindow* frame : frames) {
    reach = reach.expandedTo(Least(frame) + QSize(offset, offset));
    offset += step;
  }
  const QSize room = RoomBeside(area, reach) - QSize(spread, spread);
  offset = 0;
  for (QMdiSubWindow* frame : frames) {
    frame->setGeometry(QRect(QPoint(offset, offset), room.expandedTo(Least(frame))));
    frame->raise();
    offset += step;
  }
  area->setActiveSubWindow(frames.last());
  BringIntoView(area, frames.last());
}

void Tile(QMdiArea* area) {
  if (!area) return;
  QMdiSubWindow* active = area->activeSubWindow();
  const QList<QMdiSubWindow*> frames = Prepared(area);
  if (frames.isEmpty()) return;
  std::vector<QSize> least;
  for (const QMdiSubWindow* frame : frames) least.push_back(Least(frame));
  const std::vector<QRect> places = TilePlaces(least, Room(area), ScrollBarExtent(area));
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) frames[i]->setGeometry(places[size_t(i)]);
  // Restoring a minimised window activates it; the window the user was in keeps the keys, and is
  // shown.
  if (!active) return;
  area->setActiveSubWindow(active);
  BringIntoView(area, active);
}

}  // namespace ModArrange
