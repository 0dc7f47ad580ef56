/*
 * Lets the user retype the name of one set and leaves the renaming itself to
 * ModAccountWrap::RenameSet. ShowForm runs the dialog modally and returns its Result once it has
 * closed. A refused name keeps the dialog open with the focus back in the box; a successful one is
 * recorded before the dialog accepts.
 */
#include "accountsets/ui/frmEditWrapName.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "accountsets/WrapRename.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/TypingLimit.h"

frmEditWrapName::frmEditWrapName(const ClsWrap& wrap, QWidget* parent) : QDialog(parent), wrap_(wrap) {
  setObjectName(QStringLiteral("frmEditWrapName"));
  setWindowTitle(QStringLiteral("修改账套名称"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  PaintDialog(this);
  auto* layout = new QGridLayout(this);
  auto* label = new QLabel(QStringLiteral("账套名称："), this);
  label->setObjectName(QStringLiteral("Label1"));
  TxtWrapName = new QLineEdit(wrap.Named, this);
  TxtWrapName->setObjectName(QStringLiteral("TxtWrapName"));
  TxtWrapName->setMinimumWidth(220);
  // The apostrophe cannot be typed.
  TxtWrapName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), TxtWrapName));
  // The same 19 characters that the parameter dialog allows for a set's name.
  ModCommon::LimitTyping(TxtWrapName, 19);
  auto* ok = new QPushButton(QStringLiteral("确定(&N)"), this);
  ok->setObjectName(QStringLiteral("CmdOK"));
  auto* cancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  // Enter is meant to step through the fields in keyPressEvent, so neither button may claim it as
  // an auto-default button.
  for (QPushButton* button : {ok, cancel}) button->setAutoDefault(false);
  layout->addWidget(label, 0, 0);
  layout->addWidget(TxtWrapName, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 1, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &frmEditWrapName::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Installed before setFocus, so that eventFilter also sees the first time the box gets the
  // focus.
  TxtWrapName->installEventFilter(this);
  TxtWrapName->setFocus();
  TxtWrapName->end(false);
}

bool frmEditWrapName::eventFilter(QObject* watched, QEvent* event) {
  // Whenever the box gets the focus the caret goes to the end of the name, ready to add to it;
  // the box's own select-all on Tab comes after this event, so the move waits for it.
  if (watched == TxtWrapName && event->type() == QEvent::FocusIn) {
    // A zero delay runs the move on the next turn of the event loop. Passing the box as context
    // cancels it if the box is destroyed before then.
    QTimer::singleShot(0, TxtWrapName, [box = TxtWrapName] { box->end(false); });
  }
  return QDialog::eventFilter(watched, event);
}

QString frmEditWrapName::ShowForm(const ClsWrap& wrap, QWidget* parent) {
  frmEditWrapName dialog(wrap, parent);
  dialog.exec();
  return dialog.Result();
}

void frmEditWrapName::Ok() {
  QString name;
  // On refusal neither done_ nor newName_ is touched, so a later Cancel still counts as no rename.
  if (!ModAccountWrap::RenameSet(TxtWrapName->text(), wrap_, &name)) {
    TxtWrapName->setFocus();
    return;
  }
  done_ = true;
  // Takes the name RenameSet hands back rather than the raw text of the box.
  newName_ = name;
  accept();
}

// Both Enter keys move the focus on, whatever modifiers are held; other keys, Esc among them, keep
// QDialog's handling.
void frmEditWrapName::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}
