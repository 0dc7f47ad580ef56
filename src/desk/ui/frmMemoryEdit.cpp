/*
 * Edits one memo, or shows it for reading, in a window that is reused while it is loaded. Open is
 * the way in: it finds or creates the editor, sets mode, key and caption, and has InitForm fill
 * the boxes. The mode decides what follows: NEW starts blank, Modify loads the memo, and any other
 * text loads it with the controls disabled. cmdSave_Click hands the boxes to
 * ModMemory::SaveMemory, then either refreshes the list and closes or puts the focus on the box
 * that was refused.
 */
#include "desk/ui/frmMemoryEdit.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>

#include "widgets/ui/DateBoxes.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "desk/Memos.h"
#include "desk/ui/frmMemory.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "platform/Clock.h"

namespace {

// frmMemory passes these two mode texts as literals of its own, so a change here has to be made
// there as well.
const QString kNew = QStringLiteral("NEW");
const QString kModify = QStringLiteral("Modify");
const QString kMidnight = QStringLiteral("00:00");

}  // namespace

frmMemoryEdit::frmMemoryEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmMemoryEdit"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // accept and reject delete the editor too, since QDialog honours this attribute when it
  // finishes. A pointer returned by Open must not be used after the window has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  Build();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmMemoryEdit::Build() {
  Paper::Paint(this);
  fraEdit = Paper::Named(new QGroupBox(QStringLiteral("编辑内容"), this), "fraEdit");
  Paper::Paint(fraEdit);

  DTPickerRat = Paper::Named(new QDateEdit(fraEdit), "DTPickerRat");
  DTPickerRat->setCalendarPopup(true);
  DTPickerRat->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  txtDays = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::Digits, fraEdit), "txtDays");
  ModCommon::LimitTyping(txtDays, ModMemory::kDaysMaxLength);
  MaskTime = Paper::Named(new QLineEdit(fraEdit), "MaskTime");
  // Each 9 takes a digit and "_" marks a place not filled yet. displayText() keeps the underscores
  // and text() drops them, so the time is read with displayText(): "1_:3_" arrives whole and can
  // become "01:30".
  MaskTime->setInputMask(QStringLiteral("99:99;_"));
  for (QLineEdit* box : {txtDays, MaskTime}) box->setFixedWidth(ModCommon::TwipsToPixels(900));
  DTPickerRat->setFixedWidth(ModCommon::TwipsToPixels(1700));

  fraContent = Paper::Named(new QGroupBox(QStringLiteral("内容"), fraEdit), "fraContent");
  Paper::Paint(fraContent);
  txtContent = Paper::Named(new QPlainTextEdit(fraContent), "txtContent");
  // Tab moves to the next control instead of being written into the memo.
  txtContent->setTabChangesFocus(true);
  auto* content = new QVBoxLayout(fraContent);
  content->setContentsMargins(8, 6, 8, 8);
  content->addWidget(txtContent);

  cmdSave = Paper::Named(new QPushButton(QStringLiteral("保存(F3)"), fraEdit), "cmdSave");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), fraEdit), "cmdCancel");
  for (QPushButton* b : {cmdSave, cmdCancel}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(1200));
  }

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(8);
  fields->setVerticalSpacing(8);
  const auto label = [this](const char* text, int row, QWidget* box, QGridLayout* grid) {
    auto* l = new QLabel(QString::fromUtf8(text), fraEdit);
    Paper::Paint(l);
    l->setBuddy(box);
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
  };
  label("开始日期：", 0, DTPickerRat, fields);
  label("执行天数：", 1, txtDays, fields);
  label("提示时间：", 2, MaskTime, fields);
  fields->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);

  auto* edit = new QVBoxLayout(fraEdit);
  edit->setContentsMargins(12, 10, 12, 10);
  edit->setSpacing(8);
  edit->addLayout(fields);
  edit->addWidget(fraContent, 1);
  edit->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 8);
  layout->addWidget(fraEdit);
  setFixedSize(ModCommon::TwipsToPixels(5115), ModCommon::TwipsToPixels(5235));

  connect(cmdSave, &QPushButton::clicked, this, &frmMemoryEdit::cmdSave_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // QPlainTextEdit has no maximum length to set, so the text is cut back after each change.
  connect(txtContent, &QPlainTextEdit::textChanged, this, &frmMemoryEdit::KeepContentLength);
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  f3->setContext(Qt::WindowShortcut);
  connect(f3, &QShortcut::activated, this, &frmMemoryEdit::cmdSave_Click);
  // Enter moves on as Tab would, in every box; Esc leaves without saving.
  ModDialogKeys::Install(this, [this] { reject(); });
  MaskTime->installEventFilter(this);
}

