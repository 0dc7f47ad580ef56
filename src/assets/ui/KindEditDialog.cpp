/*
 * Shows one entry of an asset code list in a small dialog and writes it back once it passes the
 * checks. The Form handed up by each of the four subclasses decides the caption, the list written
 * and whether the rate and life boxes exist; Make picks the subclass by list number. The opener
 * sets the list and the entry first, and showing the dialog copies the entry into the boxes.
 * Button and F3 both end in Save, which checks the texts, writes a changed copy and takes it over
 * as the dialog's entry after the write has succeeded.
 */
#include "assets/ui/KindEditDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/KindChecks.h"
#include "assets/ui/KindBoxes.h"
#include "data/Messages.h"

namespace {

QLabel* MakeLabel(QWidget* owner, const char* name, const QString& text) {
  auto* label = Paper::Named(new QLabel(text, owner), name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLineEdit* MakeBox(QWidget* owner, const char* name) {
  auto* box = Paper::Named(new QLineEdit(owner), name);
  box->setFixedWidth(ModCommon::TwipsToPixels(2535));
  return box;
}

}  // namespace

// For a name-only form the rate and life pointers stay null, so later uses of those boxes depend
// on form_.category.
KindEditDialog::KindEditDialog(const Form& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QString::fromLatin1(form.name));
  setWindowTitle(form.caption);
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(8);
  fields->setVerticalSpacing(12);
  lblName = MakeLabel(this, "lblName", QStringLiteral("名       称："));
  nameBox_ = MakeBox(this, form.nameBox);
  ModKindBoxes::MakeNameBox(nameBox_, form.pastes);
  fields->addWidget(lblName, 0, 0);
  fields->addWidget(nameBox_, 0, 1);
  if (form.category) {
    lblCZL = MakeLabel(this, "lblCZL", QStringLiteral("预计残值率%："));
    txtGDZCTypeCZL = MakeBox(this, "txtGDZCTypeCZL");
    // A new entry keeps this text and the "0" below, because Load fills the boxes only for an
    // entry that has a name.
    txtGDZCTypeCZL->setText(QStringLiteral("0.0000"));
    ModKindBoxes::MakeRateBox(txtGDZCTypeCZL);
    lblUseYear = MakeLabel(this, "lblUseYear", QStringLiteral("预计使用年限："));
    txtGDZCTypeUseYear = MakeBox(this, "txtGDZCTypeUseYear");
    txtGDZCTypeUseYear->setText(QStringLiteral("0"));
    ModKindBoxes::MakeYearsBox(txtGDZCTypeUseYear);
    fields->addWidget(lblCZL, 1, 0);
    fields->addWidget(txtGDZCTypeCZL, 1, 1);
    fields->addWidget(lblUseYear, 2, 0);
    fields->addWidget(txtGDZCTypeUseYear, 2, 1);
  }

  cmdSave = Paper::Named(new QPushButton(QStringLiteral("保存(F3)"), this), "cmdSave");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), this), "cmdCancel");
  for (QPushButton* button : {cmdSave, cmdCancel}) {
    // In a QDialog a push button is auto-default, and Enter would click it instead of moving on to
    // the next box.
    button->setAutoDefault(false);
    button->setMinimumWidth(ModCommon::TwipsToPixels(1065));
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addSpacing(ModCommon::TwipsToPixels(800));
  buttons->addWidget(cmdCancel);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(ModCommon::TwipsToPixels(360), ModCommon::TwipsToPixels(330),
                             ModCommon::TwipsToPixels(360), ModCommon::TwipsToPixels(300));
  layout->setSpacing(ModCommon::TwipsToPixels(360));
  layout->addLayout(fields);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdSave, &QPushButton::clicked, this, &KindEditDialog::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog sees F3 before its controls.
  installEventFilter(this);
  // Key events go to the focused control first, so each child needs the filter. A widget created
  // after this loop would not be covered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Enter moves on as Tab does, Esc leaves without saving.
  ModDialogKeys::Install(this, [this] { reject(); });
  ModWindows::Register(this);
}

// The flag lets the opener call Load early: the later showEvent then does not overwrite what is in
// the boxes. An entry set after the first load no longer reaches them.
void KindEditDialog::Load() {
  if (loaded_) return;
  loaded_ = true;
  if (!kind_.KeyName.isEmpty()) {
    nameBox_->setText(kind_.KeyName);
    if (form_.category) {
      // The entry carries the rate in VALUE and the years in Ext, both as text.
      txtGDZCTypeCZL->setText(kind_.VALUE);
      txtGDZCTypeUseYear->setText(kind_.Ext);
    }
  }
  ModColor::SetFormColor(this);
}

