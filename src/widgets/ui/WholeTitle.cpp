#include "widgets/ui/WholeTitle.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

#include "platform/ui/TitleBar.h"

namespace ModCommon {
namespace {

// Watches the window's caption and keeps a spacer of the caption's width in its layout.
class TitleFloor : public QObject {
 public:
  explicit TitleFloor(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // On Show the window is not on the screen yet: a dialog then centres itself at its new width.
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::Show || (type == QEvent::WindowTitleChange && window_->isVisible()))) {
      Apply();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Apply() {
    const int needed = Platform::TitleBarWidth(window_->windowTitle(), window_->font());
    QLayout* layout = window_->layout();
    auto* box = qobject_cast<QBoxLayout*>(layout);
    auto* grid = qobject_cast<QGridLayout*>(layout);
    const bool vertical =
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
    if (!vertical && !grid) {
      window_->setMinimumWidth(std::max(window_->minimumWidth(), needed));
      return;
    }
    const QMargins margins = layout->contentsMargins();
    const int inner = std::max(0, needed - margins.left() - margins.right());
    if (!floor_) {
      floor_ = new QSpacerItem(inner, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
      if (vertical) {
        box->addSpacerItem(floor_);
      } else {
        grid->addItem(floor_, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
      }
    } else {
      floor_->changeSize(inner, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    layout->invalidate();
    layout->activate();
  }

  QWidget* window_;
  QSpacerItem* floor_ = nullptr;  // owned by the layout
};

}  // namespace

void KeepTitleWhole(QWidget* window) {
  if (window) new TitleFloor(window);
}

}  // namespace ModCommon
