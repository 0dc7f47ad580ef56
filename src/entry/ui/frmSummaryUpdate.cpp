/*
 * Edits one simple template: a text, a debit and a credit account code and a bill type. Load fills
 * the fields once, in edit mode from the stored record, and later edits set changed_, which makes
 * the closing paths ask before edit-mode changes are dropped. Save takes a snapshot of the fields,
 * has SimpleTemplateChecks judge it and stores it through SimpleTemplateRecord; a refused or
 * failed save keeps the window open. An event filter on the text boxes refuses unsuitable keys and
 * opens the account picker on F7.
 */
#include "entry/ui/frmSummaryUpdate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <optional>

#include "accounts/ui/frmAccountSelect.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/ClickLabel.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "entry/SimpleTemplateList.h"
#include "entry/SimpleTemplateRecord.h"
#include "entry/SummaryAccountantStore.h"
#include "entry/ui/TemplateNotice.h"

namespace {

QLabel* SummaryUpdateCaption(const char* name, const QString& text, QWidget* parent) {
  auto* label = Paper::Named(new QLabel(text, parent), name);
  Paper::Paint(label);
  return label;
}

ClickLabel* Picture(const char* name, QWidget* parent) {
  auto* picture = Paper::Named(new ClickLabel(QStringLiteral("…"), parent), name);
  picture->setAlignment(Qt::AlignCenter);
  // The fixed size keeps the row from moving when the frame appears and disappears.
  picture->setFixedSize(22, 22);
  picture->setToolTip(QStringLiteral("科目选择(F7)"));
  picture->setFrameShape(QFrame::NoFrame);
  // Pressed, the picture looks pressed.
  QObject::connect(picture, &ClickLabel::pressed, picture, [picture] { picture->setFrameShape(QFrame::Box); });
  QObject::connect(picture, &ClickLabel::released, picture, [picture] { picture->setFrameShape(QFrame::NoFrame); });
  return picture;
}

// Modifier keys arrive as key presses of their own. Without this test, merely holding Shift over a
// non-numeric code would bring up the message in RefuseKey.
bool IsModifierOnly(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

}  // namespace

frmSummaryUpdate::frmSummaryUpdate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSummaryUpdate"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmSummaryUpdate::Build() {
  lblSmr_Conent = SummaryUpdateCaption("lblSmr_Conent", QStringLiteral("模板内容："), this);
  txtSmr_Content = Paper::Named(new QLineEdit(this), "txtSmr_Content");
  ModCommon::LimitTyping(txtSmr_Content, 40);
  ModCommon::RefusePaste(txtSmr_Content);

  lbl_DebitAccountCode = SummaryUpdateCaption("lbl_DebitAccountCode", QStringLiteral("借方科目："), this);
  txt_DebitAccountCode = Paper::Named(new QLineEdit(this), "txt_DebitAccountCode");
  Image1 = Picture("Image1", this);
  Label1 = SummaryUpdateCaption("Label1", QStringLiteral("名称："), this);
  lbl_DebitAccountName = SummaryUpdateCaption("lbl_DebitAccountName", QString(), this);

  lbl_CreditAccountCode = SummaryUpdateCaption("lbl_CreditAccountCode", QStringLiteral("贷方科目："), this);
  txt_CreditAccountCode = Paper::Named(new QLineEdit(this), "txt_CreditAccountCode");
  ModCommon::RefusePaste(txt_CreditAccountCode);
  Image2 = Picture("Image2", this);
  Label2 = SummaryUpdateCaption("Label2", QStringLiteral("名称："), this);
  lbl_CreditAccountName = SummaryUpdateCaption("lbl_CreditAccountName", QString(), this);

  // Room for 17 full-width characters plus 4 pixels; at 12 pixels a character that is 17 * 12 + 4
  // = 208. A fixed width keeps the window from changing size as names come and go.
  const int nameWidth = lbl_DebitAccountName->fontMetrics().horizontalAdvance(QString(17, QChar(0x4E2D))) + 4;
  for (QLineEdit* code : {txt_DebitAccountCode, txt_CreditAccountCode}) {
    ModCommon::LimitTyping(code, 10);
    // Wide enough for the ten characters the limit allows, measured in digits: at 7 pixels each,
    // 70 + 16 = 86.
    code->setFixedWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
  }
  for (QLabel* name : {lbl_DebitAccountName, lbl_CreditAccountName}) name->setFixedWidth(nameWidth);

