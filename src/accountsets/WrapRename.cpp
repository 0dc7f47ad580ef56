/*
 * Passes a rename through a chain of gates: the user's right, a name that is not blank, the name
 * rules, then RenameWrap. The first refusal ends it; *newName, which may be null, is written only
 * after success.
 */
#include "accountsets/WrapRename.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapFiles.h"
#include "admin/Rights.h"
#include "data/Messages.h"

namespace ModAccountWrap {

bool RenameSet(const QString& typed, const ClsWrap& wrap, QString* newName) {
  if (!ModRights::Check(ModRights::Operation::RenameSet)) return false;
  const QString name = typed.trimmed();
  if (name.isEmpty()) {
    ModCommon::MsgBox(QStringLiteral("请输入账套名称。"), Msg::OKOnly, QStringLiteral("提示信息"));
    return false;
  }
  if (ModCreateWrap::RefusedSetName(name)) return false;
  if (!RenameWrap(name, wrap)) return false;
  if (newName) *newName = name;
  return true;
}

}  // namespace ModAccountWrap
