#include "widgets/ui/DateBoxes.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "widgets/ui/LeaveChecks.h"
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

// The date as the user reads it in the box ("2025-02-30"), whether it exists or not.
QString Said(int year, int month, int day) {
  return QStringLiteral("%1-%2-%3")
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

class DateBoxFilter : public QObject {
 public:
  using QObject::QObject;

  // A command key (F3 to save, Alt with a button's letter) acts on the date the box holds without
  // leaving it: a date typed on the way to another day is judged first, and the command does not
  // run on the date the toolkit made of it (02 typed over the 31st shows the 28th). Its shortcut
  // is taken from the menus and its press that follows is swallowed.
  bool RefusesCommand(QObject* watched, QEvent* event) {
    const bool shortcut = event->type() == QEvent::ShortcutOverride;
    if (!shortcut && event->type() != QEvent::KeyPress) return false;
    auto* box = qobject_cast<QDateTimeEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (box == nullptr) return false;
    if (!shortcut && refusedCommand_ == key->key()) {
      refusedCommand_ = 0;
      return true;
    }
    if (!shortcut) refusedCommand_ = 0;
    if (!IsCommand(*key) || !RefusesLeavingImpossibleDate(box)) return false;
    if (shortcut) {
      refusedCommand_ = key->key();
      event->accept();
    }
    return true;
  }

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
      case QEvent::FocusOut: {
        // Left by a click elsewhere: the date typed is judged as Tab would judge it. (The box's
        // own calendar takes the focus for a pick of its own; a window closing over the box takes
        // the date with it.)
        auto* box = qobject_cast<QDateTimeEdit*>(watched);
        if (box != nullptr && ModLeaveChecks::IsLeaving(box, static_cast<QFocusEvent*>(event))) {
          RefusesLeavingImpossibleDate(box);
        }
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
      case QEvent::ShortcutOverride:
        if (RefusesCommand(watched, event)) return true;
        break;
      case QEvent::KeyPress: {
        if (RefusesCommand(watched, event)) return true;
        auto* box = qobject_cast<QDateTimeEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (box != nullptr && Typeable(box) && RefusesImpossibleDate(box, *key)) return true;
        if (box != nullptr && IsLeaving(*key) && RefusesLeavingImpossibleDate(box)) return true;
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
  static bool IsCommand(const QKeyEvent& key) {
    return (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35) || (key.modifiers() & Qt::AltModifier);
  }

  static bool IsLeaving(const QKeyEvent& key) {
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Return ||
           key.key() == Qt::Key_Enter;
  }

  // The toolkit's box never shows a day that does not exist: a digit that would make one is
  // dropped, or the day is cut to the month's last, and the box goes on with another date than
  // the one typed (30 typed into February's day leaves the 3rd). The date the user types is
  // followed here, section by section, from the date the box had before his first digit. A digit
  // that can make no date (the day 32, the month 13) or a day its month does not have is refused
  // at once. A month or a year under which the day already there does not exist (06 typed over
  // the 31st) is only the way to the day the user types next: it is judged when he leaves the
  // box without having typed one. A refused date is said, and the box goes back to the last date
  // the user's whole sections made that exists (the 31st of January, when 02 was typed over it),
  // not to the date it had before he began: what he typed on the way is his.
  bool RefusesImpossibleDate(QDateTimeEdit* box, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = key.text();
    const QDateTimeEdit::Section section = box->currentSection();
    const auto* editor = box->findChild<QLineEdit*>();
    const bool digit = text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() <= '9';
    if (!digit) {
      // The box's own stepping and deleting change the date under what was followed; moving
      // between its sections keeps it.
      static const QList<int> changing = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                          Qt::Key_Backspace, Qt::Key_Delete};
      if (changing.contains(key.key())) typing_.box = nullptr;
      typing_.digits.clear();
      return false;
    }
    if (typing_.box != box) {
      const QDate date = box->date();
      typing_ = Typing{box, QDateTimeEdit::NoSection, QString(), date, date.year(), date.month(), date.day(), false};
    }
    if (typing_.section != section || (editor != nullptr && editor->hasSelectedText()) ||
        typing_.digits.size() >= SectionWidth(section)) {
      KeepTypedDate();
      typing_.section = section;
      typing_.digits.clear();
    }
    typing_.digits += text;
    const int value = typing_.digits.toInt();
    const bool whole = typing_.digits.size() >= SectionWidth(section);
    bool outOfRange = false;
    switch (section) {
      case QDateTimeEdit::YearSection:
        if (!whole) return false;
        typing_.year = value;
        break;
      case QDateTimeEdit::MonthSection:
        // A first "0" is no month yet.
        if (value >= 1 || whole) typing_.month = value;
        outOfRange = whole && (value < 1 || value > 12);
        break;
      case QDateTimeEdit::DaySection:
        if (value >= 1 || whole) typing_.day = value;
        outOfRange = whole && (value < 1 || value > 31);
        break;
      default: return false;
    }
    const bool exists = !outOfRange && QDate(typing_.year, typing_.month, typing_.day).isValid();
    typing_.pending = !exists;
    if (whole) KeepTypedDate();
    if (exists || (!outOfRange && !(section == QDateTimeEdit::DaySection && whole))) return false;
    Refuse(box, section);
    return true;
  }

  // Leaving the box with a date that does not exist: refused and said as a digit would be.
  bool RefusesLeavingImpossibleDate(QDateTimeEdit* box) {
    if (typing_.box != box || !typing_.pending) {
      if (typing_.box == box) typing_.box = nullptr;
      return false;
    }
    Refuse(box, box->currentSection());
    return true;
  }

  // A section the user has finished (whole, or left for another) is his date once it exists; a
  // digit on its way to a wider figure ("3" of "30") is not.
  void KeepTypedDate() {
    const QDate typed(typing_.year, typing_.month, typing_.day);
    if (typed.isValid()) typing_.kept = typed;
  }

  void Refuse(QDateTimeEdit* box, QDateTimeEdit::Section section) {
    const QString said = Said(typing_.year, typing_.month, typing_.day);
    const QDate kept = typing_.kept;
    typing_.box = nullptr;
    box->setDate(kept);
    box->setSelectedSection(section);
    const QPointer<QDateTimeEdit> guard(box);
    ModCommon::ShowMsg(QStringLiteral("日期%1不存在，请重新输入。").arg(said), Msg::Exclamation);
    if (guard && guard->hasFocus()) guard->setSelectedSection(section);
  }

  // What the user has typed into a box since his first digit there: the last date of his that
  // exists (at first the one the box had), and the date his sections make, which may not exist
  // while he is on his way to another day.
  struct Typing {
    QPointer<QDateTimeEdit> box;
    QDateTimeEdit::Section section = QDateTimeEdit::NoSection;
    QString digits;
    QDate kept;
    int year = 0;
    int month = 0;
    int day = 0;
    bool pending = false;
  };
  Typing typing_;
  int refusedCommand_ = 0;  // the key whose command a refusal stopped, until its press has come
};

QPointer<DateBoxFilter>& TheFilter() {
  static QPointer<DateBoxFilter> filter;
  return filter;
}

}  // namespace

void SelectMonthAtOpening(QWidget* focus) {
  auto* box = qobject_cast<QDateTimeEdit*>(focus);
  if (box != nullptr && Typeable(box) && box->hasFocus()) box->setSelectedSection(QDateTimeEdit::MonthSection);
}

void Install() {
  QPointer<DateBoxFilter>& filter = TheFilter();
  if (filter || qApp == nullptr) return;
  filter = new DateBoxFilter(qApp);
  qApp->installEventFilter(filter);
}

bool RefusesCommandKey(QObject* receiver, QEvent* event) {
  DateBoxFilter* filter = TheFilter();
  return filter != nullptr && filter->RefusesCommand(receiver, event);
}

}  // namespace ModDateBoxes