// A loaded editor is taken over for the new memo, and InitForm replaces what its boxes held. Only
// a fresh one is centred; a reused one stays where the user moved it. Returns null when no editor
// could be created.
frmMemoryEdit* frmMemoryEdit::Open(const QString& mode, const QString& key, const QString& caption) {
  const QString name = QStringLiteral("frmMemoryEdit");
  auto* editor = qobject_cast<frmMemoryEdit*>(ModWindows::FindLoaded(name));
  const bool fresh = editor == nullptr;
  // A top-level window of its own, made by its registered factory like every window opened by name.
  if (fresh) editor = qobject_cast<frmMemoryEdit*>(ModWindows::Create(name, nullptr));
  if (!editor) return nullptr;
  editor->SetMode(mode);
  editor->GetMemoryID(key);
  editor->setWindowTitle(caption);
  // Comes after the three lines above: it reads the mode and the key, and for reading it puts its
  // own caption over the one given.
  editor->InitForm();
  // Set at each opening, so a reused window also puts the keys in the start date at its next
  // activation.
  editor->firstActivation_ = true;
  if (fresh) ModCommon::CenterForm(editor);
  editor->show();
  editor->raise();
  editor->activateWindow();
  return editor;
}

bool frmMemoryEdit::IsShowMode() const { return mode_ != kNew && mode_ != kModify; }

void frmMemoryEdit::InitForm() {
  // Every opening starts from empty boxes, so a memo that cannot be read shows nothing of another.
  DTPickerRat->setDate(Platform::Today());
  txtDays->clear();
  txtContent->clear();
  MaskTime->setText(kMidnight);
  if (mode_ == kNew) {
    SetTrue();
    fraEdit->setEnabled(true);
  } else if (mode_ == kModify) {
    LoadMemory();
    fraEdit->setEnabled(true);
    // Both the frame and the controls are enabled, because a reused window may come from reading,
    // which disables both. A control disabled by itself stays so when its parent is enabled again.
    SetTrue();
  } else {
    setWindowTitle(QStringLiteral("备忘录详细信息"));
    LoadMemory();
    SetFalse();
    // The frame also holds cmdCancel, so a memo opened for reading is left with Esc or the title
    // bar's close button.
    fraEdit->setEnabled(false);
  }
  if (!IsShowMode()) {
    DTPickerRat->setFocus();
    // An editor already active takes the keys at once; another at its activation.
    ModDateBoxes::SelectMonthAtOpening(DTPickerRat);
  }
}

void frmMemoryEdit::LoadMemory() {
  const std::optional<qint64> id = ModMemory::KeyOf(memoryId_);
  const std::optional<ModMemory::Memo> memo = id ? ModMemory::GetMemory(*id) : std::nullopt;
  // For a key that is no number or a memo that is gone, the boxes keep what InitForm put there:
  // today, no days, no content and 00:00.
  if (!memo) return;
  // A date box cannot be empty, so a memo without a valid start day shows today's date from
  // InitForm.
  if (memo->startDay.isValid()) DTPickerRat->setDate(memo->startDay);
  txtDays->setText(QString::number(memo->exeDays));
  txtContent->setPlainText(memo->content);
  // A stored "9:30" becomes "09:30" first, so that both hour places of the mask are filled.
  MaskTime->setText(ModMemory::ShownTime(memo->time));
}

void frmMemoryEdit::SetInputsEnabled(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{DTPickerRat, txtDays, MaskTime, txtContent, cmdCancel,
                                                           cmdSave}) {
    control->setEnabled(enabled);
  }
}

