#include "admin/ui/AdminWindows.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "admin/ui/FrmConfig.h"
#include "admin/ui/frmDBUpdate.h"
#include "admin/ui/frmDownload.h"
#include "admin/ui/frmUpdateMethod.h"
#include "admin/ui/frmUserList.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

namespace ModAdminWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmDBUpdate"), [](QWidget* parent) { return new frmDBUpdate(parent); });
  // The chooser shows the converter, without owner, before it opens an older year file, and opens
  // it only where the converter closes Accepted (upgraded, or the user let the open upgrade it).
  ModAccountWrap::SetSchemaUpgradeHandler([](const ClsWrap* opening) {
    auto* window = qobject_cast<frmDBUpdate*>(ModWindows::Create(QStringLiteral("frmDBUpdate"), nullptr));
    if (!window) return true;
    if (opening) window->SetOpening(*opening);
    const bool accepted = ModCommon::ShowModalAndUnload(window) == QDialog::Accepted;
    return !opening || accepted;
  });
  ModWindows::RegisterFactory(QStringLiteral("frmUserList"), [](QWidget* parent) { return new frmUserList(parent); });
  // 系统设置: standalone or connected to a management end.
  ModWindows::RegisterFactory(QStringLiteral("FrmConfig"), [](QWidget* parent) { return new FrmConfig(parent); });
  // 升级模式.
  ModWindows::RegisterFactory(QStringLiteral("frmUpdateMethod"), [](QWidget* parent) { return new frmUpdateMethod(parent); });
  // 系统升级 online: the upgrade window, interactive from the menu or silent for a caller.
  ModWindows::RegisterFactory(QStringLiteral("frmDownload"), [](QWidget* parent) { return new frmDownload(parent); });
}

}  // namespace ModAdminWindows
