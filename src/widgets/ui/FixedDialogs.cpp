#include "widgets/ui/FixedDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ModFixedDialogs {

namespace {

class FixedDialogFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow() && window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) &&
          window->minimumSize() != window->maximumSize() && window->windowHandle()) {
        // Fixed as its native window is about to go on the screen: after its own show, which may
        // still size it, and before the window manager frames it. The window manager frames it
        // once, as it maps it: fixed only afterwards, it kept the grip strip of a window to resize.
        QObject::connect(
            window->windowHandle(), &QWindow::visibleChanged, window,
            [window](bool shown) {
              if (shown && window->minimumSize() != window->maximumSize()) window->setFixedSize(window->size());
            },
            Qt::SingleShotConnection);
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
