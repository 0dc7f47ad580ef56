/*
 * Lets the user choose between standalone work and a management end, and hands the choice to
 * ModConfig for storing. Build creates the controls and connects them, then Load reads the stored
 * record and checks one radio button, whose handler sets up the address box. record_ is shared by
 * these steps: it supplies the stored address each time the connected mode is chosen, and it goes
 * to ApplySettings on 确定.
 */
#include "admin/ui/FrmConfig.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"

namespace {

// A host name is at most 253 characters; a mounted folder's path may be longer.
constexpr int kAddressMax = 255;

}  // namespace

FrmConfig::FrmConfig(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmConfig"));
  setWindowTitle(QStringLiteral("系统设置向导"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  ModColor::SetFormColor(this);
  // Load must follow Build: checking a radio button there relies on the toggled connections to
  // enable or disable the address controls. With no stored address this already tries to fetch
  // one, before the dialog is shown.
  Load();
}

void FrmConfig::Build() {
  SSTab1 = Paper::Named(new QTabWidget(this), "SSTab1");
  auto* page = Paper::Named(new QWidget, "picServer");
  Paper::Paint(page);
  SSTab1->addTab(page, QStringLiteral("服务器设置"));

  OptSingle = Paper::Named(new QRadioButton(QStringLiteral("独立会计端"), page), "OptSingle");
  OptAdmin = Paper::Named(new QRadioButton(QStringLiteral("连接到管理端"), page), "OptAdmin");
  auto* modes = new QButtonGroup(this);
  modes->addButton(OptSingle);
  modes->addButton(OptAdmin);

  Frame1 = Paper::Named(new QGroupBox(QStringLiteral("管理端IP地址"), page), "Frame1");
  Paper::Paint(Frame1);
  TxtServerPath = Paper::Named(new QLineEdit(Frame1), "TxtServerPath");
  ModCommon::LimitTyping(TxtServerPath, kAddressMax);
  TxtServerPath->setMinimumWidth(ModCommon::TwipsToPixels(3600));
  // On Linux the management end's share is reached through the desktop's mount of it, or through
  // a folder where it was mounted by hand.
  TxtServerPath->setToolTip(QStringLiteral("管理端计算机名或IP地址（先在文件管理器中连接它的共享文件夹 DB），"
                                           "也可以是已挂载的管理端共享文件夹"));
  cmdGetManagementIP = Paper::Named(new QPushButton(QStringLiteral("获取IP"), Frame1), "cmdGetManagementIP");
  auto* address = new QHBoxLayout(Frame1);
  address->setContentsMargins(12, 10, 12, 12);
  address->setSpacing(8);
  address->addWidget(TxtServerPath, 1);
  address->addWidget(cmdGetManagementIP);

  auto* options = new QHBoxLayout;
  options->setSpacing(24);
  options->addWidget(OptSingle);
  options->addWidget(OptAdmin);
  options->addStretch(1);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(16, 16, 16, 16);
  pageLayout->setSpacing(14);
  pageLayout->addLayout(options);
  pageLayout->addWidget(Frame1);
  pageLayout->addStretch(1);

  CmdSSOK = Paper::Named(new QPushButton(QStringLiteral("确定(&O)"), this), "CmdSSOK");
  CmdExit = Paper::Named(new QPushButton(QStringLiteral("取消(&C)"), this), "CmdExit");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {CmdSSOK, CmdExit}) {
    // Keeps Qt from choosing either button by itself as the one that Enter presses.
    button->setAutoDefault(false);
    button->setMinimumWidth(ModCommon::TwipsToPixels(1200));
    buttons->addWidget(button);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addWidget(SSTab1);
  layout->addLayout(buttons);
  // The dialog stays at the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A change of mode toggles both buttons, one off and one on; only the one switched on may run
  // its handler, or the two would undo each other's enabling.
  connect(OptSingle, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OptSingle_Click();
  });
  connect(OptAdmin, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OptAdmin_Click();
  });
  connect(cmdGetManagementIP, &QPushButton::clicked, this, &FrmConfig::cmdGetManagementIP_Click);
  connect(CmdSSOK, &QPushButton::clicked, this, [this] { CmdSSOK_Click(); });
  connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, [this] { reject(); });
}

void FrmConfig::Load() {
  // Unreadable settings count as connected without an address, so that the user sets them anew.
  record_ = ModConfig::ReadConfig().value_or(ModConfig::ConfigRecord{});
  if (record_.IsSingle) {
    OptSingle->setChecked(true);
  } else {
    OptAdmin->setChecked(true);
  }
}

// The address text stays in the disabled box, and CmdSSOK_Click still passes it along in
// standalone mode.
void FrmConfig::OptSingle_Click() {
  TxtServerPath->setEnabled(false);
  cmdGetManagementIP->setEnabled(false);
}

void FrmConfig::OptAdmin_Click() {
  // What was typed before goes: the box starts again from the stored address.
  TxtServerPath->setText(record_.ServerPath);
  cmdGetManagementIP->setEnabled(true);
  // A blank stored address, spaces included, starts the fetch without a click; if that finds
  // nothing, the box is left for typing.
  if (TxtServerPath->text().trimmed().isEmpty()) cmdGetManagementIP_Click();
  TxtServerPath->setEnabled(true);
}

void FrmConfig::cmdGetManagementIP_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::optional<QString> address = ModConfig::FetchAdminAddress();
  QApplication::restoreOverrideCursor();
  // When no address is found, the box keeps what it held.
  if (address) TxtServerPath->setText(*address);
}

bool FrmConfig::CmdSSOK_Click() {
  // On failure the dialog stays open for another try. Focus goes to the address only in connected
  // mode, since the box is disabled in standalone mode and could not take it.
  if (!ModConfig::ApplySettings(record_, OptSingle->isChecked(), TxtServerPath->text())) {
    if (OptAdmin->isChecked()) TxtServerPath->setFocus();
    return false;
  }
  accept();
  return true;
}
