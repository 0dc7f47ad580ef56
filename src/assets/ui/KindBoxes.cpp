#include "assets/ui/KindBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "widgets/KeyFilters.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/LeaveChecks.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/NoPaste.h"
#include "data/FigureText.h"
#include "data/Messages.h"
#include "assets/KindChecks.h"

namespace ModKindBoxes {
namespace {

constexpr int kNameLength = 20;
constexpr int kRateLength = 10;
constexpr int kYearsLength = 3;

// Whether a printable key would make the text longer than `length`.
bool IsFull(const QLineEdit* box, int length) {
  return box->text().size() - box->selectedText().size() >= length;
}

class NumberFilter : public QObject {
 public:
  enum class Kind { Rate, Years };
  NumberFilter(QLineEdit* box, Kind kind) : QObject(box), box_(box), kind_(kind) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
      case QEvent::FocusIn:
        if (!refused_) Enter();
        refused_ = false;
        break;
      case QEvent::FocusOut:
        if (!checking_ && ModLeaveChecks::IsLeaving(box_, static_cast<QFocusEvent*>(event))) Leave();
        break;
      case QEvent::KeyPress:
        return Refuses(static_cast<QKeyEvent*>(event));
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Enter() {
    const QString zero = kind_ == Kind::Rate ? QStringLiteral("0.0000") : QStringLiteral("0");
    if (ModKindChecks::TrimSpaces(box_->text()) == zero) box_->clear();
  }

  void Leave() {
    checking_ = true;
    const bool number = ModCommon::ValidateNumber(box_->text());
    checking_ = false;
    if (!number) {
      // The text stays as it is and the focus comes back to it.
      refused_ = true;
      ModLeaveChecks::TakeFocusBack(box_);
      return;
    }
    box_->setText(kind_ == Kind::Rate ? ModKindChecks::RateText(box_->text()) : ModKindChecks::YearsText(box_->text()));
  }

  bool Refuses(const QKeyEvent* event) const {
    int code = ModCommon::KeyCode(event);
    if (code < 0) return false;
    const ModCommon::BoxState state{box_->text(), box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition(),
                                    static_cast<int>(box_->selectedText().size()), QString()};
    if (kind_ == Kind::Years && code == ',') {
      // The life is rewritten from its figure as it is typed, and three digits hold no separator:
      // its comma is refused and said, never dropped so that "1,5" years come out as 15.
      code = 0;
      const QString after = state.text.left(state.caret) + QLatin1Char(',') + state.text.mid(state.caret + state.selLength);
      ModCommon::ShowMsg(FigureText::MisplacedCommaText(after), Msg::OKOnly + Msg::Exclamation);
    } else if (ModCommon::CommaKeyPressSaid(code, state)) {
      // decided: a comma the leave check judges, or a key refused and said
    } else if (kind_ == Kind::Rate) {
      ModCommon::DecimalKeyPress(code, box_->text());
    } else {
      ModCommon::DigitKeyPress(code);
    }
    if (code == 0) return true;
    const bool printable = code != ModCommon::KeyBackspace && code != ModCommon::KeyEnter;
    return printable && IsFull(box_, kind_ == Kind::Rate ? kRateLength : kYearsLength);
  }

  QLineEdit* box_;
  Kind kind_;
  bool checking_ = false;
  bool refused_ = false;
};

class QuoteFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("'")) return true;
    return QObject::eventFilter(watched, event);
  }
};

void TakeOutQuotes(QLineEdit* box, const QString& text) {
  if (!text.contains(QLatin1Char('\''))) return;
  const int caret = box->cursorPosition();
  const int before = static_cast<int>(text.left(caret).count(QLatin1Char('\'')));
  QString clean = text;
  clean.remove(QLatin1Char('\''));
  box->setText(clean);
  box->setCursorPosition(caret - before);
}

// A number box takes what is typed only: a pasted or dropped text would pass by its key rules.
void TypedOnly(QLineEdit* box) {
  ModCommon::RefusePaste(box);
  box->setAcceptDrops(false);
}

}  // namespace

void MakeNameBox(QLineEdit* box, bool pastes) {
  ModCommon::LimitTyping(box, kNameLength);
  box->installEventFilter(new QuoteFilter(box));
  QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) { TakeOutQuotes(box, text); });
  if (!pastes) TypedOnly(box);
}

void MakeRateBox(QLineEdit* box) {
  box->installEventFilter(new NumberFilter(box, NumberFilter::Kind::Rate));
  TypedOnly(box);
}

void MakeYearsBox(QLineEdit* box) {
  box->installEventFilter(new NumberFilter(box, NumberFilter::Kind::Years));
  TypedOnly(box);
  // Typing rewrites the life at once, so a leading 0 is gone the moment it is typed.
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QString years = ModKindChecks::YearsTyped(text);
    if (years != text) box->setText(years);
    box->setCursorPosition(static_cast<int>(years.size()));
  });
}

}  // namespace ModKindBoxes
