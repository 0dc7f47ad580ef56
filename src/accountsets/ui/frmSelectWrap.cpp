#include "accountsets/ui/frmSelectWrap.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/ui/frmCreateWrap.h"
#include "accountsets/ui/frmEditWrapName.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "admin/Rights.h"
#include "admin/WhoMay.h"
#include "admin/ui/DamagedYearRestore.h"
#include "data/DamagedYear.h"
#include "data/Messages.h"
#include "data/User.h"

namespace {

// The set to select at the next fill: the name a rename returned. Kept for the program's run.
QString& RememberedName() {
  static QString name;
  return name;
}

QListWidget* SortedList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setSortingEnabled(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace

frmSelectWrap::frmSelectWrap(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSelectWrap"));
  setWindowTitle(QStringLiteral("账套管理"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  PaintDialog(this);
  const ClsUser* user = ModCommon::CurrentUser();
  role_ = user ? user->UserAuth : 0;

  auto* whole = new QVBoxLayout(this);
  auto* layout = new QHBoxLayout;
  whole->addLayout(layout);
  auto* sets = new QGroupBox(QStringLiteral("所有账套"), this);
  auto* setsLayout = new QVBoxLayout(sets);
  LstWrap = SortedList(sets, "LstWrap");
  setsLayout->addWidget(LstWrap);
  auto* years = new QGroupBox(QStringLiteral("选择年度"), this);
  auto* yearsLayout = new QVBoxLayout(years);
  LstYear = SortedList(years, "LstYear");
  yearsLayout->addWidget(LstYear);
  sets->setMinimumSize(200, 240);
  years->setMinimumSize(110, 240);
  layout->addWidget(sets, 2);
  layout->addWidget(years, 1);

  auto* buttons = new QVBoxLayout;
  auto button = [this, buttons](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    buttons->addWidget(b);
    return b;
  };
  CmdCreate = button("CmdCreate", "新建账套(&A)");
  CmdEdit = button("CmdEdit", "修改名称(&E)");
  CmdDelete = button("CmdDelete", "删除账套(F4)");
  buttons->addStretch(1);
  CmdOK = button("CmdOK", "确 定(&N)");
  CmdCancel = button("CmdCancel", "取 消(ESC)");
  layout->addLayout(buttons);

  // A user whose role may not make a set learns, where the greyed 新建账套 leaves him, whom to log
  // on as: on a fresh installation the logon proposes 管理员, who may not.
  lblCreateNote = new QLabel(this);
  lblCreateNote->setObjectName(QStringLiteral("lblCreateNote"));
  lblCreateNote->setWordWrap(true);
  lblCreateNote->setText(ModRights::CreateSetNote(role_, ClsUser::GetUsers()));
  lblCreateNote->setVisible(!lblCreateNote->text().isEmpty());
  whole->addWidget(lblCreateNote);

  connect(LstWrap, &QListWidget::currentRowChanged, this, &frmSelectWrap::SetChosen);
  connect(CmdOK, &QPushButton::clicked, this, &frmSelectWrap::Ok);
  connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdDelete, &QPushButton::clicked, this, &frmSelectWrap::Delete);
  connect(CmdEdit, &QPushButton::clicked, this, &frmSelectWrap::Rename);
  connect(CmdCreate, &QPushButton::clicked, this, &frmSelectWrap::Create);
}

frmSelectWrap::~frmSelectWrap() = default;

int frmSelectWrap::ShowForm(QWidget* caller) {
  ModTemplateFiles::Prepare();
  frmSelectWrap dialog(caller);
  dialog.Fill();
  dialog.Cover(caller);
  dialog.exec();
  return dialog.Result();
}

void frmSelectWrap::Cover(const QWidget* caller) {
  // Over the main window (maximised) the chooser keeps its own size.
  if (!caller || !caller->isWindow() || !caller->isVisible() || caller->isMaximized() || caller->isFullScreen()) return;
  const QSize size = sizeHint().expandedTo(caller->size());
  resize(size);
  // Both windows wear the same frame: the chooser's frame is the caller's grown by the same amount.
  const QRect frame = caller->frameGeometry();
  const QSize framed = size + (frame.size() - caller->size());
  move(frame.x() + (frame.width() - framed.width()) / 2, frame.y() + (frame.height() - framed.height()) / 2);
}

void frmSelectWrap::Fill(const QString& chosen) {
  result_ = -1;
  {
    const QSignalBlocker block(LstWrap);
    LstWrap->clear();
    LstYear->clear();
    LstWrap->addItems(ModAccountWrap::GetWrapList());
  }
  if (LstWrap->count() == 0) {
    for (QPushButton* b : {CmdOK, CmdDelete, CmdEdit, CmdCreate}) b->setEnabled(false);
    CmdCreate->setEnabled(May(ModRights::Operation::CreateSet));
    return;
  }
  int row = 0;
  if (const QString wanted = chosen.isEmpty() ? RememberedName() : chosen; !wanted.isEmpty()) {
    const auto found = LstWrap->findItems(wanted, Qt::MatchExactly);
    row = found.isEmpty() ? -1 : LstWrap->row(found.first());
  }
  if (row < 0) {
    // The remembered set is gone: nothing chosen, no years.
    LstWrap->setCurrentRow(-1);
    SetChosen();
    return;
  }
  LstWrap->setCurrentRow(row);
  if (row == LstWrap->currentRow()) SetChosen();
}

void frmSelectWrap::SetChosen() {
  const QSignalBlocker block(LstWrap);
  LstYear->clear();
  const QListWidgetItem* set = LstWrap->currentItem();
  if (set && !set->text().trimmed().isEmpty()) {
    LstYear->addItems(ModAccountWrap::GetWrapYears(set->text()));
    // The newest year is chosen.
    if (LstYear->count() > 0) LstYear->setCurrentRow(LstYear->count() - 1);
  }
  ApplyRole(LstYear->count() > 0);
}

void frmSelectWrap::ApplyRole(bool hasYears) {
  CmdOK->setEnabled(hasYears);
  CmdEdit->setEnabled(hasYears && May(ModRights::Operation::RenameSet));
  CmdDelete->setEnabled(hasYears && May(ModRights::Operation::DeleteSet));
  CmdCreate->setEnabled(May(ModRights::Operation::CreateSet));
}

bool frmSelectWrap::May(ModRights::Operation operation) const {
  // Creating, renaming and deleting a set do not depend on a set's start.
  return ModRights::Allows(operation, role_, true);
}

std::optional<ClsWrap> frmSelectWrap::Chosen() const {
  const QListWidgetItem* set = LstWrap->currentItem();
  const QListWidgetItem* year = LstYear->currentItem();
  if (!set || !year) return std::nullopt;
  bool isYear = false;
  const int yearNumber = year->text().toInt(&isYear);
  if (!isYear || yearNumber <= 0) {
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return ClsWrap(set->text(), yearNumber);
}

void frmSelectWrap::Ok() {
  const std::optional<ClsWrap> chosen = Chosen();
  if (!chosen) return;
  if (!ModAccountWrap::OfferSchemaUpgrade(*chosen)) {
    TakeKeys();
    return;
  }
  // The chosen set becomes the open one only once its file is open. A year file that will not open
  // is told here, with its restore where the user may make it; restored, the user logs on anew.
  const Database::DamagedYearCatch damaged;
  if (!ModAccountWrap::OpenWrap(*chosen)) {
    if (!damaged.Path().isEmpty() && ModDamagedYear::Offer(*chosen, damaged.Text())) {
      reject();
      return;
    }
    // Renamed or deleted by another copy since it was chosen: the list shows the sets as they are.
    if (!QFileInfo(chosen->FullFolder()).isDir()) Fill();
    return;
  }
  ModAccountWrap::PrepareOpenedWrap();
  result_ = 0;
  done(QDialog::Accepted);
}

void frmSelectWrap::Delete() {
  const std::optional<ClsWrap> chosen = Chosen();
  if (!chosen) return;
  ModAccountWrap::DeleteWrap(*chosen);
  Fill();
}

void frmSelectWrap::Rename() {
  const std::optional<ClsWrap> chosen = Chosen();
  if (!chosen) return;
  RememberedName() = frmEditWrapName::ShowForm(*chosen, this);
  Fill();
  TakeKeys();
}

void frmSelectWrap::Create() {
  // The set just made is the one chosen.
  Fill(frmCreateWrap::ShowForm(this));
  TakeKeys();
}

void frmSelectWrap::TakeKeys() {
  // The dialog this one opened, and the message it showed before it went, leave the activation to
  // the window manager, which may hand it to no window: the chooser takes the keys back itself,
  // so that its keys (Alt+N) answer at once.
  raise();
  activateWindow();
  LstWrap->setFocus(Qt::ActiveWindowFocusReason);
}

void frmSelectWrap::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
  if (event->key() == Qt::Key_F4) {
    if (CmdDelete->isEnabled()) Delete();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}
