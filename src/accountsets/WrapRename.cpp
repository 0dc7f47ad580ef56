#include "accountsets/WrapRename.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapFiles.h"
#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModAccountWrap {

bool RenameSet(const QString& typed, const ClsWrap& wrap, QString* newName) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) {
    ModCommon::MsgBox(QStringLiteral("请输入账套名称。"), Msg::OKOnly, QStringLiteral("提示信息"));
    return false;
  }
  if (ModCreateWrap::RefusedForbiddenName(name)) return false;
  if (!RenameWrap(name, wrap)) return false;
  if (newName) *newName = name;
  // The set has its new name from here on; the management end and the log follow it. A queue
  // that refuses the news leaves the rename standing, but nobody may believe the management end
  // knows.
  const bool queued = ModUpdataList::AddUpdateSql(ModUpdataList::GetRenameStatSql(name, wrap.Named)) &&
                      ModUpdataList::AddUpdateSql(ModUpdataList::GetRenameClientSql(name, wrap.Named));
  if (!queued) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameSet"), Database::LastError()));
    ModCommon::ShowMsg(QStringLiteral("账套名称已修改，但未能通知管理端。"));
  }
  ModLog::WriteOperationLog(QStringLiteral("账套[") + wrap.Named + QStringLiteral("] ") + QStringLiteral("变更为") +
                                QStringLiteral("账套[") + name + QStringLiteral("] "),
                            QStringLiteral("成功"));
  ModUpdataList::CopyLogToUpload();
  return true;
}

}  // namespace ModAccountWrap
