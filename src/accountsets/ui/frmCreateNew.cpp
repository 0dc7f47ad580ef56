/*
 * Shows the open set's name in a locked box and, once confirmed, has ModNewYear roll the set into
 * its next year. A set carried over on file closes the dialog quietly, a newly created year closes
 * it and emits newYearCreated, and any other outcome leaves it open for another try. Cancelling
 * rejects the dialog and changes nothing.
 */
#include "accountsets/ui/frmCreateNew.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/FileHelpers.h"

frmCreateNew::frmCreateNew(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCreateNew"));
  setWindowTitle(QStringLiteral("生成新年度账套"));
  ModCommon::MakeFixedDialog(this);
  PaintDialog(this);

  auto* label = new QLabel(QStringLiteral("账套名称："), this);
  label->setObjectName(QStringLiteral("Label1"));
  txtWrapName = new QLineEdit(this);
  txtWrapName->setObjectName(QStringLiteral("txtWrapName"));
  txtWrapName->setMinimumWidth(220);
  // The box shows the name as a file may carry it.
  connect(txtWrapName, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Writing the cleaned text back triggers this handler again; the comparison ends the repeat
    // once there is nothing left to clean.
    QString clean = text;
    ModCommon::CleanFileName(clean);
    if (clean != text) txtWrapName->setText(clean);
    txtWrapName->end(false);
  });
  // The handler above is already connected, so the set's name passes through the same cleaning.
  // With no set open the box stays empty.
  if (ModCommon::CurrentWrap()) txtWrapName->setText(ModAccountWrap::AccountWrap().GetCurrentWrapName());
  txtWrapName->setEnabled(false);

  auto* frame = new QGroupBox(QStringLiteral("注意"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* note = new QLabel(QStringLiteral("要继续使用本系统必须先生成新年度账套。"), frame);
  note->setObjectName(QStringLiteral("Label2"));
  (new QVBoxLayout(frame))->addWidget(note);

  auto* confirm = new QPushButton(QStringLiteral("确定(&N)"), this);
  confirm->setObjectName(QStringLiteral("cmdConfirm"));
  auto* cancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  // Keeps QDialog from treating either button as the one Enter presses.
  for (QPushButton* button : {confirm, cancel}) button->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(label);
  nameRow->addWidget(txtWrapName, 1);
  layout->addLayout(nameRow);
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(confirm);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(confirm, &QPushButton::clicked, this, &frmCreateNew::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
  confirm->setFocus();
}

void frmCreateNew::Confirm() {
  const ModNewYear::Outcome outcome = ModNewYear::Confirm(txtWrapName->text());
  // Carried into the next year on file: the open year goes on as it was.
  if (outcome == ModNewYear::Outcome::Carried) {
    accept();
    return;
  }
  if (outcome != ModNewYear::Outcome::Created) return;  // told why; stays open
  // Accepting first means the dialog is already hidden and has its result when the listeners of
  // newYearCreated run.
  accept();
  Q_EMIT newYearCreated();
}
