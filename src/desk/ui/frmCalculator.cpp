/*
 * Puts a window round a running-sum machine: button clicks and key presses end in the same small
 * handlers, which call machine_, redraw with Refresh and, Backspace and Leave aside, hand the
 * focus back with Rest. The sum, the count and the tape live in machine_; the boxes and the list
 * are only written from it. Keys come in through an event filter that Build installs on the
 * finished controls. Return is the one way a result leaves, and it closes the window only after
 * CalculatorLink::HandBack has accepted the result.
 */
#include "desk/ui/frmCalculator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ui/CalculatorLink.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"

namespace {

constexpr int kKeyWidth = 50;
constexpr int kKeyHeight = 30;

// The default button lies inside 确定(&N) and is never seen: it only holds the focus between keys
// so that Enter and Space press =.
class HiddenButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // Painting nothing keeps the button visible as far as Qt is concerned; a button that was really
  // hidden could not take the focus.
  void paintEvent(QPaintEvent*) override {}
};

QPushButton* Key(const char* name, const QString& text, QWidget* parent) {
  auto* button = Paper::Named(new QPushButton(text, parent), name);
  // A push button in a dialog is auto-default unless told otherwise, and would become the dialog's
  // default button on taking the focus.
  button->setAutoDefault(false);
  button->setFixedSize(kKeyWidth, kKeyHeight);
  return button;
}

// Shift and the number pad's own flag pass, since "+" needs Shift on many layouts. Ctrl, Alt and
// Meta mark a shortcut, such as Alt+N for 确定, which must not be eaten as typing.
bool CalculatorPlain(Qt::KeyboardModifiers modifiers) {
  return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

}  // namespace

