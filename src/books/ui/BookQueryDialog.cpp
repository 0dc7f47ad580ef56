/*
 * Builds the controls that the book query dialogs share and carries a confirmed set of choices
 * over into a new book window. A derived dialog puts its own rows into Conditions() and
 * BelowLevel(), which exist once the base constructor has run Build(). Confirm() then drives the
 * hooks in order: Check(), which can use Refused() to report a refusal and move the focus,
 * MakeBook() while the dialog still holds its choices, and BookWindow::Open() after the dialog has
 * closed. The first window activation is caught in event() to set the starting focus.
 */
#include "books/ui/BookQueryDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/DateBoxes.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WholeTitle.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/ui/BookWindow.h"
#include "data/Messages.h"

namespace BookDialogs {

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace BookDialogs

BookQueryDialog::BookQueryDialog(const QString& formName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(formName);
  setWindowTitle(caption);
  ModCommon::MakeFixedDialog(this);
  Build();
  lblTip->setText(caption);
  // Sized to its conditions the dialog is narrower than its caption in the title bar; the menus
  // give the ledger dialog its caption after it is made.
  ModCommon::KeepTitleWhole(this);
  ModWindows::Register(this);
}

void BookQueryDialog::Build() {
  Paper::Paint(this);
  lblTip = new QLabel(this);
  lblTip->setObjectName(QStringLiteral("lblTip"));
  QFont heading = lblTip->font();
  heading.setFamily(QStringLiteral("宋体"));
  heading.setPointSize(12);
  heading.setBold(true);
  lblTip->setFont(heading);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);

  ComboJC = new QComboBox(this);
  ComboJC->setObjectName(QStringLiteral("ComboJC"));
  ComboJC->setMinimumWidth(90);
  CheckDisplay = new QCheckBox(QStringLiteral("金额为零不显示"), this);
  CheckDisplay->setObjectName(QStringLiteral("CheckDisplay"));
  CheckDisplay->setChecked(true);
  cmdConfirm = ModCommon::MakeRowButton("cmdConfirm", QStringLiteral("确定(&N)"), this, 90);
  cmdCancel = ModCommon::MakeRowButton("cmdCancel", QStringLiteral("关闭(F12)"), this, 90);

  // conditions_ and belowLevel_ start empty and keep their places above and below the level row,
  // so rows that a derived dialog adds later still land in the right order.
  conditions_ = new QVBoxLayout;
  conditions_->setSpacing(8);
  auto* levelRow = new QHBoxLayout;
  levelCaption_ = BookDialogs::Caption(QStringLiteral("科目级次："), this);
  levelRow->addWidget(levelCaption_);
  levelRow->addWidget(ComboJC);
  levelRow->addStretch(1);
  belowLevel_ = new QVBoxLayout;
  belowLevel_->setSpacing(8);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdConfirm);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->setSpacing(8);
  layout->addWidget(lblTip);
  layout->addWidget(rule);
  layout->addLayout(conditions_);
  layout->addLayout(levelRow);
  layout->addLayout(belowLevel_);
  layout->addWidget(CheckDisplay);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  // The size follows the contents, so the dialog grows with rows added after Build() and shrinks
  // when HideLevelChoices() hides some.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdConfirm, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter moves on as Tab does (a focused button is pressed).
  ModDialogKeys::Install(this, {});
  ModDialogKeys::CloseKeys(this, [this] { reject(); });
}

// Returns the first-period list, then the last-period list, both still empty: the caller fills
// them. The box is appended to Conditions(), so its place depends on when this is called.
std::pair<QComboBox*, QComboBox*> BookQueryDialog::AddPeriodRange() {
  auto* frame = new QGroupBox(QStringLiteral("会计期间"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  Paper::Paint(frame);
  QComboBox* start = List("ComboStartMonth", frame);
  QComboBox* end = List("ComboEndMonth", frame);
  auto* periods = new QHBoxLayout(frame);
  periods->addWidget(start);
  periods->addWidget(new QLabel(QStringLiteral("期"), frame));
  periods->addSpacing(12);
  periods->addWidget(new QLabel(QStringLiteral("至："), frame));
  periods->addWidget(end);
  periods->addWidget(new QLabel(QStringLiteral("期"), frame));
  periods->addStretch(1);
  Conditions()->addWidget(frame);
  return {start, end};
}

QComboBox* BookQueryDialog::List(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setMinimumWidth(70);
  return list;
}

// Counts the comma-separated parts of the account code lengths: "3,2,2" gives the items 1, 2 and
// 3. Empty parts are skipped, so a trailing comma adds no level; with no lengths at all the list
// stays empty and nothing is chosen.
void BookQueryDialog::FillLevels() {
  ComboJC->clear();
  const QStringList lengths = ModAccountWrap::AccountWrap().GetAccLen().split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (int k = 1; k <= lengths.size(); ++k) ComboJC->addItem(QString::number(k));
  if (ComboJC->count() > 0) ComboJC->setCurrentIndex(0);
}

void BookQueryDialog::HideLevelChoices() {
  for (QWidget* control : {static_cast<QWidget*>(levelCaption_), static_cast<QWidget*>(ComboJC),
                           static_cast<QWidget*>(CheckDisplay)}) {
    control->hide();
  }
}

// The bounds test matters for -1, which QComboBox would take as no choice at all. With 12 items
// the indexes 0 to 11 are accepted, and 12 leaves the list alone.
void BookQueryDialog::SelectIndex(QComboBox* list, int index) {
  if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
}

bool BookQueryDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The first activation puts the focus on the book's first condition; later ones leave it.
  if (event->type() == QEvent::WindowActivate && firstActivation_) {
    // Used up even when the control turns out to be disabled or hidden, so the focus is not moved
    // at some later activation.
    firstActivation_ = false;
    QWidget* first = FirstControl();
    if (first && first->isEnabled() && first->isVisible()) {
      first->setFocus(Qt::ActiveWindowFocusReason);
      ModDateBoxes::SelectMonthAtOpening(first);
    }
  }
  return handled;
}

bool BookQueryDialog::Refused(const std::optional<Books::Refusal>& refusal) {
  if (!refusal) return false;
  if (refusal->Box == Books::RefusalBox::Warning) {
    ModCommon::MsgBox(refusal->Text, Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  } else {
    ModCommon::ShowMsg(refusal->Text);
  }
  // A dialog that does not override FocusOf() gets nullptr here and the focus is left alone.
  // ClearCode empties only a QLineEdit; another kind of control keeps its content.
  if (QWidget* control = FocusOf(refusal->Focus)) {
    if (refusal->ClearCode) {
      if (auto* box = qobject_cast<QLineEdit*>(control)) box->clear();
    }
    control->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

bool BookQueryDialog::Confirm() {
  if (!Check()) return false;
  // Made before the dialog closes, while its choices still stand. After done() nothing here
  // touches the dialog's members.
  BookWindow* book = MakeBook();
  // The dialog is gone before the book, a child window of the main window, comes up.
  {
    WaitCursor wait;
    hide();
    done(QDialog::Accepted);
  }
  BookWindow::Open(book);
  return true;
}