  lbl_BillType = SummaryUpdateCaption("lbl_BillType", QStringLiteral("业务字号："), this);
  cmbBillType = Paper::Named(new QComboBox(this), "cmbBillType");
  // Depends on the fixed width set above. No layout has run yet, so without it width() would only
  // give the widget's default size.
  cmbBillType->setMinimumWidth(txt_DebitAccountCode->width());

  cmdSave = Paper::Named(new QPushButton(QStringLiteral("保存(F3)"), this), "cmdSave");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("关闭(F12)"), this), "cmdCancel");
  for (QPushButton* button : {cmdSave, cmdCancel}) {
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them
    // instead of moving on.
    button->setAutoDefault(false);
    button->setMinimumWidth(ModCommon::TwipsToPixels(1155));
  }

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(10);
  // Lays out one account line over four columns: caption, box with its picture, name caption,
  // name. The content box in row 0 spans columns 1 to 3 to line up with it.
  const auto codeRow = [fields](int row, QLabel* caption, QLineEdit* box, ClickLabel* picture, QLabel* nameCaption,
                                QLabel* name) {
    fields->addWidget(caption, row, 0, Qt::AlignRight);
    auto* code = new QHBoxLayout;
    code->setSpacing(2);
    code->addWidget(box);
    code->addWidget(picture);
    fields->addLayout(code, row, 1);
    fields->addWidget(nameCaption, row, 2, Qt::AlignRight);
    fields->addWidget(name, row, 3);
  };
  fields->addWidget(lblSmr_Conent, 0, 0, Qt::AlignRight);
  fields->addWidget(txtSmr_Content, 0, 1, 1, 3);
  codeRow(1, lbl_DebitAccountCode, txt_DebitAccountCode, Image1, Label1, lbl_DebitAccountName);
  codeRow(2, lbl_CreditAccountCode, txt_CreditAccountCode, Image2, Label2, lbl_CreditAccountName);
  fields->addWidget(lbl_BillType, 3, 0, Qt::AlignRight);
  fields->addWidget(cmbBillType, 3, 1, Qt::AlignLeft);
  fields->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // The window takes its size from the layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Enter walks content, debit, credit, type, 保存, as Tab does.
  setTabOrder(txtSmr_Content, txt_DebitAccountCode);
  setTabOrder(txt_DebitAccountCode, txt_CreditAccountCode);
  setTabOrder(txt_CreditAccountCode, cmbBillType);
  setTabOrder(cmbBillType, cmdSave);
  setTabOrder(cmdSave, cmdCancel);

  // textChanged fires for setText as well as for typing, so filling the boxes in Load also marks
  // them changed; Load clears the flag at its end for that reason.
  connect(txtSmr_Content, &QLineEdit::textChanged, this, [this] { changed_ = true; });
  connect(txt_DebitAccountCode, &QLineEdit::textChanged, this,
          [this] { CodeChanged(txt_DebitAccountCode, lbl_DebitAccountName); });
  connect(txt_CreditAccountCode, &QLineEdit::textChanged, this,
          [this] { CodeChanged(txt_CreditAccountCode, lbl_CreditAccountName); });
  // What is pasted into the debit box loses its apostrophes, as typed ones never get in.
  connect(txt_DebitAccountCode, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text.contains(QLatin1Char('\''))) txt_DebitAccountCode->setText(QString(text).remove(QLatin1Char('\'')));
  });
  // Any type the user chooses, by mouse, arrow or letter, is a change worth asking about.
  connect(cmbBillType, &QComboBox::activated, this, [this] { changed_ = true; });
  connect(Image1, &ClickLabel::clicked, this, &frmSummaryUpdate::PickDebit);
  connect(Image2, &ClickLabel::clicked, this, [this] { PickCredit(false); });
  connect(cmdSave, &QPushButton::clicked, this, &frmSummaryUpdate::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSummaryUpdate::CloseForm);

  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  f3->setContext(Qt::WindowShortcut);
  connect(f3, &QShortcut::activated, this, &frmSummaryUpdate::Save);
  ModDialogKeys::Install(this, {});
  ModDialogKeys::CloseKeys(this, [this] { CloseForm(); });
  // Qt runs the filter installed last first, so the checks in eventFilter come before those of any
  // filter put on these boxes earlier.
  for (QLineEdit* box : {txtSmr_Content, txt_DebitAccountCode, txt_CreditAccountCode}) box->installEventFilter(this);
}

