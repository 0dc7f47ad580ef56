#include "app/ui/ChildArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <cmath>

namespace ModArrange {
namespace {

// A window is never arranged smaller than its content allows, nor than the least size it declares.
QSize Least(const QMdiSubWindow* frame) { return frame->minimumSizeHint().expandedTo(frame->minimumSize()); }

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
  const QSize room = area->viewport()->size() - QSize(spread, spread);
  int offset = 0;
  for (QMdiSubWindow* frame : frames) {
    frame->setGeometry(QRect(QPoint(offset, offset), room.expandedTo(Least(frame))));
    frame->raise();
    offset += step;
  }
  area->setActiveSubWindow(frames.last());
}

void Tile(QMdiArea* area) {
  if (!area) return;
  QMdiSubWindow* active = area->activeSubWindow();
  const QList<QMdiSubWindow*> frames = Prepared(area);
  if (frames.isEmpty()) return;
  const int count = static_cast<int>(frames.size());
  const int rows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
  const int columns = (count + rows - 1) / rows;
  QSize least;
  for (const QMdiSubWindow* frame : frames) least = least.expandedTo(Least(frame));
  const QSize room = area->viewport()->size();
  const QSize cell = QSize(room.width() / columns, room.height() / rows).expandedTo(least);
  for (int i = 0; i < count; ++i) {
    frames[i]->setGeometry(QRect(QPoint(i % columns * cell.width(), i / columns * cell.height()), cell));
  }
  // Restoring a minimised window activates it; the window the user was in keeps the keys.
  if (active) area->setActiveSubWindow(active);
}

}  // namespace ModArrange
