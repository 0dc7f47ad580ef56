#include "app/ui/ChildArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <vector>

#include "widgets/ui/WindowHelpers.h"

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

// Where windows go along one line (a row's width, or the area's height for the rows): each takes
// an equal share of the room, or its own least extent where the share is smaller. Where every window
// fits its share they stand edge to edge; where some do not, their starts are spread evenly from
// the line's start to its end, so that each still begins beside the one before and the last ends
// at the line's end: they overlap, and none reaches beyond the room unless it is larger than the
// room itself.
std::vector<std::pair<int, int>> AlongOneLine(const std::vector<int>& least, int room) {
  const int count = static_cast<int>(least.size());
  std::vector<std::pair<int, int>> placed(least.size());
  bool fits = true;
  for (int i = 0; i < count; ++i) {
    const int share = room / count + (i == count - 1 ? room % count : 0);
    fits = fits && least[size_t(i)] <= share;
  }
  for (int i = 0; i < count; ++i) {
    const int share = room / count + (i == count - 1 ? room % count : 0);
    const int extent = std::max(share, least[size_t(i)]);
    const int start = fits || count == 1 ? i * (room / count) : (room - extent) * i / (count - 1);
    placed[size_t(i)] = {std::max(0, start), extent};
  }
  return placed;
}

// Side by side: as many rows as the square root of the count allows (one row for two and three
// windows, two rows of two for four), the windows in tab order along them, the later rows taking
// one more where the count does not divide.
std::vector<QRect> TilePlaces(const std::vector<QSize>& least, QSize room) {
  const int count = static_cast<int>(least.size());
  int rowCount = 1;
  while ((rowCount + 1) * (rowCount + 1) <= count) ++rowCount;
  std::vector<std::vector<int>> rows(static_cast<size_t>(rowCount));
  for (int r = 0, next = 0; r < rowCount; ++r) {
    const int inRow = count / rowCount + (r >= rowCount - count % rowCount ? 1 : 0);
    for (int k = 0; k < inRow; ++k) rows[size_t(r)].push_back(next++);
  }
  std::vector<int> rowLeast;
  for (const auto& row : rows) {
    int height = 0;
    for (const int i : row) height = std::max(height, least[size_t(i)].height());
    rowLeast.push_back(height);
  }
  const std::vector<std::pair<int, int>> down = AlongOneLine(rowLeast, room.height());
  std::vector<QRect> places(least.size());
  for (int r = 0; r < rowCount; ++r) {
    const std::vector<int>& row = rows[size_t(r)];
    std::vector<int> widths;
    for (const int i : row) widths.push_back(least[size_t(i)].width());
    const std::vector<std::pair<int, int>> across = AlongOneLine(widths, room.width());
    for (size_t k = 0; k < row.size(); ++k) {
      places[size_t(row[k])] = QRect(across[k].first, down[size_t(r)].first, across[k].second, down[size_t(r)].second);
    }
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
  std::vector<QRect> places = TilePlaces(least, Room(area));
  // A window larger than the area brings a scroll bar, which takes its room from the others.
  QRect reach;
  for (const QRect& place : places) reach |= place;
  if (const QSize room = RoomBeside(area, QSize(reach.right() + 1, reach.bottom() + 1)); room != Room(area)) {
    places = TilePlaces(least, room);
  }
  // The window the user was in in front of all, whole, with the keys; where windows overlap, every
  // other one still shows a part beside it: those before it each over the one before, those after
  // it each over the one after (laid the other way, a window between two would lie wholly under
  // them). Restoring a minimised window activates it, so the active one is set again.
  const int count = static_cast<int>(frames.size());
  for (int i = 0; i < count; ++i) frames[i]->setGeometry(places[size_t(i)]);
  const int front = active && frames.contains(active) ? static_cast<int>(frames.indexOf(active)) : count - 1;
  for (int i = 0; i < front; ++i) frames[i]->raise();
  for (int i = count - 1; i > front; --i) frames[i]->raise();
  frames[front]->raise();
  if (!active) return;
  area->setActiveSubWindow(active);
  active->raise();
  BringIntoView(area, active);
}

}  // namespace ModArrange
