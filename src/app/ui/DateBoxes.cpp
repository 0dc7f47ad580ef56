#include "app/ui/DateBoxes.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace ModDateBoxes {

namespace {

// The box whose editor or self the event is for; nullptr for any other widget.
QDateTimeEdit* BoxOf(QObject* watched) {
  if (auto* box = qobject_cast<QDateTimeEdit*>(watched)) return box;
  auto* editor = qobject_cast<QLineEdit*>(watched);
  return editor != nullptr ? qobject_cast<QDateTimeEdit*>(editor->parentWidget()) : nullptr;
}

bool Typeable(const QDateTimeEdit* box) { return box->isEnabled() && !box->isReadOnly(); }

// The section the cursor stands in, selected, unless the user has selected text of his own.
void SelectCursorSection(QDateTimeEdit* box) {
  const auto* editor = box->findChild<QLineEdit*>();
  if (editor == nullptr || editor->hasSelectedText()) return;
  box->setSelectedSection(box->currentSection());
}

class DateBoxFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonRelease: {
        // The press before it has put the cursor where the user clicked.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        QDateTimeEdit* box = BoxOf(watched);
        if (box != nullptr && watched != box && Typeable(box) && box->hasFocus()) SelectCursorSection(box);
        break;
      }
      case QEvent::FocusIn: {
        // Back from the box's calendar, whose pick left the cursor without a selection. (Tab and
        // the program's own focus select a section by themselves; a click selects on release.)
        auto* box = qobject_cast<QDateTimeEdit*>(watched);
        if (box != nullptr && Typeable(box) && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
          SelectCursorSection(box);
        }
        break;
      }
      case QEvent::KeyPress: {
        auto* box = qobject_cast<QDateTimeEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (box == nullptr || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)) break;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
        // The box moves its Tab on to the next section and leaves only from its last one (Shift+Tab
        // from its first): standing there first, the key leaves the box. Moving there also takes
        // in what was typed.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (box->sectionCount() > 0) box->setCurrentSectionIndex(forward ? box->sectionCount() - 1 : 0);
        break;
      }
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void Install() {
  static QPointer<QObject> filter;
  if (filter || qApp == nullptr) return;
  filter = new DateBoxFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace ModDateBoxes
