/*
 * Lets the user pick one of three upgrade modes and stores the choice. The constructor builds the
 * options, then LoadMode selects the one matching the stored mode. Nothing is written until
 * cmdSave_Click takes the selection from ChosenMode, saves it, passes the automatic flag to the
 * main window and closes the dialog. A failed save leaves both the flag and the dialog as they
 * were.
 */
#include "admin/ui/frmUpdateMethod.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/Soap.h"
#include "admin/UpgradeMode.h"
#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"

frmUpdateMethod::frmUpdateMethod(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmUpdateMethod"));
  setWindowTitle(QStringLiteral("升级模式"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  ModColor::SetFormColor(this);
  // Needs the radio buttons, so it has to come after Build.
  LoadMode();
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

void frmUpdateMethod::Build() {
  fraUpdateMethod = Paper::Named(new QGroupBox(QStringLiteral("升级模式"), this), "fraUpdateMethod");
  Paper::Paint(fraUpdateMethod);
  optManual = Paper::Named(new QRadioButton(QStringLiteral("手动升级"), fraUpdateMethod), "optManual");
  optAuto = Paper::Named(new QRadioButton(QStringLiteral("自动升级"), fraUpdateMethod), "optAuto");
  optUdrive = Paper::Named(new QRadioButton(QStringLiteral("U盘升级"), fraUpdateMethod), "optUdrive");
  // Gives the group a selection from the start. Radio buttons with the same parent exclude each
  // other, so checking another one in LoadMode clears this one.
  optManual->setChecked(true);
  auto* options = new QVBoxLayout(fraUpdateMethod);
  options->setContentsMargins(28, 14, 16, 14);
  options->setSpacing(12);
  // The options stay unfilled: the frame's own shading shows through them.
  for (QRadioButton* option : {optManual, optAuto, optUdrive}) options->addWidget(option);

  cmdSave = Paper::Named(new QPushButton(QStringLiteral("确定(&N)"), this), "cmdSave");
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
  layout->addWidget(fraUpdateMethod, 1);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(5070), ModCommon::TwipsToPixels(3855));

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
}

void frmUpdateMethod::LoadMode() {
  // With no network service set up only U盘升级 can work: the network's modes are not offered, and
  // U盘升级 is proposed (stored only by 确定).
  if (ModSoap::GetServiceBase().isEmpty()) {
    // The stored mode is not read in this case. With Automatic stored and no service, the dialog
    // shows U盘升级; cancelling leaves Automatic stored, and 确定 replaces it with FromDrive.
    for (QRadioButton* option : {optManual, optAuto}) option->setEnabled(false);
    optUdrive->setChecked(true);
    return;
  }
  switch (ModUpgradeMode::GetUpdateMethod()) {
    case ModUpgradeMode::Automatic: optAuto->setChecked(true); break;
    case ModUpgradeMode::FromDrive: optUdrive->setChecked(true); break;
    default: optManual->setChecked(true); break;
  }
}

// Manual is the fallback, so optManual needs no test of its own. A fourth option would need a line
// here and a case in LoadMode.
int frmUpdateMethod::ChosenMode() const {
  if (optAuto->isChecked()) return ModUpgradeMode::Automatic;
  if (optUdrive->isChecked()) return ModUpgradeMode::FromDrive;
  return ModUpgradeMode::Manual;
}

bool frmUpdateMethod::cmdSave_Click() {
  const int mode = ChosenMode();
  // Written before the main window is told, so that its flag never runs ahead of a mode that could
  // not be stored.
  if (!ModUpgradeMode::SaveUpdateMethod(mode)) {
    ModCommon::ShowMsg(QStringLiteral("保存失败！"), Msg::Exclamation);
    return false;
  }
  // Only the automatic mode runs the network downloader; the drive mode upgrades from the drive.
  if (MainWindowPort* main = ModMainWindow::Port()) main->SetAutoUpdate(mode == ModUpgradeMode::Automatic);
  ModCommon::ShowMsg(QStringLiteral("保存成功！"));
  accept();
  return true;
}
