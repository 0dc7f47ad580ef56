#include "admin/ui/frmBackup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/ui/BackupPicker.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "platform/Clock.h"
#include "platform/ui/WaitNotes.h"
#include "report/DesktopPorts.h"

namespace {

QGroupBox* Frame(QWidget* page, const char* name, const QString& title) {
  return Paper::Named(new QGroupBox(title, page), name);
}

// A state line has its room, two lines high, from the start, shown or not: the window keeps one size
// from opening to closing, and an emptied line leaves no strip behind.
void KeepRoom(QLabel* line) {
  QSizePolicy policy = line->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  line->setSizePolicy(policy);
  // Two lines, with room for the taller glyphs of Chinese punctuation.
  line->setMinimumHeight(2 * line->fontMetrics().lineSpacing() + line->fontMetrics().lineSpacing() / 2);
}

}  // namespace

frmBackup::frmBackup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmBackup"));
  setWindowTitle(QStringLiteral("备份与恢复"));
  ModCommon::MakeFixedDialog(this);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(247, 241, 227));
  setPalette(palette);
  setAutoFillBackground(true);
  ModColor::SetFormColor(this);

  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (wrap) setName_ = ModAccountWrap::AccountWrap().GetCurrentWrapName();

  TabStripMain_ = Paper::Named(new QTabWidget(this), "TabStripMain");
  TabStripMain_->addTab(BuildBackupPage(), QStringLiteral("备份"));
  TabStripMain_->addTab(BuildRestorePage(), QStringLiteral("恢复"));
  TabStripMain_->tabBar()->setTabData(0, QStringLiteral("backup"));
  TabStripMain_->tabBar()->setTabData(1, QStringLiteral("comeback"));
  if (wrap) txtOpenPath_->setText(wrap->FullPath());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabStripMain_);
  setMinimumWidth(520);

  connect(TabStripMain_, &QTabWidget::currentChanged, this, &frmBackup::OnTab);
  ModDialogKeys::Install(this, [this] { OnEscape(); });
  TabStripMain_->setCurrentIndex(0);
  OnTab(0);
}

QWidget* frmBackup::BuildBackupPage() {
  picBackup_ = Paper::Named(new QWidget, "picBackup");
  auto* source = Frame(picBackup_, "fraSource", QStringLiteral("原文件"));
  txtOpenPath_ = Paper::Named(new QLineEdit(source), "txtOpenPath");
  txtOpenPath_->setEnabled(false);
  (new QVBoxLayout(source))->addWidget(txtOpenPath_);

  auto* target = Frame(picBackup_, "fraTarget", QStringLiteral("备份到"));
  chkLocal_ = Paper::Named(new QCheckBox(QStringLiteral("本地"), target), "chkLocal");
  chkLocal_->setToolTip(QStringLiteral("本地备份会将备份文件保存到程序目录的备份文件夹中"));
  txtSavePath_ = Paper::Named(new QLineEdit(target), "txtSavePath");
  txtSavePath_->setEnabled(false);
  cmdSave_ = Paper::Named(new QPushButton(QStringLiteral("浏览"), target), "cmdSave");
  cmdSave_->setVisible(false);
  auto* targetRows = new QVBoxLayout(target);
  auto* check = new QHBoxLayout;
  check->addWidget(chkLocal_);
  check->addStretch(1);
  check->addWidget(cmdSave_);
  targetRows->addLayout(check);
  targetRows->addWidget(txtSavePath_);

  lblstate_ = Paper::Named(new QLabel(QStringLiteral("正在备份数据，请稍候……"), picBackup_), "lblstate");
  lblstate_->setVisible(false);
  lblstate_->setWordWrap(true);
  KeepRoom(lblstate_);
  cmdBackup_ = Paper::Named(new QPushButton(QStringLiteral("备份(&B)"), picBackup_), "cmdBackup");
  cmdBackup_->setEnabled(false);
  cmdCancel_ = Paper::Named(new QPushButton(QStringLiteral("取消(&C)"), picBackup_), "cmdCancel");

  auto* page = new QVBoxLayout(picBackup_);
  page->addWidget(source);
  page->addWidget(target);
  page->addWidget(lblstate_);
  page->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdBackup_);
  buttons->addWidget(cmdCancel_);
  page->addLayout(buttons);

  connect(chkLocal_, &QCheckBox::toggled, this, &frmBackup::OnLocal);
  connect(cmdSave_, &QPushButton::clicked, this, &frmBackup::OnSave);
  connect(cmdBackup_, &QPushButton::clicked, this, &frmBackup::OnBackup);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  return picBackup_;
}

