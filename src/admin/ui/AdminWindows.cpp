#include "admin/ui/AdminWindows.h"

#include <QApplication>

#include "accountsets/WrapOpen.h"
#include "admin/DriveUpgrade.h"
#include "admin/ui/frmBackup.h"
#include "admin/ui/FrmConfig.h"
#include "admin/ui/frmDBUpdate.h"
#include "admin/ui/frmDownload.h"
#include "admin/ui/frmUpdateMethod.h"
#include "admin/ui/frmUserList.h"
#include "app/ui/MainCommands.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

namespace ModAdminWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmDBUpdate"), [](QWidget* parent) { return new frmDBUpdate(parent); });
  // The chooser shows the converter, without owner, before it opens an older year file.
  ModAccountWrap::SetSchemaUpgradeHandler(
      [] { ModCommon::ShowModalAndUnload(ModWindows::Create(QStringLiteral("frmDBUpdate"), nullptr)); });
  ModWindows::RegisterFactory(QStringLiteral("frmUserList"), [](QWidget* parent) { return new frmUserList(parent); });
  // After a restore the set is closed and everybody logs on anew, once the dialog is gone.
  ModWindows::RegisterFactory(QStringLiteral("frmBackup"), [](QWidget* parent) {
    auto* dialog = new frmBackup(parent);
    QObject::connect(dialog, &frmBackup::restored, qApp, &ModMainCommands::ReturnToLogonAfterNewYear,
                     Qt::QueuedConnection);
    return dialog;
  });
  // 系统设置: standalone or connected to a management end.
  ModWindows::RegisterFactory(QStringLiteral("FrmConfig"), [](QWidget* parent) { return new FrmConfig(parent); });
  // 升级模式, and the drive upgrade that 系统升级 runs in the drive mode.
  ModWindows::RegisterFactory(QStringLiteral("frmUpdateMethod"), [](QWidget* parent) { return new frmUpdateMethod(parent); });
  ModMainCommands::SetDriveUpgrade(&ModUdriveAuth::UpgradeFromDrive);
  // 系统升级 online: the upgrade window, interactive from the menu or silent for a caller.
  ModWindows::RegisterFactory(QStringLiteral("frmDownload"), [](QWidget* parent) { return new frmDownload(parent); });
}

}  // namespace ModAdminWindows
