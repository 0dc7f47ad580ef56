/*
 * Swallows the paste keys in an event filter installed on the box, and switches off its context
 * menu.
 */
#include "app/ui/NoPaste.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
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
        // Accepting a ShortcutOverride keeps a window shortcut from taking the keys; they return
        // as a KeyPress, which is stopped here.
        event->accept();
        return event->type() == QEvent::KeyPress;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void RefusePaste(QWidget* box) {
  if (!box || box->property("_refusesPaste").toBool()) return;
  // Marks the box so that a repeated call adds no second filter.
  box->setProperty("_refusesPaste", true);
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->installEventFilter(new PasteFilter(box));
}

}  // namespace ModCommon
