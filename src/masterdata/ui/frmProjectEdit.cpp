/*
 * Edits a project's id, name and parent in a dialog built directly on QDialog. The first show runs
 * Load(), which fills the parent list and, in EDIT mode, the stored project's values. Save()
 * passes Entry() to ModProjectEntry::SaveProject and then either shows a refusal, stays open, or
 * closes and emits saved() with the id. The mode and project id therefore have to be set before
 * the first show.
 */
#include "masterdata/ui/frmProjectEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "masterdata/ModProject.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "masterdata/ui/ItemWidgets.h"

frmProjectEdit::frmProjectEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmProjectEdit"));
  setWindowTitle(QStringLiteral("项目编辑"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);

  frmEdit = new QGroupBox(QStringLiteral("编辑"), this);
  frmEdit->setObjectName(QStringLiteral("frmEdit"));
  const auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, frmEdit);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  lblPrjId = label("lblPrjId", QStringLiteral("项目编号："));
  txtPrjId = new RestrictedEdit(RestrictedEdit::Keys::AlphaNum, frmEdit);
  txtPrjId->setObjectName(QStringLiteral("txtPrjId"));
  ModCommon::LimitTyping(txtPrjId, 10);
  lblPrjName = label("lblPrjName", QStringLiteral("项目名称："));
  txtPrjName = new RestrictedEdit(RestrictedEdit::Keys::NoQuote, frmEdit);
  txtPrjName->setObjectName(QStringLiteral("txtPrjName"));
  ModCommon::LimitTyping(txtPrjName, 30);
  lblPrjParent = label("lblPrjParent", QStringLiteral("上级项目："));
  cmbPrjParent = new QComboBox(frmEdit);
  cmbPrjParent->setObjectName(QStringLiteral("cmbPrjParent"));
  cmbPrjParent->setEditable(false);
  // The width follows the font: sixteen times the advance of one full-width character, so an
  // advance of 12 pixels gives a minimum of 192.
  const int boxWidth = txtPrjName->fontMetrics().horizontalAdvance(QChar(u'名')) * 16;
  for (QWidget* box : std::initializer_list<QWidget*>{txtPrjId, txtPrjName, cmbPrjParent}) box->setMinimumWidth(boxWidth);
  auto* grid = new QGridLayout(frmEdit);
  grid->setVerticalSpacing(10);
  grid->addWidget(lblPrjId, 0, 0);
  grid->addWidget(txtPrjId, 0, 1);
  grid->addWidget(lblPrjName, 1, 0);
  grid->addWidget(txtPrjName, 1, 1);
  grid->addWidget(lblPrjParent, 2, 0);
  grid->addWidget(cmbPrjParent, 2, 1);
  grid->setColumnStretch(1, 1);

  cmdSave = ModItemWindows::MakeButton(this, "cmdSave", QStringLiteral("保存(F3)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frmEdit);
  layout->addLayout(ModItemWindows::ButtonRow({}, {cmdSave, cmdCancel}));
  // Ties the dialog to its layout's size hint, so the user can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdSave, &QPushButton::clicked, this, &frmProjectEdit::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
  ModWindows::Register(this);
}

// A dialog gets a show event each time it is shown, so the flag keeps a later show from
// overwriting what the user typed. It also means that a mode or id changed after the first run no
// longer reaches the boxes.
void frmProjectEdit::Load() {
  if (loaded_) return;
  loaded_ = true;
  cmbPrjParent->clear();
  if (const std::optional<QStringList> parents = ModProjectEntry::ParentNames()) cmbPrjParent->addItems(*parents);
  // Goes in after the names but at row 0, so the list has this entry even when no parent names
  // came back.
  cmbPrjParent->insertItem(0, ModProjectEntry::kNoParent);
  cmbPrjParent->setCurrentIndex(0);
  if (mode_ == QLatin1String("EDIT")) {
    txtPrjId->setText(projectId_);
    if (const std::optional<ClsProject> project = ModProject::GetProject(projectId_)) {
      txtPrjName->setText(project->ProjectName());
      const std::optional<ClsProject> parent = ModProject::GetProject(project->ParentId());
      // Row 0 stands in both when no parent project is found and when its name isn't in the list,
      // where findText() gives -1. With parents A and B the rows are no parent, A, B, so parent B
      // selects row 2.
      const int shown = parent ? cmbPrjParent->findText(parent->ProjectName()) : 0;
      cmbPrjParent->setCurrentIndex(shown >= 0 ? shown : 0);
    }
  }
  isPSM_ = false;
  ModColor::SetFormColor(this);
}

// Disabled boxes still take the values Load() sets and still count in Entry(), so the id and
// parent are saved as shown.
void frmProjectEdit::LockIdAndParent() {
  txtPrjId->setEnabled(false);
  cmbPrjParent->setEnabled(false);
}

void frmProjectEdit::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

// The parent travels as the text shown in the list, not as an id, and row 0 as the text of
// kNoParent.
ProjectEntry frmProjectEdit::Entry() const {
  return ProjectEntry{mode_, txtPrjId->text(), txtPrjName->text(), cmbPrjParent->currentText()};
}

void frmProjectEdit::Save() {
  const ModProjectEntry::Save save = ModProjectEntry::SaveProject(Entry());
  if (save.refusal) {
    // The focus moves before the refusal is shown, so the cursor is already in the box concerned
    // when the user comes back. A refusal about another field leaves the focus alone.
    if (save.refusal->field == ModProjectEntry::Field::Id) txtPrjId->setFocus();
    if (save.refusal->field == ModProjectEntry::Field::Name) txtPrjName->setFocus();
    ModMasterData::ShowRefusal(*save.refusal);
    return;
  }
  // Neither refused nor saved: the dialog stays open with its texts, and saved() isn't emitted.
  if (!save.saved) return;
  // Closing comes first, so slots connected directly to saved() run with the dialog already hidden
  // and its result set to accepted.
  accept();
  Q_EMIT saved(save.id);
}

// Only a plain F3 saves; with Shift or Ctrl held it goes to QDialog like any other key.
void frmProjectEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
    Save();
    return;
  }
  QDialog::keyPressEvent(event);
}
