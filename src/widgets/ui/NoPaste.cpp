/*
 * Shuts out pasted text in two layers: the box's own settings turn off its context menu and drops,
 * and an event filter swallows what still arrives as key or mouse events. A dynamic property marks
 * a box already treated, so a repeated call adds no second filter.
 */
#include "widgets/ui/NoPaste.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

namespace ModCommon {

namespace {

class PasteFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Paste)) {
        // Accepting the override keeps a window shortcut on the same keys from firing; the key
        // press that follows is then swallowed here.
        event->accept();
        return event->type() == QEvent::KeyPress;
      }
    }
    // A drop, or the selection the middle button pastes on X11, brings text in as a paste does.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
      event->ignore();
      return true;
    }
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void RefusePaste(QWidget* box) {
  if (!box || box->property("_refusesPaste").toBool()) return;
  box->setProperty("_refusesPaste", true);
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setAcceptDrops(false);
  // The box is the filter's parent, so the filter is destroyed with it.
  box->installEventFilter(new PasteFilter(box));
}

}  // namespace ModCommon