// Runs once, so mode_ and sendId_ must be set before the first call; changing them later does not
// refill the fields.
void frmSummaryUpdate::Load() {
  if (loaded_) return;
  loaded_ = true;
  if (const std::optional<QStringList> names = SimpleTemplateList::TypeNames()) {
    cmbBillType->addItems(*names);
  } else {
    ModCommon::ShowInternalError();
  }
  // The types have to be in the box before the record is read, because TypePosition works with
  // their count. If the names could not be read, the box is empty and the index is -1.
  cmbBillType->setCurrentIndex(cmbBillType->count() > 0 ? 0 : -1);
  if (mode_ == SimpleTemplateChecks::kEdit) {
    const StoreLookup<ClsSummaryAccountant> lookup = ModSummaryAccountant::GetSummaryAccountant(sendId_);
    if (lookup.failed) ModCommon::ShowInternalError();
    // An id that is not found is no failure: the fields stay blank and no message appears.
    if (const std::optional<ClsSummaryAccountant>& stored = lookup.found) {
      editedId_ = stored->SummaryID().toLongLong();
      txtSmr_Content->setText(stored->SummaryContent());
      cmbBillType->setCurrentIndex(
          SimpleTemplateRecord::TypePosition(stored->SummaryBillTypeCode(), cmbBillType->count()));
      txt_DebitAccountCode->setText(stored->SummaryDebitAccountCode());
      txt_CreditAccountCode->setText(stored->SummaryCreditAccountCode());
    }
  }
  // Must come last, since each setText above has set the flag. Otherwise an untouched template
  // would ask about changes on closing.
  changed_ = false;
}

void frmSummaryUpdate::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

// Keeps the name label in step with the code at every change, typed, picked or loaded.
void frmSummaryUpdate::CodeChanged(QLineEdit* box, QLabel* name) {
  changed_ = true;
  name->setText(SimpleTemplateChecks::ShownName(box->text()));
  box->setToolTip(box->text());
}

// The texts go in as typed, without trimming, so the checks see exactly what the boxes hold.
SimpleTemplateChecks::Entries frmSummaryUpdate::Entries() const {
  return {mode_, editedId_, txtSmr_Content->text(), txt_DebitAccountCode->text(), txt_CreditAccountCode->text()};
}

QLineEdit* frmSummaryUpdate::BoxOf(SimpleTemplateChecks::Box box) const {
  switch (box) {
    case SimpleTemplateChecks::Box::Content:
      return txtSmr_Content;
    case SimpleTemplateChecks::Box::Debit:
      return txt_DebitAccountCode;
    case SimpleTemplateChecks::Box::Credit:
      return txt_CreditAccountCode;
    case SimpleTemplateChecks::Box::None:
      break;
  }
  return nullptr;
}

void frmSummaryUpdate::Show(const SimpleTemplateChecks::Problem& problem) {
  QLineEdit* box = BoxOf(problem.focus);
  ModCommon::ShowMsg(problem.message, problem.style);
  // A problem tied to no box only shows its message. For the others the box is corrected after the
  // message is dismissed, and the focus is set last so that typing continues there.
  if (!box) return;
  if (problem.emptyBox) box->clear();
  if (problem.selectAll) box->selectAll();
  box->setFocus();
}

bool frmSummaryUpdate::CheckData() {
  const std::optional<SimpleTemplateChecks::Problem> problem = SimpleTemplateChecks::CheckData(Entries());
  if (problem) Show(*problem);
  return !problem;
}

// Checks and stores the same snapshot, so what is written is what was judged. On failure changed_
// stays set and the window stays open, so the user can try again or is still asked on closing.
void frmSummaryUpdate::Save() {
  const SimpleTemplateChecks::Entries entries = Entries();
  if (const auto problem = SimpleTemplateChecks::CheckSave(entries)) {
    Show(*problem);
    return;
  }
  // With no type selected an empty name is passed on.
  const QString typeName = cmbBillType->currentIndex() >= 0 ? cmbBillType->currentText() : QString();
  if (!SimpleTemplateRecord::Save(entries, typeName, sendId_)) {
    ModCommon::ShowMsg(QStringLiteral("保存失败。"));
    return;
  }
  if (mode_ == SimpleTemplateChecks::kEdit) TemplateNotice::RefreshSimpleEntry();
  ModCommon::MsgBox(QStringLiteral("保存成功"), Msg::OKOnly, QStringLiteral("提示信息"));
  // Set before closing, so that reject does not ask about unsaved changes once the template is
  // stored.
  saved_ = true;
  accept();
}