QWidget* frmBackup::BuildRestorePage() {
  picComeback_ = Paper::Named(new QWidget, "picComeback");
  auto* source = Frame(picComeback_, "fraBackupFile", QStringLiteral("获取已备份文件"));
  chkLocalCB_ = Paper::Named(new QCheckBox(QStringLiteral("本地"), source), "chkLocalCB");
  cmdCBOpen_ = Paper::Named(new QPushButton(QStringLiteral("浏览"), source), "cmdCBOpen");
  cmdCBOpen_->setVisible(false);
  txtCBPath_ = Paper::Named(new QLineEdit(source), "txtCBPath");
  txtCBPath_->setEnabled(false);
  auto* rows = new QVBoxLayout(source);
  auto* check = new QHBoxLayout;
  check->addWidget(chkLocalCB_);
  check->addStretch(1);
  check->addWidget(cmdCBOpen_);
  rows->addLayout(check);
  rows->addWidget(txtCBPath_);

  lblState2_ = Paper::Named(new QLabel(QStringLiteral("正在恢复数据，请稍候……"), picComeback_), "lblState2");
  lblState2_->setVisible(false);
  lblState2_->setWordWrap(true);
  KeepRoom(lblState2_);
  cmdComeBack_ = Paper::Named(new QPushButton(QStringLiteral("恢复(&R)"), picComeback_), "cmdComeBack");
  cmdComeBack_->setEnabled(false);
  cmdClose_ = Paper::Named(new QPushButton(QStringLiteral("取消(&C)"), picComeback_), "cmdClose");

  auto* page = new QVBoxLayout(picComeback_);
  page->addWidget(source);
  page->addWidget(lblState2_);
  page->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdComeBack_);
  buttons->addWidget(cmdClose_);
  page->addLayout(buttons);

  connect(chkLocalCB_, &QCheckBox::toggled, this, &frmBackup::OnRestoreLocal);
  connect(cmdCBOpen_, &QPushButton::clicked, this, &frmBackup::OnRestoreOpen);
  connect(cmdComeBack_, &QPushButton::clicked, this, &frmBackup::OnRestore);
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
  return picComeback_;
}

void frmBackup::showEvent(QShowEvent* event) {
  if (!modeApplied_) {
    modeApplied_ = true;
    ApplyMode();
    adjustSize();
    // What the state lines say later never resizes the window under the user's mouse: the layout
    // no longer sets the window's least size from what its lines hold.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(size());
    ModCommon::CenterForm(this);
  }
  QDialog::showEvent(event);
}

void frmBackup::ApplyMode() {
  if (mode_.isEmpty() || TabStripMain_->count() < 2) return;
  TabStripMain_->removeTab(1);
  picComeback_->setParent(this);
  picComeback_->hide();
}

void frmBackup::closeEvent(QCloseEvent* event) {
  // Closing mid-copy would leave the work without anyone to report its end.
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void frmBackup::done(int result) {
  if (busy_) return;
  // A later opening without a mode shows both pages.
  mode_.clear();
  then_.clear();
  QDialog::done(result);
}

void frmBackup::OnTab(int index) {
  const bool backup = TabStripMain_->tabBar()->tabData(index).toString() == QStringLiteral("backup");
  picBackup_->setEnabled(backup);
  picComeback_->setEnabled(!backup);
  cmdBackup_->setDefault(backup);
  cmdComeBack_->setDefault(!backup);
}

void frmBackup::OnEscape() {
  if (busy_) return;
  const bool backup = TabStripMain_->currentWidget() == picBackup_;
  (backup ? cmdCancel_ : cmdClose_)->click();
}

void frmBackup::OnLocal(bool checked) {
  cmdSave_->setVisible(checked);
  cmdBackup_->setEnabled(checked);
  chosen_ = checked ? ModBackup::ChosenTarget(ModBackup::DefaultBackupPath(setName_)) : ModBackup::Target{};
  txtSavePath_->setText(chosen_.path);
}

QString frmBackup::ChooseFile(bool isSave) { return ModBackupPicker::Choose(setName_, isSave); }

void frmBackup::OnSave() {
  const QString path = ChooseFile(true);
  if (path.isEmpty()) return;
  // The drive is read as the user chooses: it may be pulled out before the backup begins.
  chosen_ = ModBackup::ChosenTarget(path);
  txtSavePath_->setText(path);
}

void frmBackup::SetBusy(bool busy) {
  busy_ = busy;
  TabStripMain_->tabBar()->setEnabled(!busy);
  for (QPushButton* button : {cmdBackup_, cmdCancel_, cmdComeBack_, cmdClose_, cmdSave_, cmdCBOpen_}) {
    button->setEnabled(!busy);
  }
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
    cmdBackup_->setEnabled(chkLocal_->isChecked());
    cmdComeBack_->setEnabled(!txtCBPath_->text().trimmed().isEmpty());
  }
}

