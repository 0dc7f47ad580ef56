#include "app/ui/FixedDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace ModFixedDialogs {

namespace {

class FixedDialogFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Once the dialog has shown and laid itself out (its own show may still size it).
    if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow() && window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) &&
          window->minimumSize() != window->maximumSize()) {
        window->setFixedSize(window->size());
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void Install() {
  static QPointer<QObject> filter;
  if (filter || qApp == nullptr) return;
  filter = new FixedDialogFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace ModFixedDialogs
