#include "app/ui/DateBoxes.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <optional>

#include "data/Messages.h"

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

// The digits a section takes before it is whole.
int SectionWidth(QDateTimeEdit::Section section) { return section == QDateTimeEdit::YearSection ? 4 : 2; }

// The date `digits` typed into a section of `base` make, as the user would read it ("2025-02-30"),
// when no such day exists; nothing while it exists or more digits may still make one.
std::optional<QString> ImpossibleDate(QDate base, QDateTimeEdit::Section section, const QString& digits) {
  const int value = digits.toInt();
  int year = base.year();
  int month = base.month();
  int day = base.day();
  switch (section) {
    case QDateTimeEdit::YearSection:
      if (digits.size() < 4) return std::nullopt;
      year = value;
      break;
    case QDateTimeEdit::MonthSection:
      // "0" and "1" may still become 01 to 12; any other digit is a month by itself.
      if (digits.size() == 1 && value <= 1) return std::nullopt;
      month = value;
      break;
    case QDateTimeEdit::DaySection:
      // One digit may still become a day of two.
      if (digits.size() == 1) return std::nullopt;
      day = value;
      break;
    default: return std::nullopt;
  }
  if (QDate(year, month, day).isValid()) return std::nullopt;
  return QStringLiteral("%1-%2-%3")
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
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
        if (box != nullptr && Typeable(box) && RefusesImpossibleDate(box, *key)) return true;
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

 private:
  // The toolkit's box never shows a day that does not exist: a digit that would make one is
  // dropped, or the day is cut to the month's last, and the box goes on with another date than
  // the one typed (30 typed into February's day leaves the 3rd). The digits typed into a section
  // are followed here; one that makes a date that does not exist is refused and said, and the box
  // keeps the date it had before that section was typed into.
  bool RefusesImpossibleDate(QDateTimeEdit* box, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = key.text();
    const QDateTimeEdit::Section section = box->currentSection();
    const auto* editor = box->findChild<QLineEdit*>();
    if (text.size() != 1 || !text.at(0).isDigit() || text.at(0).unicode() > '9') {
      typing_.box = nullptr;  // any other key ends the section's digits
      return false;
    }
    const bool fresh = typing_.box != box || typing_.section != section ||
                       (editor != nullptr && editor->hasSelectedText()) ||
                       typing_.digits.size() >= SectionWidth(section);
    if (fresh) typing_ = Typing{box, section, QString(), box->date()};
    typing_.digits += text;
    const std::optional<QString> impossible = ImpossibleDate(typing_.before, section, typing_.digits);
    if (!impossible) return false;
    const QDate before = typing_.before;
    typing_.box = nullptr;
    box->setDate(before);
    box->setSelectedSection(section);
    const QPointer<QDateTimeEdit> guard(box);
    ModCommon::ShowMsg(QStringLiteral("日期%1不存在，请重新输入。").arg(*impossible), Msg::Exclamation);
    if (guard && guard->hasFocus()) guard->setSelectedSection(section);
    return true;
  }

  struct Typing {
    QPointer<QDateTimeEdit> box;
    QDateTimeEdit::Section section = QDateTimeEdit::NoSection;
    QString digits;
    QDate before;
  };
  Typing typing_;
};

}  // namespace

void Install() {
  static QPointer<QObject> filter;
  if (filter || qApp == nullptr) return;
  filter = new DateBoxFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace ModDateBoxes
