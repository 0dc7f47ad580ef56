#pragma once

#include <QDialog>
#include <QString>

#include "admin/BackupTarget.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// "备份与恢复": backs the open set's year file up, and puts a backup back in its place. Callers
// that want the backup alone set the property Mode to "backup" before showing it; any text that
// is not empty leaves out the restore page. After a restore it emits restored() and closes: the
// set is closed and the user is to log on anew.
class frmBackup : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  // With a mode, the window is a step of other work that goes on when it closes: "Then" names that
  // work ("结束初始化"), and after a backup the window says how to go on to it.
  Q_PROPERTY(QString Then READ Then WRITE SetThen)

 public:
  explicit frmBackup(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& Then() const { return then_; }
  void SetThen(const QString& then) { then_ = then; }
  const QString& SetName() const { return setName_; }

 Q_SIGNALS:
  void restored();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  QWidget* BuildBackupPage();
  QWidget* BuildRestorePage();
  void ApplyMode();
  void OnTab(int index);
  void OnLocal(bool checked);
  void OnSave();
  void OnBackup();
  void OnRestoreLocal(bool checked);
  void OnRestoreOpen();
  void OnRestore();
  void OnEscape();
  // The chosen path, or "" when the dialog was cancelled.
  QString ChooseFile(bool isSave);
  void SetBusy(bool busy);

  QString mode_;
  QString then_;
  QString setName_;
  // The path in txtSavePath with the drive it was chosen on.
  ModBackup::Target chosen_;
  // The file chosen on the restore page, with the drive it lay on then.
  ModBackup::Target chosenSource_;
  bool modeApplied_ = false;
  bool busy_ = false;

  QTabWidget* TabStripMain_;
  QWidget* picBackup_;
  QWidget* picComeback_;
  QLineEdit* txtOpenPath_;
  QCheckBox* chkLocal_;
  QLineEdit* txtSavePath_;
  QPushButton* cmdSave_;
  QLabel* lblstate_;
  QPushButton* cmdBackup_;
  QPushButton* cmdCancel_;
  QCheckBox* chkLocalCB_;
  QPushButton* cmdCBOpen_;
  QLineEdit* txtCBPath_;
  QLabel* lblState2_;
  QPushButton* cmdComeBack_;
  QPushButton* cmdClose_;
};
