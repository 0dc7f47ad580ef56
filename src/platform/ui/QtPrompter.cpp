#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "platform/ui/TitleBar.h"
#include "platform/ui/WaitNotes.h"

namespace Platform {
namespace {

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int answer;
};

std::vector<ButtonSpec> ButtonsFor(int style) {
  switch (Msg::ButtonsOf(style)) {
    case Msg::OKCancel: return {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::AbortRetryIgnore:
      return {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
    case Msg::YesNoCancel:
      return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::YesNo: return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
    case Msg::RetryCancel: return {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
    default: return {{QMessageBox::Ok, Msg::OK}};
  }
}

QMessageBox::Icon IconFor(int style) {
  switch (Msg::IconOf(style)) {
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    case Msg::Exclamation: return QMessageBox::Warning;
    case Msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The box lays itself out again on show; a spacer across its grid is the floor of that width.
void KeepWidth(QMessageBox& box, int width) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QMargins margins = grid->contentsMargins();
  grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// The answer a box without a button pressed stands for: Cancel where the box has one, else its only
// button; a question of 是 and 否 has none, since either may throw the user's work away.
const ButtonSpec* WayOut(const std::vector<ButtonSpec>& buttons) {
  for (const ButtonSpec& spec : buttons) {
    if (spec.answer == Msg::Cancel) return &spec;
  }
  return buttons.size() == 1 ? &buttons.front() : nullptr;
}

// Keeps a box without a way out up until one of its buttons is pressed: the toolkit would take Esc
// or the title bar's close for 否.
class AnswerRequired : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        event->accept();
        return true;
      }
    }
    if (event->type() == QEvent::Close && event->spontaneous()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int QtPrompter::Show(const QString& text, int style, const QString& caption) {
  const WaitNotes::HiddenWhileAsking waitNotes;
  const QPointer<QWidget> owner = QApplication::activeWindow();
  QMessageBox box(IconFor(style), caption, text, QMessageBox::NoButton, owner);
  const std::vector<ButtonSpec> buttons = ButtonsFor(style);
  for (const ButtonSpec& spec : buttons) {
    QPushButton* button = box.addButton(spec.button);
    button->setText(spec.button == QMessageBox::Ok       ? QStringLiteral("确定")
                    : spec.button == QMessageBox::Cancel ? QStringLiteral("取消")
                    : spec.button == QMessageBox::Yes    ? QStringLiteral("是")
                    : spec.button == QMessageBox::No     ? QStringLiteral("否")
                    : spec.button == QMessageBox::Abort  ? QStringLiteral("中止")
                    : spec.button == QMessageBox::Retry  ? QStringLiteral("重试")
                                                         : QStringLiteral("忽略"));
  }
  const size_t defaultIndex = Msg::DefaultButtonOf(style) == Msg::DefaultButton3   ? 2
                              : Msg::DefaultButtonOf(style) == Msg::DefaultButton2 ? 1
                                                                                   : 0;
  if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].button);
  KeepWidth(box, TitleBarWidth(caption, box.font()));
  const ButtonSpec* wayOut = WayOut(buttons);
  AnswerRequired answerRequired;
  if (!wayOut) {
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    box.installEventFilter(&answerRequired);
  }
  box.exec();
  // A window manager gives the keys back to the window the box stood over; without one they would
  // go nowhere until a click, and the next key (Ctrl+F4, F12, a figure) would be lost.
  if (owner && owner->isVisible() && QApplication::activeWindow() != owner) owner->activateWindow();
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  for (const ButtonSpec& spec : buttons) {
    if (spec.button == pressed) return spec.answer;
  }
  // Closed without a button (Esc, or the program ending under it).
  return wayOut ? wayOut->answer : 0;
}

}  // namespace Platform
