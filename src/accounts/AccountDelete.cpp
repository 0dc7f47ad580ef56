#include "accounts/AccountDelete.h"

#include "accounts/AccountGuards.h"
#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "admin/Rights.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "platform/StepPoints.h"

namespace ModAccount {
namespace {

void Warn(const QString& text) { ModCommon::MsgBox(text, Msg::Exclamation, QStringLiteral("提示信息")); }

// What the delete found and did. The account is judged (a leaf, not fixed, used by nothing) inside
// the delete's own transaction, begun as the writer, so that no other copy of the program can add a
// sub-account or save a voucher on it between the judgement and the delete. Nothing is shown; the
// transaction has ended on return.
struct Deletion {
  enum class Step { Deleted, Refused, Missing, Failed };
  Step step = Step::Failed;
  QString refusal;  // not shown yet
};

Deletion DeleteInTransaction(const QString& code) {
  const auto refused = [](const QString& text) { return Deletion{Deletion::Step::Refused, text}; };
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  // A judgement that cannot be read refuses nothing and lets nothing go: the delete fails.
  const std::optional<bool> leaf = IsLeafAccountChecked(code);
  if (!leaf) return {};
  if (!*leaf) return refused(code + QStringLiteral(" 下设了明细科目，不能删除 。"));
  const std::optional<bool> fixed = IsFixedAccount(code);
  if (!fixed) return {};
  if (*fixed) return refused(code + QStringLiteral("是固定科目，不能删除。"));
  const std::optional<QString> used = AccountUseRefusal(code);
  if (!used) return {};
  if (!used->isEmpty()) return refused(*used);
  Platform::StepDone("account delete checked");
  const int deleted =
      Database::ExecuteOn(QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code = ?"), transaction.Connection(), {code});
  if (deleted < 0) return {};
  if (deleted == 0) return {Deletion::Step::Missing, {}};
  if (!transaction.Commit()) return {};
  return {Deletion::Step::Deleted, {}};
}

}  // namespace

DeleteResult DeleteAccount(const QString& code, bool fromGrid) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return DeleteResult::Refused;
  const QString question = fromGrid ? QStringLiteral("确定删除 ") + code + QStringLiteral(" 这条记录吗 ？")
                                    : QStringLiteral("确定删除 ") + code + QStringLiteral(" 吗 ？");
  if (ModCommon::MsgBox(question, Msg::OKCancel | Msg::Question, QStringLiteral("提示信息")) != Msg::OK)
    return DeleteResult::Cancelled;
  const Deletion deletion = DeleteInTransaction(code);
  switch (deletion.step) {
    case Deletion::Step::Deleted:
      ModAccountCache::GetAccountData(true);
      return DeleteResult::Deleted;
    case Deletion::Step::Refused: Warn(deletion.refusal); break;
    case Deletion::Step::Failed:
      ModCommon::ShowStatementFailure();
      Warn(ModCommon::FailureText(QStringLiteral("删除失败 。"), QStringLiteral("ModAccount.DeleteAccount")));
      break;
    case Deletion::Step::Missing: Warn(QStringLiteral("删除失败 。")); break;
  }
  return DeleteResult::Refused;
}

}  // namespace ModAccount
