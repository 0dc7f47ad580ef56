#include "masterdata/ItemRules.h"

#include "admin/Rights.h"
#include "data/BusyText.h"
#include "data/Messages.h"

namespace ModMasterData {

void Tell(const Refusal& refusal) { ModCommon::MsgBox(refusal.message, refusal.style, refusal.caption); }

bool RefusedToRole() { return !ModRights::Check(ModRights::Operation::MasterData); }

DeleteResult DeleteAsked(ItemKind kind, const QString& id, const DeleteTexts& texts,
                         const std::function<GuardedDelete()>& remove) {
  if (RefusedToRole()) return DeleteResult::NotAllowed;
  const QString caption = QStringLiteral("提示信息");
  const auto inUse = [&] {
    ModCommon::MsgBox(texts.inUse, Msg::Information, caption);
    return DeleteResult::InUse;
  };
  // `failedOnTheDatabase`: a statement failed (a damaged year is told in the failure's words),
  // rather than finding the item gone.
  const auto failed = [&](bool failedOnTheDatabase) {
    if (failedOnTheDatabase) ModCommon::ShowStatementFailure();
    ModCommon::MsgBox(ModCommon::FailureText(texts.failed, texts.where), texts.failedStyle, texts.failedCaption);
    return DeleteResult::Failed;
  };
  // A use that cannot be read is no use: the delete fails, and says why.
  const std::optional<bool> used = ReadItemUse(kind, id);
  if (!used) return failed(true);
  if (*used) return inUse();
  if (ModCommon::MsgBox(texts.question, Msg::OKCancel + Msg::Question, caption) != Msg::OK) {
    return DeleteResult::Declined;
  }
  const GuardedDelete deleted = remove();
  if (deleted.Deleted()) return DeleteResult::Deleted;
  if (deleted.step == GuardedDelete::Step::InUse) return inUse();
  return failed(deleted.step == GuardedDelete::Step::Failed);
}

}  // namespace ModMasterData