// Asks only in edit mode with changes. Yes saves, and the window stays open if that fails. No goes
// on to reject, which finds changed_ still set and asks once more whether to leave. In other modes
// the window closes without a question.
void frmSummaryUpdate::CloseForm() {
  if (mode_ == SimpleTemplateChecks::kEdit && changed_ &&
      ModCommon::ShowMsg(QStringLiteral("修改过数据，是否保存"), Msg::YesNo) == Msg::Yes) {
    Save();
    return;
  }
  reject();
}

// The title bar's close button comes here directly, without CloseForm, so the question has to be
// asked here too. Any answer but Yes keeps the window open.
void frmSummaryUpdate::reject() {
  if (mode_ == SimpleTemplateChecks::kEdit && changed_ && !saved_ &&
      ModCommon::ShowMsg(QStringLiteral("修改过数据并没有保存，是否退出？"), Msg::YesNo) != Msg::Yes) {
    return;
  }
  QDialog::reject();
}

// A cancelled picker changes nothing. The code goes in first, because setText runs CodeChanged and
// that writes its own name into the label; the picked name then replaces it. In the opposite order
// the picked name would be overwritten.
void frmSummaryUpdate::Pick(QLineEdit* box, QLabel* name) {
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  if (!account) return;
  if (!account->AccountCode().isEmpty()) box->setText(account->AccountCode());
  if (!account->AccountName().isEmpty()) name->setText(SimpleTemplateChecks::CutName(account->AccountName()));
}

// The focus moves on to the credit code even when the picker was cancelled.
void frmSummaryUpdate::PickDebit() {
  Pick(txt_DebitAccountCode, lbl_DebitAccountName);
  txt_CreditAccountCode->setFocus();
}

// After a click on the picture the focus always moves on to the type. After F7 it moves only if
// the box holds a code, so cancelling the picker over an empty box leaves the cursor there.
void frmSummaryUpdate::PickCredit(bool fromKey) {
  Pick(txt_CreditAccountCode, lbl_CreditAccountName);
  if (!fromKey || !txt_CreditAccountCode->text().isEmpty()) cmbBillType->setFocus();
}

// Judges the text already in the box, not the key being pressed. With "100" in it the next key
// passes; with "10a" the key is refused with a message, except for Backspace, Enter, Tab and the
// modifiers. Backspace has to pass because it is the way out: the text is left selected, so one
// press clears it.
bool frmSummaryUpdate::RefuseKey(QLineEdit* box, const QKeyEvent* key) {
  const int code = key->key();
  if (ModCommon::IsNumberText(box->text()) || code == Qt::Key_Backspace || code == Qt::Key_Return ||
      code == Qt::Key_Enter || code == Qt::Key_Tab || code == Qt::Key_Backtab || IsModifierOnly(code)) {
    return false;
  }
  ModCommon::ShowMsg(SimpleTemplateChecks::CodeKeyMessage(
      box == txt_CreditAccountCode ? SimpleTemplateChecks::Box::Credit : SimpleTemplateChecks::Box::Debit));
  box->selectAll();
  box->setFocus();
  return true;
}

bool frmSummaryUpdate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txt_DebitAccountCode || watched == txt_CreditAccountCode) {
      // Comes before the apostrophe test, so a box with a non-numeric code shows its message
      // whatever character was typed.
      if (RefuseKey(static_cast<QLineEdit*>(watched), key)) return true;
    }
    // No typed apostrophe enters the content or the debit code.
    if ((watched == txtSmr_Content || watched == txt_DebitAccountCode) && key->text().contains(QLatin1Char('\''))) {
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The picker opens when F7 is let go. Auto-repeated releases are skipped, so holding the key
    // down opens it only once.
    if (key->key() == Qt::Key_F7 && !key->isAutoRepeat()) {
      if (watched == txt_DebitAccountCode) {
        PickDebit();
        return true;
      }
      if (watched == txt_CreditAccountCode) {
        PickCredit(true);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
