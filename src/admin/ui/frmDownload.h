#pragma once

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ModOnlineUpgrade {
class UpgradeRun;
}

// "系统升级": the online upgrade. Interactive (opened modeless from the menu) it refreshes the
// set's industry template, stages the offered version and asks before restarting; silent
// (IsNotShowMessage set, a passport given, shown modally) it does the same unattended and only for
// a newer version. The run starts when the window first shows; 取消(ESC) or closing the window
// stops it. Every opening is a new window with a fresh run.
class frmDownload : public QDialog {
  Q_OBJECT
  Q_PROPERTY(bool IsNotShowMessage READ IsNotShowMessage WRITE SetIsNotShowMessage)
  Q_PROPERTY(QString SetPassport READ Passport WRITE SetPassport)

 public:
  explicit frmDownload(QWidget* parent = nullptr);
  ~frmDownload() override;

  bool IsNotShowMessage() const { return silent_; }
  void SetIsNotShowMessage(bool silent) { silent_ = silent; }
  QString Passport() const { return passport_; }
  void SetPassport(const QString& passport) { passport_ = passport; }

  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Build();
  void Start();
  void PassOnStatistics();
  void ShowStage(int stage);
  void Finish();
  void StopRun();

  QGroupBox* Frame1 = nullptr;
  QLabel* lblUpdateInfoICO = nullptr;
  QLabel* lblUpdateInfo = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDownLoadICO = nullptr;
  QLabel* lblDownload = nullptr;
  QLabel* lblFileName = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QListWidget* listFile = nullptr;
  QPushButton* cmdCancel = nullptr;
  QLabel* lblstate = nullptr;

  bool silent_ = false;
  QString passport_;
  bool firstActivate_ = true;
  bool keepRunning_ = true;
  std::shared_ptr<ModOnlineUpgrade::UpgradeRun> run_;
};