void frmMemoryEdit::SetTrue() { SetInputsEnabled(true); }
void frmMemoryEdit::SetFalse() { SetInputsEnabled(false); }

void frmMemoryEdit::CheckTimeRight(const QString& text) { MaskTime->setText(ModMemory::CheckTimeRight(text)); }

void frmMemoryEdit::KeepContentLength() {
  const QString text = txtContent->toPlainText();
  // Example: 10 characters pasted at position 100 into a text of 250 make 260, with the caret at
  // 110. The excess is 5, so positions 105 to 110 go, the end of what was pasted.
  const int excess = static_cast<int>(text.size()) - ModMemory::kContentMax;
  if (excess <= 0) return;
  // What was just typed or pasted goes: the characters before the caret.
  QTextCursor cursor = txtContent->textCursor();
  int end = cursor.position();
  int start = end - excess;
  // Fewer characters stand before the caret than have to go, as after a load, which leaves the
  // caret at 0. The tail goes instead: of 300 characters, those from 255 to 300.
  if (start < 0) {
    start = ModMemory::kContentMax;
    end = static_cast<int>(text.size());
  }
  // A character outside the basic plane is two units: it goes whole or stays whole.
  if (start > 0 && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate()) --start;
  // end is at least 1 here, as the excess is positive, so end - 1 is a valid index. Each widening
  // takes one unit more than the excess, so the text may end just below the limit but not above
  // it.
  if (end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) ++end;
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  // This fires textChanged and runs the method again, nested; that run finds no excess and returns
  // at once.
  cursor.removeSelectedText();
  txtContent->setTextCursor(cursor);
}

void frmMemoryEdit::cmdSave_Click() {
  // A memo opened to be read is not written back, whatever key is pressed.
  if (IsShowMode()) return;
  // F3 can save while the time box still has the focus, before its FocusOut has put the text in
  // order.
  CheckTimeRight(MaskTime->displayText());
  const ModMemory::MemoInput input{DTPickerRat->date(), txtDays->text(), MaskTime->displayText(),
                                   txtContent->toPlainText()};
  // For a new memo the id plays no part, so 0 will do when memoryId_ holds no key.
  const ModMemory::SaveOutcome outcome =
      ModMemory::SaveMemory(mode_, ModMemory::KeyOf(memoryId_).value_or(0), input);
  if (outcome.saved) {
    frmMemory::Refresh();
    accept();
    return;
  }
  switch (outcome.focus) {
    case ModMemory::Field::Days: txtDays->setFocus(); break;
    case ModMemory::Field::Time: MaskTime->setFocus(); break;
    case ModMemory::Field::Content: txtContent->setFocus(); break;
    // No box is to blame, so the focus stays where it is and the window stays open with its
    // contents.
    case ModMemory::Field::None: break;
  }
}

bool frmMemoryEdit::event(QEvent* event) {
  // QDialog handles the event first, so that the focus set below is not overridden by its own
  // handling.
  const bool handled = QDialog::event(event);
  // The editor opens with the keys in its start date; its activation gives them again and the
  // toolkit selects the year there.
  if (event->type() == QEvent::WindowActivate && firstActivation_) {
    // Cleared at the first activation in any mode, so coming back from another window later leaves
    // the focus where the user had it.
    firstActivation_ = false;
    if (!IsShowMode() && DTPickerRat->isEnabled()) {
      DTPickerRat->setFocus(Qt::ActiveWindowFocusReason);
      ModDateBoxes::SelectMonthAtOpening(DTPickerRat);
    }
  }
  return handled;
}

bool frmMemoryEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MaskTime) {
    if (event->type() == QEvent::FocusIn) {
      // After the click that gave the focus has placed the caret.
      QTimer::singleShot(0, MaskTime, [box = MaskTime] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut) {
      // Also runs when another window takes the focus. A time already in order, such as "09:30",
      // comes out unchanged, so the second pass at saving does no harm.
      CheckTimeRight(MaskTime->displayText());
    }
  }
  // Neither focus event is used up above, so the time box still does its own focus handling.
  return QDialog::eventFilter(watched, event);
}
