/*
 * Builds the password dialog in code and turns the result of the password change into what the
 * user sees next. The constructor lays out three masked boxes and two buttons; confirming passes
 * the three texts to ModPassword::Change, and the outcome decides which boxes are emptied, where
 * the focus goes and whether the dialog closes. The rules for the passwords themselves lie in
 * ModPassword, not here.
 */
#include "app/ui/frmPasswordEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/PasswordChange.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

QLineEdit* PasswordBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEchoMode(QLineEdit::Password);
  ModCommon::LimitTyping(box, ModPassword::MaxLength);
  return box;
}

}  // namespace

frmPasswordEdit::frmPasswordEdit(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPasswordEdit"));
  setWindowTitle(QStringLiteral("修改密码"));
  ModCommon::MakeFixedDialog(this);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(247, 241, 227));
  setPalette(palette);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  auto row = [&](int r, const char* labelName, const QString& caption, QLineEdit* box) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(labelName));
    grid->addWidget(label, r, 0);
    grid->addWidget(box, r, 1);
  };
  // The boxes are created before the buttons because Qt's default tab order follows creation: old,
  // new, confirmation, then the buttons.
  txtOldPwd_ = PasswordBox("txtOldPwd", this);
  txtNewPwd_ = PasswordBox("txtNewPwd", this);
  txtAffirmPwd_ = PasswordBox("txtAffirmPwd", this);
  row(0, "lblOldPwd", QStringLiteral("旧 密 码："), txtOldPwd_);
  row(1, "lblNewPwd", QStringLiteral("新 密 码："), txtNewPwd_);
  row(2, "lblAffirmPwd", QStringLiteral("确认密码："), txtAffirmPwd_);

  auto* cmdConfirm = new QPushButton(QStringLiteral("确定(&N)"), this);
  cmdConfirm->setObjectName(QStringLiteral("cmdConfirm"));
  // In a QDialog push buttons are auto-default, so Enter in a box would click one; both buttons
  // turn that off.
  cmdConfirm->setAutoDefault(false);
  auto* cmdCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdConfirm);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(22, 18, 22, 14);
  layout->setSpacing(14);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // The twip size is converted first and the extra pixels added after. At 15 twips a pixel this
  // gives 271 + 40 = 311 by 144 + 36 = 180.
  setFixedSize(ModCommon::TwipsToPixels(4065) + 40, ModCommon::TwipsToPixels(2160) + 36);

  connect(cmdConfirm, &QPushButton::clicked, this, &frmPasswordEdit::OnConfirm);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

bool frmPasswordEdit::DataCheck() {
  const bool fits = txtNewPwd_->text().trimmed().size() <= ModPassword::MaxLength &&
                    txtAffirmPwd_->text().trimmed().size() <= ModPassword::MaxLength;
  // The focus moves before the call below, so it is already on the new password when that call
  // returns.
  if (!fits) txtNewPwd_->setFocus();
  return ModPassword::DataCheck(txtNewPwd_->text(), txtAffirmPwd_->text());
}

void frmPasswordEdit::OnConfirm() {
  const bool fits = txtNewPwd_->text().trimmed().size() <= ModPassword::MaxLength &&
                    txtAffirmPwd_->text().trimmed().size() <= ModPassword::MaxLength;
  if (!fits) txtNewPwd_->setFocus();
  // WrongOld keeps the new password and its confirmation, Mismatch keeps the old password, and
  // only Saved closes the dialog. Other outcomes leave the texts as typed.
  switch (ModPassword::Change(txtOldPwd_->text(), txtNewPwd_->text(), txtAffirmPwd_->text())) {
    case ModPassword::Outcome::WrongOld:
      txtOldPwd_->clear();
      txtOldPwd_->setFocus();
      break;
    case ModPassword::Outcome::Mismatch:
      txtNewPwd_->clear();
      txtAffirmPwd_->clear();
      txtNewPwd_->setFocus();
      break;
    case ModPassword::Outcome::Saved:
      accept();
      break;
    default:
      break;
  }
}
