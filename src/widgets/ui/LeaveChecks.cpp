#include "widgets/ui/LeaveChecks.h"

#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace ModLeaveChecks {
namespace {

// The window the box stands in as the user sees it: a dialog, or a child window of the main
// window, hidden as it closes while its frame and the main window are still there.
const QWidget* FormOf(const QWidget* box) {
  const QWidget* window = box;
  while (!window->isWindow() && window->parentWidget() != nullptr &&
         qobject_cast<const QMdiSubWindow*>(window->parentWidget()) == nullptr) {
    window = window->parentWidget();
  }
  return window;
}

}  // namespace

bool IsLeaving(const QWidget* box, const QFocusEvent* event) {
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return false;
  return FormOf(box)->isVisible();
}

void TakeFocusBack(QWidget* box) {
  QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

}  // namespace ModLeaveChecks