frmCalculator::frmCalculator(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCalculator"));
  setWindowTitle(QStringLiteral("累加器"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
  // Needs btnHide, so it can only come after Build.
  Rest();
}

frmCalculator::~frmCalculator() { ModWindows::Unregister(this); }

void frmCalculator::Build() {
  txtTime = Paper::Named(new QLineEdit(this), "txtTime");
  txtTime->setReadOnly(true);
  txtTime->setAlignment(Qt::AlignCenter);
  txtTime->setFixedWidth(56);
  txtTime->setToolTip(QStringLiteral("笔数"));
  txtResult = Paper::Named(new QLineEdit(this), "txtResult");
  txtResult->setReadOnly(true);
  txtResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont big = txtResult->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  txtResult->setFont(big);
  txtTime->setFont(big);
  for (QLineEdit* box : {txtTime, txtResult}) {
    box->setFixedHeight(kKeyHeight + 4);
    // A click on either box must leave the focus on the hidden button, or Space would no longer
    // press =.
    box->setFocusPolicy(Qt::NoFocus);
  }

  btnOk = Paper::Named(new QPushButton(QStringLiteral("确定(&N)"), this), "btnOk");
  btnOk->setAutoDefault(false);
  btnOk->setFixedSize(kKeyWidth * 2 + 6, kKeyHeight + 4);
  btnHide = Paper::Named(new HiddenButton(QStringLiteral("确定"), btnOk), "btnHide");
  btnHide->setAutoDefault(false);
  // The coordinates are those of btnOk, its parent. One pixel leaves the clicks on 确定 to btnOk
  // itself. Disabling or hiding btnOk would take this button, and the resting focus, with it.
  btnHide->setGeometry(1, 1, 1, 1);

  listNote = Paper::Named(new QListWidget(this), "listNote");
  listNote->setFixedWidth(170);
  listNote->setSelectionMode(QAbstractItemView::NoSelection);
  listNote->setFocusPolicy(Qt::NoFocus);

  auto* keypad = new QGridLayout;
  keypad->setSpacing(6);
  const char* const digitNames[] = {"btn0", "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "btn9"};
  for (int d = 0; d < 10; ++d) {
    btnDigits[size_t(d)] = Key(digitNames[d], QString::number(d), this);
    // d is captured by value, so each key keeps its own digit after the loop has moved on.
    connect(btnDigits[size_t(d)], &QPushButton::clicked, this, [this, d] { Digit(d); });
  }
  btnAdd = Key("btnAdd", QStringLiteral("+"), this);
  btnMinus = Key("btnMinus", QStringLiteral("-"), this);
  btnAmount = Key("btnAmount", QStringLiteral("="), this);
  btnDot = Key("btnDot", QStringLiteral("."), this);
  btnClearAll = Key("btnClearAll", QStringLiteral("CE"), this);
  btnClear = Key("btnClear", QStringLiteral("C"), this);
  QPushButton* const rows[4][4] = {{btnDigits[7], btnDigits[8], btnDigits[9], btnAdd},
                                   {btnDigits[4], btnDigits[5], btnDigits[6], btnMinus},
                                   {btnDigits[1], btnDigits[2], btnDigits[3], btnAmount},
                                   {btnDigits[0], btnDot, btnClearAll, btnClear}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) keypad->addWidget(rows[r][c], r, c);
  }

  auto* top = new QHBoxLayout;
  top->setSpacing(6);
  top->addWidget(txtTime);
  top->addWidget(txtResult, 1);
  top->addWidget(btnOk);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  bottom->addWidget(listNote);
  bottom->addLayout(keypad);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  layout->addLayout(top);
  layout->addLayout(bottom);
  // The window always takes the layout's size hint, so a change to the fixed key or tape widths
  // above resizes it too.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnAdd, &QPushButton::clicked, this, &frmCalculator::Plus);
  connect(btnMinus, &QPushButton::clicked, this, &frmCalculator::Minus);
  connect(btnAmount, &QPushButton::clicked, this, &frmCalculator::Equals);
  connect(btnHide, &QPushButton::clicked, this, &frmCalculator::Equals);
  connect(btnDot, &QPushButton::clicked, this, &frmCalculator::Point);
  connect(btnClearAll, &QPushButton::clicked, this, &frmCalculator::ClearAll);
  connect(btnClear, &QPushButton::clicked, this, &frmCalculator::ClearEntry);
  connect(btnOk, &QPushButton::clicked, this, &frmCalculator::Return);

  // Stays at the end of Build: findChildren returns only widgets that exist by now. It searches
  // nested children too, so btnHide inside btnOk is covered.
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
  installEventFilter(this);
}

// Returning true ends the key's journey. Without that, Escape would go on to QDialog, which
// rejects the dialog by itself and would bypass Leave.
bool frmCalculator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (KeyPressed(key->key(), key->text(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Returns true when the key is used up. The editing keys are matched by key code before the
// modifiers are looked at, so Ctrl+Delete clears everything as Delete does. The rest is matched by
// the character typed, which makes the main row and the number pad work alike.
bool frmCalculator::KeyPressed(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Escape:
      Leave();
      return true;
    case Qt::Key_Delete:
      ClearAll();
      return true;
    case Qt::Key_Backspace:
      Backspace();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The focused button is pressed; that is the hidden one, meaning =, after every key.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
      } else {
        Equals();
      }
      return true;
    default:
      break;
  }
  // Arrows and function keys carry no text, and modified keys belong to shortcuts; both go on to
  // Qt.
  if (!CalculatorPlain(modifiers) || text.size() != 1) return false;
  const QChar typed = text.at(0);
  if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) {
    // The difference of the character codes is the digit: "7" is 55 and "0" is 48, which gives 7.
    Digit(typed.unicode() - '0');
  } else if (typed == QLatin1Char('.')) {
    Point();
  } else if (typed == QLatin1Char('+')) {
    Plus();
  } else if (typed == QLatin1Char('=')) {
    Equals();
  } else if (typed != QLatin1Char('-')) {
    // Only the "-" button subtracts: a typed minus is swallowed like any other stray character.
    return false;
  }
  // A typed "-" gets here with nothing done and is used up. Other characters without a meaning
  // returned false above; Space is one of them and so reaches the focused hidden button, which
  // clicks as =.
  return true;
}

// The focus goes back at the end because a mouse click on a key has moved it to that key.
void frmCalculator::Digit(int digit) {
  machine_.Digit(digit);
  Refresh();
  Rest();
}

void frmCalculator::Point() {
  machine_.Point();
  Refresh();
  Rest();
}

void frmCalculator::Plus() {
  // The message is issued before Refresh, so the boxes still show the state from before the key
  // until it is dealt with.
  if (machine_.Plus() == Calculator::Outcome::Overflow) ModCommon::MsgBox(QStringLiteral("溢出"));
  Refresh();
  Rest();
}

void frmCalculator::Minus() {
  if (machine_.Minus() == Calculator::Outcome::Overflow) ModCommon::ShowInternalError();
  Refresh();
  Rest();
}

void frmCalculator::Equals() {
  if (machine_.Equals() == Calculator::Outcome::Overflow) ModCommon::MsgBox(QStringLiteral("溢出"));
  Refresh();
  Rest();
}

void frmCalculator::ClearEntry() {
  machine_.ClearEntry();
  Refresh();
  Rest();
}

void frmCalculator::ClearAll() {
  machine_.ClearAll();
  Refresh();
  Rest();
}

// No Rest here: only KeyPressed calls this, so no mouse click has moved the focus.
void frmCalculator::Backspace() {
  machine_.Backspace();
  Refresh();
}

void frmCalculator::Leave() {
  machine_.ClearEntry();
  Refresh();
  close();
}

// Four gates in order: the user's consent, the machine's limit, a window still there to take the
// result, and that window's acceptance. Stopping at any of them leaves the window open and the sum
// standing.
void frmCalculator::Return() {
  if (ModCommon::ShowMsg(QStringLiteral("是否确认计算结果"), Msg::OKCancel) != Msg::OK) {
    Rest();
    return;
  }
  if (machine_.ReturnRefused()) {
    ModCommon::MsgBox(QStringLiteral("不能返回整数部分超过11位以上的数据"), Msg::OKOnly, QStringLiteral("提示信信息"));
    Rest();
    return;
  }
  if (!CalculatorLink::TakesResults(this)) {
    // Closing now would lose the sum without a word.
    ModCommon::ShowMsg(QStringLiteral("打开累加器的窗口已经关闭，计算结果无处返回。"));
    Rest();
    return;
  }
  // Returned() is dereferenced without a test of its own, so the ReturnRefused check has to stay
  // ahead of this line.
  const Calculator::Result result = *machine_.Returned();
  // A result the receiving window refused (it has said why) stays here with the tape, to be
  // mended and confirmed again.
  if (!CalculatorLink::HandBack(this, result.Value(), result.entries)) {
    Rest();
    return;
  }
  close();
}

void frmCalculator::Refresh() {
  txtResult->setText(machine_.Display());
  txtTime->setText(machine_.CountText());
  const QStringList& tape = machine_.Tape();
  const auto addLine = [this](const QString& line) {
    auto* item = new QListWidgetItem(line, listNote);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  };
  // The tape grows by a line at a time; only a cleared or restarted tape is written anew.
  const qsizetype shown = listNote->count();
  // The size is compared before tape.first(), which must not be called on an empty tape. With 3
  // lines shown, a tape of 4 with the same first line gets one line added, a tape of 3 is left
  // alone, and an empty tape fails the size test and clears the list.
  const bool sameStart = shown == 0 || (shown <= tape.size() && listNote->item(0)->text() == tape.first());
  if (sameStart && tape.size() == shown + 1) {
    addLine(tape.last());
  } else if (!sameStart || tape.size() != shown) {
    listNote->clear();
    for (const QString& line : tape) addLine(line);
  }
  listNote->scrollToBottom();
}

void frmCalculator::Rest() { btnHide->setFocus(Qt::OtherFocusReason); }