bool KindEditDialog::eventFilter(QObject* watched, QEvent* event) {
  // Qt asks with ShortcutOverride before it delivers the key; claiming F3 here lets it arrive
  // below as a key press instead of firing a shortcut elsewhere.
  if (event->type() == QEvent::ShortcutOverride) {
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F3})) return true;
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (ModCommon::IsPlainKey(key) && key->key() == Qt::Key_F3) {
      SaveByKey();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void KindEditDialog::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

bool KindEditDialog::IsKND_NameExist() const {
  return ModKindChecks::IsNameTaken(nameBox_->text(), kind_.KeyName, coll_);
}

bool KindEditDialog::CheckData() {
  // A name-only form passes empty texts, as it has no boxes to read.
  const ModKindChecks::KindInput input{nameBox_->text(), form_.category ? txtGDZCTypeCZL->text() : QString(),
                                       form_.category ? txtGDZCTypeUseYear->text() : QString()};
  const std::optional<ModKindChecks::Refusal> refusal =
      ModKindChecks::CheckData(input, form_.category, kind_.KeyName, coll_);
  if (!refusal) return true;
  ModCommon::ShowMsg(refusal->message, refusal->style);
  if (refusal->focus) {
    // Rate and Years may come back only for a category form; in the others those boxes are null.
    switch (refusal->field) {
      case ModKindChecks::Field::Name: nameBox_->setFocus(); break;
      case ModKindChecks::Field::Rate: txtGDZCTypeCZL->setFocus(); break;
      case ModKindChecks::Field::Years: txtGDZCTypeUseYear->setFocus(); break;
    }
  }
  return false;
}

// F3 leaves the focus where it is, so a years box emptied on entry has not got its "0" back yet.
// An empty or blank text becomes "0" here before Save reads it.
void KindEditDialog::SaveByKey() {
  if (form_.category && ModKindChecks::TrimSpaces(txtGDZCTypeUseYear->text()).isEmpty()) {
    txtGDZCTypeUseYear->setText(QStringLiteral("0"));
  }
  Save();
}

void KindEditDialog::Save() {
  if (!CheckData()) return;
  const ModKindChecks::KindInput input{nameBox_->text(), form_.category ? txtGDZCTypeCZL->text() : QString(),
                                       form_.category ? txtGDZCTypeUseYear->text() : QString()};
  // The changes go into a copy. If the write fails, kind_ still holds the old name, which the next
  // duplicate check is given.
  ClsCommonKind entry = ModKindChecks::Applied(kind_, form_.index, input, form_.category);
  // The database layer has told the user why; the entry stays in the boxes to try again or cancel.
  if (!entry.Save()) return;
  // Entry and flag are set before accept(), since code that runs when the dialog finishes reads
  // Kind() and Saved().
  kind_ = entry;
  saved_ = true;
  accept();
}

// The two closing flags are category and pastes: this form has the rate and life boxes and accepts
// a pasted name.
frmGDZCTypeEdit::frmGDZCTypeEdit(QWidget* parent)
    : KindEditDialog({"frmGDZCTypeEdit", QStringLiteral("固定资产类别"), ClsCommonKind::AssetCategories,
                      "txtGDZCTypeName", true, true},
                     parent) {}

frmGDZCAddTypeEdit::frmGDZCAddTypeEdit(QWidget* parent)
    : KindEditDialog({"frmGDZCAddTypeEdit", QStringLiteral("固定资产增加方式"), ClsCommonKind::AcquisitionMethods,
                      "txtGDZCAddTypeName", false, false},
                     parent) {}

frmGDZCUseTypeEdit::frmGDZCUseTypeEdit(QWidget* parent)
    : KindEditDialog({"frmGDZCUseTypeEdit", QStringLiteral("使用状况"), ClsCommonKind::UseStates,
                      "txtGDZCUseTypeName", false, true},
                     parent) {}

frmGDZCCutTypeEdit::frmGDZCCutTypeEdit(QWidget* parent)
    : KindEditDialog({"frmGDZCCutTypeEdit", QStringLiteral("固定资产减少方式"), ClsCommonKind::DisposalMethods,
                      "txtGDZCCutTypeName", false, true},
                     parent) {}

namespace ModKindEdit {

// The list number stands here and again in the subclass's Form; the two must agree, or the dialog
// opened for one list would write to another. Without a parent the caller owns the dialog.
KindEditDialog* Make(int index, QWidget* parent) {
  switch (index) {
    case ClsCommonKind::AssetCategories: return new frmGDZCTypeEdit(parent);
    case ClsCommonKind::AcquisitionMethods: return new frmGDZCAddTypeEdit(parent);
    case ClsCommonKind::UseStates: return new frmGDZCUseTypeEdit(parent);
    case ClsCommonKind::DisposalMethods: return new frmGDZCCutTypeEdit(parent);
    default: return nullptr;
  }
}

}  // namespace ModKindEdit
