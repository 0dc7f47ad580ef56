#include "accounts/AccountDelete.h"

#include "accounts/AccountGuards.h"
#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "data/Database.h"
#include "data/Messages.h"

namespace ModAccount {
namespace {

void Warn(const QString& text) { ModCommon::MsgBox(text, Msg::Exclamation, QStringLiteral("提示信息")); }

}  // namespace

DeleteResult DeleteAccount(const QString& code, bool fromGrid) {
  const QString question = fromGrid ? QStringLiteral("确定删除 ") + code + QStringLiteral(" 这条记录吗 ？")
                                    : QStringLiteral("确定删除 ") + code + QStringLiteral(" 吗 ？");
  if (ModCommon::MsgBox(question, Msg::OKCancel | Msg::Question, QStringLiteral("提示信息")) != Msg::OK)
    return DeleteResult::Cancelled;
  if (!IsLeafAccount(code)) {
    Warn(code + QStringLiteral(" 下设了明细科目，不能删除 。"));
    return DeleteResult::Refused;
  }
  if (IsFixedAccount(code)) {
    Warn(code + QStringLiteral("是固定科目，不能删除。"));
    return DeleteResult::Refused;
  }
  if (IsAccountInUse(code)) return DeleteResult::Refused;
  const int deleted = Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (deleted <= 0) {
    Warn(QStringLiteral("删除失败 。"));
    return DeleteResult::Refused;
  }
  ModAccountCache::GetAccountData(true);
  return DeleteResult::Deleted;
}

}  // namespace ModAccount