void frmBackup::OnBackup() {
  if (!chkLocal_->isChecked()) return;
  if (ModCommon::MsgBox(QStringLiteral("开始本地备份。"), Msg::OKCancel + Msg::Information,
                        QStringLiteral("提示信息")) != Msg::OK) {
    return;
  }
  lblstate_->setVisible(true);
  SetBusy(true);
  // The line says "请稍候" while the work runs: a message the work shows is not drawn over it.
  const WaitNotes::Note waiting(lblstate_);
  const QString path = txtSavePath_->text();
  const ModBackup::Target target = chosen_.path == path.trimmed() ? chosen_ : ModBackup::ChosenTarget(path);
  const bool done = ModBackup::Backup(target, [this](const QString& text) {
    lblstate_->setText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  SetBusy(false);
  // After a failure the line keeps saying why once the message box is gone.
  if (!done) return;
  // The next backup gets a name of its own in the same folder: a second 备份 never replaces the
  // file just written.
  chosen_ = ModBackup::ChosenTarget(ModBackup::FreshBackupPath(QFileInfo(target.path).absolutePath(), setName_));
  txtSavePath_->setText(chosen_.path);
  if (mode_.isEmpty()) {
    // The line stays, emptied, for the next backup; its room was the window's from the start.
    lblstate_->clear();
    return;
  }
  // The window is a step of other work, which goes on as it closes: its button says so, not
  // "取消", which reads as giving that work up.
  cmdCancel_->setText(QStringLiteral("继续(&C)"));
  const QString next = then_.isEmpty() ? QStringLiteral("进行") : then_;
  lblstate_->setText(QStringLiteral("备份完成。点击“继续”接着") + next + QStringLiteral("。"));
}

void frmBackup::OnRestoreLocal(bool checked) { cmdCBOpen_->setVisible(checked); }

void frmBackup::OnRestoreOpen() {
  const QString path = ChooseFile(false);
  if (path.isEmpty()) return;
  // The drive is read as the user chooses: another may stand at its mount point by the restore.
  chosenSource_ = ModBackup::ChosenTarget(path);
  txtCBPath_->setText(path);
  cmdComeBack_->setEnabled(true);
  if (!QFileInfo(path).isFile()) {
    ModCommon::MsgBox(QStringLiteral("您选择的文件并不存在,请重新选择!"), Msg::OKOnly, QStringLiteral("警告"));
    txtCBPath_->clear();
    cmdComeBack_->setEnabled(false);
  }
}

void frmBackup::OnRestore() {
  if (!chkLocalCB_->isChecked() || txtCBPath_->text().trimmed().isEmpty()) return;
  lblState2_->setVisible(true);
  SetBusy(true);
  // The question before the set is replaced, and what the restore tells, stand without the
  // "请稍候" line behind them.
  std::optional<WaitNotes::Note> waiting(std::in_place, lblState2_);
  const QString path = txtCBPath_->text();
  const ModBackup::Target source = chosenSource_.path == path.trimmed() ? chosenSource_ : ModBackup::ChosenTarget(path);
  const ModRestore::Outcome outcome = ModRestore::Restore(source, [this](const QString& text) {
    lblState2_->setText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  waiting.reset();
  SetBusy(false);
  if (outcome != ModRestore::Outcome::Restored) return;
  accept();
  Q_EMIT restored();
}
