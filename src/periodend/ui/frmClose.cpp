/*
 * Builds the month-end closing window and serves as the view that the close and reopen procedures
 * talk back to. The constructor lays out the controls, then Load reads the current period and sets
 * which buttons are enabled. A click on close or reopen passes *this to ModClose, which can reach
 * the CloseView overrides for the busy cursor, the wait text, the refreshes and the backup.
 * Starting the new year takes another road: CreateNew ends this dialog and runs a second one
 * itself.
 */
#include "periodend/ui/frmClose.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/BackupWindow.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "opening/OpeningPeriod.h"
#include "periodend/CloseRules.h"

frmClose::frmClose(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmClose"));
  setWindowTitle(QStringLiteral("本月结账"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Paper::Paint(this);

  const Paper::GuidePage page = Paper::MakeGuidePage(
      this,
      QStringLiteral("为了总结某一会计期间（年度或月度）的经营活动情况，必须定期进行结账，结账就是把一定时期内"
                     "发生的经济业务在全部登记入账的基础上，将各种账簿记录结出“本期发生额”和“期末余额”，"
                     "从而根据账簿记录编制会计报表。"),
      QStringLiteral("在结账之前，应先检查本期发生的各种经济业务是否都已经编制记账凭证并登记入账。"
                     "对各种成本费用类账户，也应当在结账前对余额进行结转，并登记入账。"));
  QFrame* Picture1 = page.Picture1;

  lblWaitWarning = new QLabel(QStringLiteral("数据交互中，请稍候...."), Picture1);
  lblWaitWarning->setObjectName(QStringLiteral("lblWaitWarning"));
  lblWaitWarning->setAlignment(Qt::AlignCenter);
  QFont wait(QStringLiteral("宋体"));
  wait.setPointSize(18);
  lblWaitWarning->setFont(wait);
  lblWaitWarning->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
  // Its place stays reserved, so that the texts do not jump when it shows.
  QSizePolicy waitPolicy = lblWaitWarning->sizePolicy();
  waitPolicy.setRetainSizeWhenHidden(true);
  lblWaitWarning->setSizePolicy(waitPolicy);
  lblWaitWarning->hide();

  // Enter presses none of them: a month is closed by a click or the button's Alt key.
  cmdCreateNew = ModCommon::MakeRowButton("cmdCreateNew", QStringLiteral("生成新年度账套(&C)"), this, 96);
  cmdClosing = ModCommon::MakeRowButton("cmdClosing", QStringLiteral("结 账(&O)"), this, 96);
  cmdUnClosing = ModCommon::MakeRowButton("cmdUnClosing", QStringLiteral("反结账(&Q)"), this, 96);
  cmdCancel = ModCommon::MakeRowButton("cmdCancel", QStringLiteral("关 闭(F12)"), this, 96);
  cmdCreateNew->setMinimumWidth(130);
  cmdCreateNew->setEnabled(false);
  cmdUnClosing->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCreateNew);
  buttons->addStretch(1);
  buttons->addWidget(cmdClosing);
  buttons->addWidget(cmdUnClosing);
  buttons->addWidget(cmdCancel);

  page.Column->addWidget(lblWaitWarning);
  page.Column->addStretch(1);

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(page.Picture2);
  top->addWidget(Picture1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  setFixedSize(560, 290);

  connect(cmdClosing, &QPushButton::clicked, this, &frmClose::CloseMonth);
  connect(cmdUnClosing, &QPushButton::clicked, this, &frmClose::ReopenMonth);
  connect(cmdCreateNew, &QPushButton::clicked, this, &frmClose::CreateNew);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Load uses the three action buttons, so it can run only once they are made; it replaces the
  // disabled state they were given above.
  Load();
  ModWindows::Register(this);
}

// The override cursor belongs to the whole application, not to this window, so one still set here
// would outlive it. When busy_ is false this does nothing.
frmClose::~frmClose() { SetBusy(false); }

void frmClose::Load() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // ReopenMonth passes on this value, so the period is not read again at the click.
  period_ = set.GetCurrentRange(false);
  // The year's first month of books, as the reopen decides it: a year after the start's keeps its
  // books from January. Nothing is reopened when the start date cannot be read.
  const std::optional<int> opening = Opening::OpeningPeriod();
  // The first month of books is the one after the opening period: an opening of 3 gives 4. An
  // unread opening gives 13, which lies past December.
  const ModCloseRules::Buttons state = ModCloseRules::ButtonsFor(period_, opening ? *opening + 1 : 13);
  cmdClosing->setEnabled(state.closing);
  cmdUnClosing->setEnabled(state.unClosing);
  cmdCreateNew->setEnabled(state.createNew);
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
}

void frmClose::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmClose::CloseMonth() { ModClose::RunClose(*this); }

void frmClose::ReopenMonth() { ModClose::RunReopen(*this, period_); }

// The backup is only an offer: answering no, or having no backup window to show, still goes on to
// the new year's dialog.
void frmClose::CreateNew() {
  if (ModBackupWindow::CanShow() &&
      ModCommon::ShowMsg(QStringLiteral("在生成新年度账套之前建议先备份原账套，是否现在进行备份？"),
                         Msg::YesNo + Msg::Question) == Msg::Yes) {
    ModBackupWindow::Show();
  }
  // This ends the closing dialog, yet the handler runs on. The next dialog is therefore given the
  // main window as parent, and no member is touched from here on.
  accept();
  QWidget* main = ModMainWindow::Window();
  QWidget* window = ModWindows::Create(QStringLiteral("frmCreateNew"), main);
  // The cast also yields null when nothing was created, so one test covers both cases.
  auto* dialog = qobject_cast<QDialog*>(window);
  if (!dialog) return;
  dialog->exec();
  // The handler owns the dialog once exec returns, and unregisters it while the pointer is still
  // valid.
  ModWindows::Unregister(dialog);
  delete dialog;
}

// Qt stacks override cursors, so each set needs exactly one restore. The test keeps them paired:
// two calls with true push one cursor, and a stray false does not pop a cursor somebody else set.
void frmClose::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void frmClose::ShowWait(bool shown) {
  lblWaitWarning->setVisible(shown);
  if (shown) {
    waitNote_.emplace(lblWaitWarning);
    // Paints at once instead of waiting for the event loop, which does not run while a procedure
    // is working.
    lblWaitWarning->repaint();
  } else {
    waitNote_.reset();
  }
}

void frmClose::CloseWindow() { accept(); }

bool frmClose::CanOfferBackup() const { return ModBackupWindow::CanShow(); }

void frmClose::ShowBackup() { ModBackupWindow::Show(QStringLiteral("backup"), QStringLiteral("结账")); }

void frmClose::YearClosed() { cmdCreateNew->setEnabled(true); }

void frmClose::RefreshStatusBar() {
  if (MainWindowPort* main = ModMainWindow::Port()) main->ShowStatusBar();
}

// Does its work only when a tab carries the asset list's caption; without a main window or a tab
// strip it does nothing.
void frmClose::RefreshAssetList() {
  MainWindowPort* main = ModMainWindow::Port();
  if (!main) return;
  const QString caption = QStringLiteral("固定资产清单");
  QTabBar* tabs = main->TabStrip();
  bool open = false;
  for (int i = 0; tabs && i < tabs->count() && !open; ++i) open = tabs->tabText(i) == caption;
  if (!open) return;
  for (QWidget* window : ModWindows::LoadedWindows()) {
    // The method is looked up by name at run time, so this file needs no knowledge of the window's
    // class. Renaming SetSpread1Data would still compile, but the refresh would stop working.
    if (window->windowTitle() == caption) QMetaObject::invokeMethod(window, "SetSpread1Data");
  }
}
