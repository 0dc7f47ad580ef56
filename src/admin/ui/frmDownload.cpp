/*
 * Runs the online upgrade inside a dialog and shows its progress. The first show queues Start,
 * which passes on the statistics, creates the run, connects an observer that writes to the labels,
 * bar and list, and then stays in Run until a result decides what happens to the window. Events
 * may be handled meanwhile, so the window can be cancelled, closed or deleted in the middle; Start
 * therefore checks self and keepRunning_ after each long call. The silent flag and the passport
 * are read in Start and have to be set before the window is shown.
 */
#include "admin/ui/frmDownload.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/OnlineUpgrade.h"
#include "admin/WrapStatistics.h"
#include "admin/ui/UpdaterRestart.h"
#include "admin/ExternalPrograms.h"
#include "admin/Installation.h"
#include "admin/UpgradeMode.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/ModLog.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Changes a copy of the label's own palette, so its other colours stay as they were.
void SetTextColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

}  // namespace

frmDownload::frmDownload(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDownload"));
  setWindowTitle(QStringLiteral("系统升级"));
  // Replaces the whole set of window flags: a title bar with a close button and, on Windows, a
  // frame that cannot be resized. It comes before the first show because changing flags hides a
  // visible window.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Build();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModDialogKeys::Install(this, [this] { cmdCancel_Click(); });
  ModWindows::Register(this);
}

// The run can outlive the window, since Start holds a shared pointer of its own while Run is
// working. It has to be told to stop when the window is deleted.
frmDownload::~frmDownload() {
  if (run_) run_->Stop();
}

void frmDownload::Build() {
  Paper::Paint(this);
  Frame1 = Paper::Named(new QGroupBox(QStringLiteral("状态"), this), "Frame1");
  Paper::Paint(Frame1);

  const auto label = [this](const char* name, const QString& text) {
    // Transparent: the frame's own paper shows through.
    return Paper::Named(new QLabel(text, Frame1), name);
  };
  lblUpdateInfoICO = label("lblUpdateInfoICO", QString());
  lblUpdateInfo = label("lblUpdateInfo", QStringLiteral("获取升级信息"));
  lblVersion = label("lblVersion", QString());
  lblDownLoadICO = label("lblDownLoadICO", QString());
  lblDownload = label("lblDownload", QStringLiteral("下载文件"));
  lblFileName = label("lblFileName", QString());
  // A tick is one character wide; the column keeps its width before the tick appears.
  for (QLabel* tick : {lblUpdateInfoICO, lblDownLoadICO}) {
    tick->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("√")) + 6);
    tick->setAlignment(Qt::AlignCenter);
  }
  // A long file name is cut at the window's edge rather than widening it.
  lblFileName->setMinimumWidth(1);
  lblVersion->setMinimumWidth(1);

  ProgressBar1 = Paper::Named(new QProgressBar(Frame1), "ProgressBar1");
  // The observer reports whole percents, which go to the bar unscaled.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  listFile = Paper::Named(new QListWidget(Frame1), "listFile");
  // The list is only for reading; without focus it takes no keys from the dialog.
  listFile->setFocusPolicy(Qt::NoFocus);

  auto* grid = new QGridLayout(Frame1);
  grid->setContentsMargins(10, 8, 10, 10);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  grid->addWidget(lblUpdateInfoICO, 0, 0);
  grid->addWidget(lblUpdateInfo, 0, 1);
  grid->addWidget(lblVersion, 0, 2);
  grid->addWidget(lblDownLoadICO, 1, 0);
  grid->addWidget(lblDownload, 1, 1);
  grid->addWidget(lblFileName, 1, 2);
  grid->addWidget(ProgressBar1, 2, 0, 1, 3);
  grid->addWidget(listFile, 3, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);

  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), this), "cmdCancel");
  cmdCancel->setAutoDefault(false);
  cmdCancel->setMinimumWidth(ModCommon::TwipsToPixels(1300));
  connect(cmdCancel, &QPushButton::clicked, this, &frmDownload::cmdCancel_Click);

  // The transfer's state is kept for whoever looks into it; the window never shows it.
  lblstate = Paper::Named(new QLabel(this), "lblstate");
  lblstate->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(8);
  layout->addWidget(Frame1, 1);
  layout->addLayout(buttons);
  // The 40 is added after the conversion, so it is pixels and not twips.
  setFixedSize(ModCommon::TwipsToPixels(6045), ModCommon::TwipsToPixels(3465) + 40);
}

void frmDownload::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A second show, for instance after hiding, must not start another run.
  if (!firstActivate_) return;
  firstActivate_ = false;
  ModCommon::CenterForm(this);
  // The run starts once the window is on screen, so the user sees each step as it comes.
  QTimer::singleShot(0, this, &frmDownload::Start);
}

