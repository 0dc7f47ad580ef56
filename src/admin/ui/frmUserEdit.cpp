/*
 * Edits one user record in a modal dialog. ShowForm has InitForm remember the caller's record and
 * fill the boxes, then runs the dialog. cmdSave_Click gathers the boxes into one input, has it
 * checked and then saved, and closes only after success. The record is held by pointer, so it must
 * stay alive as long as the form can save. SetMode has to come before a save, because the check is
 * given the mode.
 */
#include "admin/ui/frmUserEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/Users.h"
#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "masterdata/ui/RestrictedEdit.h"

using ModUsers::Field;

namespace {
// What the password box shows for a stored password: the same dots whatever it is, so that neither
// the password nor its length is in the window; left untouched, the stored password stays.
const QString kStoredPasswordShown = QStringLiteral("********");
}  // namespace

frmUserEdit::frmUserEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmUserEdit"));
  setWindowTitle(QStringLiteral("用户编辑"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmUserEdit::Build() {
  frmEdit = Paper::Named(new QGroupBox(QStringLiteral("编辑"), this), "frmEdit");
  Paper::Paint(frmEdit);

  // Names and descriptions end up in voucher tags and reports: no symbols, and only typed text.
  txtUsrName = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, frmEdit), "txtUsrName");
  ModCommon::LimitTyping(txtUsrName, ModUsers::kNameMax);
  txtUsrPwd = Paper::Named(new QLineEdit(frmEdit), "txtUsrPwd");
  ModCommon::LimitTyping(txtUsrPwd, ModUsers::kPasswordMax);
  txtUsrPwd->setEchoMode(QLineEdit::Password);
  cmbUsrAuth = Paper::Named(new QComboBox(frmEdit), "cmbUsrAuth");
  cmbUsrAuth->addItems(ModUsers::RoleItems());
  txtUsrDesc = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, frmEdit), "txtUsrDesc");
  ModCommon::LimitTyping(txtUsrDesc, 50);
  for (QLineEdit* box : {txtUsrName, txtUsrDesc}) ModCommon::RefusePaste(box);
  // Hidden and in no layout: it only carries the user's ID from InitForm to the check in
  // cmdSave_Click.
  txtUsrId = Paper::Named(new QLineEdit(this), "txtUsrId");
  txtUsrId->hide();

  auto* grid = new QGridLayout(frmEdit);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(16, 14, 16, 14);
  // The order here is the order on screen. The captions are plain char strings, hence the fromUtf8
  // below.
  const std::pair<const char*, QWidget*> rows[] = {{"用户姓名：", txtUsrName},
                                                   {"用户密码：", txtUsrPwd},
                                                   {"用户权限：", cmbUsrAuth},
                                                   {"用户说明：", txtUsrDesc}};
  int row = 0;
  for (const auto& [caption, box] : rows) {
    auto* label = new QLabel(QString::fromUtf8(caption), frmEdit);
    Paper::Paint(label);
    label->setBuddy(box);
    box->setMinimumWidth(ModCommon::TwipsToPixels(2800));
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(box, row, 1);
    ++row;
  }

  cmdSave = Paper::Named(new QPushButton(QStringLiteral("保存(F3)"), this), "cmdSave");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), this), "cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {cmdSave, cmdCancel}) {
    button->setAutoDefault(false);
    button->setMinimumWidth(ModCommon::TwipsToPixels(1200));
    buttons->addWidget(button);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(10);
  layout->addWidget(frmEdit);
  layout->addLayout(buttons);
  // The dialog takes its size from its contents and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
  installEventFilter(this);
  // findChildren sees only what exists already, so this stays at the end of Build; a box created
  // later would not react to F3 while it has the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

int frmUserEdit::ShowForm(ClsUser& record) {
  InitForm(record);
  if (parentWidget()) {
    const QRect owner = parentWidget()->window()->frameGeometry();
    // The size has to be settled before the centre is taken. With the owner's centre at (500, 400)
    // and a dialog of 300 by 200, rect().center() is (149, 99) and the dialog moves to (351, 301).
    adjustSize();
    move(owner.center() - rect().center());
  }
  return exec();
}

void frmUserEdit::InitForm(ClsUser& record) {
  record_ = &record;
  txtUsrId->setText(record.UserID);
  txtUsrName->setText(record.UserName);
  // setText also resets the box's modified flag. cmdSave_Click relies on that to tell the dots
  // shown here from a password the user typed. A user without a password gets an empty box.
  txtUsrPwd->setText(record.UserPwd.isEmpty() ? QString() : kStoredPasswordShown);
  txtUsrDesc->setText(record.UserDesc);
  // A role outside the list falls back to the first entry: with three roles, 2 is kept, while 3
  // and -1 become 0.
  cmbUsrAuth->setCurrentIndex(record.UserAuth >= 0 && record.UserAuth < cmbUsrAuth->count() ? record.UserAuth : 0);
  // Disabled boxes are still read on saving: the password then counts as untouched, and the role
  // goes along as shown.
  const ModUsers::EditRights rights = ModUsers::RightsFor(record);
  txtUsrPwd->setEnabled(rights.password);
  cmbUsrAuth->setEnabled(rights.role);
}

// Gives null for Field::None, and the callers then leave the focus where it is. A new field needs
// its case here to get the focus when it is refused.
QWidget* frmUserEdit::BoxOf(int field) const {
  switch (static_cast<Field>(field)) {
    case Field::Name: return txtUsrName;
    case Field::Password: return txtUsrPwd;
    case Field::Role: return cmbUsrAuth;
    case Field::Description: return txtUsrDesc;
    case Field::None: break;
  }
  return nullptr;
}

bool frmUserEdit::cmdSave_Click() {
  // No record is set before InitForm has run, so there is nothing to save into.
  if (!record_) return false;
  // No value means the password box was not touched. A box the user emptied gives an empty string
  // instead, so the two cases stay distinct for CheckInput and SaveUser.
  const std::optional<QString> password =
      txtUsrPwd->isModified() ? std::optional<QString>(txtUsrPwd->text()) : std::nullopt;
  const ModUsers::UserInput input{txtUsrName->text(), password, cmbUsrAuth->currentIndex(), txtUsrDesc->text()};
  const Field refused = ModUsers::CheckInput(mode_, input, txtUsrId->text());
  if (refused != Field::None) {
    // The dialog stays open with the cursor in the refused box, and the record has not been handed
    // to SaveUser yet.
    if (QWidget* box = BoxOf(static_cast<int>(refused))) box->setFocus();
    return false;
  }
  const ModUsers::SaveOutcome outcome = ModUsers::SaveUser(*record_, input);
  if (!outcome.saved) {
    // A save can fail after the check has passed; the outcome names the box to return to, or none.
    if (QWidget* box = BoxOf(static_cast<int>(outcome.focus))) box->setFocus();
    return false;
  }
  accept();
  // The operator panel names the logged-on user: after he renamed himself it shows the new name.
  if (outcome.currentUserChanged) {
    if (MainWindowPort* main = ModMainWindow::Port()) main->ShowStatusBar();
  }
  return true;
}

bool frmUserEdit::eventFilter(QObject* watched, QEvent* event) {
  // Qt asks with this event before it looks for a shortcut. Accepting it makes F3 arrive as an
  // ordinary key press, handled below, rather than trigger a shortcut bound to the same key.
  if (event->type() == QEvent::ShortcutOverride) {
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F3})) return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F3 && ModCommon::IsPlainKey(key)) {
      cmdSave_Click();
      // The press has to end here whatever the save returned. The filter sits on the dialog and on
      // its children, so an F3 passed on from a box to its parent would save again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
