#pragma once

#include <QDialog>

#include "admin/Config.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "系统设置向导": whether this workstation works standalone or connected to a management end,
// and that end's address. Connected is accepted only once the management end's database opens;
// the dialog stays open until the settings are stored or the user cancels.
class FrmConfig : public QDialog {
  Q_OBJECT

 public:
  explicit FrmConfig(QWidget* parent = nullptr);

  // The dialog's copy of the stored settings.
  const ModConfig::ConfigRecord& Record() const { return record_; }

  void OptSingle_Click();
  void OptAdmin_Click();
  void cmdGetManagementIP_Click();
  // 确定(&O): true when the settings were stored and the dialog closed.
  bool CmdSSOK_Click();

 private:
  void Build();
  void Load();

  ModConfig::ConfigRecord record_;

  QTabWidget* SSTab1 = nullptr;
  QRadioButton* OptSingle = nullptr;
  QRadioButton* OptAdmin = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* TxtServerPath = nullptr;
  QPushButton* cmdGetManagementIP = nullptr;
  QPushButton* CmdSSOK = nullptr;
  QPushButton* CmdExit = nullptr;
};