// The drive mode copies the statistics to the drive; the other modes send them over the network. A
// failed sending is only logged, and Start goes on with the upgrade.
void frmDownload::PassOnStatistics() {
  if (ModUpgradeMode::GetUpdateMethod() == ModUpgradeMode::FromDrive) {
    ModUpdateWrapInfo::CopyStatisticsToDrive(ModInstallation::Passport());
  } else if (!ModUpdateWrapInfo::SendWrapStatistics(ModUpdateWrapInfo::StatisticsPath())) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(objectName(), QStringLiteral("SendWrapStatistics failed")));
  }
}

void frmDownload::Start() {
  // Becomes null when the window is deleted. It must be tested before keepRunning_, which is a
  // member and is gone together with the window.
  const QPointer<frmDownload> self(this);
  PassOnStatistics();
  if (!self || !keepRunning_) return;

  using ModOnlineUpgrade::UpgradeRun;
  // Form and passport are fixed here; changing the properties later does not affect this run.
  run_ = std::make_shared<UpgradeRun>(silent_ ? UpgradeRun::Form::Silent : UpgradeRun::Form::Interactive, passport_);
  UpgradeRun::Observer observer;
  // The window may be closed while a transfer lets events run; the run then reports to nobody.
  observer.stage = [self](int stage) {
    if (self) self->ShowStage(stage);
  };
  observer.versionText = [self](const QString& text) {
    if (self) self->lblVersion->setText(text);
  };
  observer.fileText = [self](const QString& text) {
    if (self) self->lblFileName->setText(text);
  };
  observer.resultLine = [self](const QString& line) {
    // Empty lines would leave blank rows; the others are appended and scrolled into view, so the
    // latest result shows.
    if (!self || line.isEmpty()) return;
    self->listFile->addItem(line);
    self->listFile->scrollToBottom();
  };
  observer.progress = [self](int percent) {
    if (self) self->ProgressBar1->setValue(percent);
  };
  observer.state = [self](const QString& text) {
    if (self) self->lblstate->setText(text);
  };
  // Set before Run so that the first reports are not lost.
  run_->SetObserver(std::move(observer));

  // This local reference keeps the run alive until Run returns, even if the window, and run_ with
  // it, is deleted in the meantime.
  const std::shared_ptr<UpgradeRun> run = run_;
  const UpgradeRun::Result result = run->Run();
  // A window closed during the run has nothing left to do with the result, and a deleted one must
  // not be touched.
  if (!self || !keepRunning_) return;
  switch (result) {
    case UpgradeRun::Result::Staged:
      Finish();
      break;
    case UpgradeRun::Result::CloseWindow:
      close();
      break;
    case UpgradeRun::Result::KeepWindow:
      // What it said is answered; the window stays for the user to read and close, in front.
      raise();
      activateWindow();
      break;
    case UpgradeRun::Result::Stopped:
      break;
  }
}

// Moves the red highlight along: stage 1 marks the information row, stage 2 turns its tick and
// caption black and marks the download row, stage 3 turns that one black too. The ticks stay once
// set, and other numbers change nothing.
void frmDownload::ShowStage(int stage) {
  switch (stage) {
    case 1:
      lblUpdateInfoICO->setText(QStringLiteral("√"));
      for (QLabel* l : {lblUpdateInfoICO, lblUpdateInfo, lblVersion}) SetTextColor(l, kRed);
      break;
    case 2:
      for (QLabel* l : {lblUpdateInfoICO, lblUpdateInfo}) SetTextColor(l, kBlack);
      lblDownLoadICO->setText(QStringLiteral("√"));
      for (QLabel* l : {lblDownLoadICO, lblDownload, lblFileName}) SetTextColor(l, kRed);
      break;
    case 3:
      lblFileName->clear();
      for (QLabel* l : {lblDownLoadICO, lblDownload}) SetTextColor(l, kBlack);
      break;
    default:
      break;
  }
}

// The updater is tried only after the user agreed. When the restart succeeds the method leaves
// without closing the window; a refusal or a failed restart closes it. It needs run_, which Start
// has set by the time it calls here.
void frmDownload::Finish() {
  if (run_->AskRestart() && ModUpdaterRestart::RestartIntoUpdater(ExternalPrograms::Updater())) return;
  close();
}

void frmDownload::cmdCancel_Click() { reject(); }

// The flag covers the time before run_ exists: a cancel during PassOnStatistics finds no run to
// stop, and Start then returns on the flag.
void frmDownload::StopRun() {
  keepRunning_ = false;
  if (run_) run_->Stop();
}

// QDialog turns Esc into reject(), and the cancel button ends here too, so the stop belongs in
// this method as well as in closeEvent.
void frmDownload::reject() {
  StopRun();
  QDialog::reject();
}

void frmDownload::closeEvent(QCloseEvent* event) {
  // However the window goes, the run stops at its next check and leaves no marker behind.
  StopRun();
  // For a visible dialog the base handler calls reject(), so StopRun runs twice. The repeat only
  // sets the same flag and calls Stop again.
  QDialog::closeEvent(event);
}
