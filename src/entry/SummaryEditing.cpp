/*
 * Runs the commands of the template editor as chains of checks that stop at the first refusal,
 * before anything is written. The rows live in the SummaryRowSet the caller passes in; a save goes
 * through ModSummary, while immediate adds and deletes go through the set itself. The commands
 * that write to the year file ask for the MasterData right first. PlaceAccount changes only the
 * rows in memory, and Save asks for the right later.
 */
#include "entry/SummaryEditing.h"

#include "admin/Rights.h"
#include "data/Messages.h"
#include "entry/ClsSummary.h"
#include "entry/SummaryRowSet.h"
#include "entry/SummaryStore.h"

namespace SummaryEditing {
namespace {

void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

// The whole text is compared, so "%" is special but "50%" is not.
bool IsSpecialText(const QString& text) { return text == QLatin1String("%") || text == QLatin1String("'"); }

// Shows why the account cannot be placed; false when it can.
bool Refused(const SummaryRowSet& rows, const QString& code) {
  const SummaryRowSet::AccountCheck check = rows.CheckAccount(code);
  switch (check) {
    case SummaryRowSet::AccountCheck::Allowed: return false;
    case SummaryRowSet::AccountCheck::ChartUnreadable: ModCommon::ShowInternalError(); return true;
    case SummaryRowSet::AccountCheck::AlreadyThere:
    case SummaryRowSet::AccountCheck::NotLeaf: Warn(SummaryRowSet::RefusalText(check, code)); return true;
  }
  // Reached only by a value outside the enum, which counts as a refusal.
  return true;
}

}  // namespace

// The order decides which problem is reported: a missing id comes before a missing content, but a
// special content comes before a special id. Id "%" with content "'" therefore sends the cursor to
// the content.
std::optional<Problem> CheckData(const QString& id, const QString& content) {
  const QString trimmedId = id.trimmed();
  const QString trimmedContent = content.trimmed();
  if (trimmedId.isEmpty()) return Problem{QStringLiteral("请输入模板编号。"), Field::Id};
  if (trimmedContent.isEmpty()) return Problem{QStringLiteral("请输入模板内容。"), Field::Content};
  if (IsSpecialText(trimmedContent)) return Problem{QStringLiteral("不能输入特殊字符。"), Field::Content};
  if (IsSpecialText(trimmedId)) return Problem{QStringLiteral("不能输入特殊字符。"), Field::Id};
  return std::nullopt;
}

SaveResult Save(const SaveRequest& request, SummaryRowSet& rows) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return {};
  if (const std::optional<Problem> problem = CheckData(request.Id, request.Content)) {
    Warn(problem->Message);
    return {SaveOutcome::Refused, problem->Focus};
  }
  clsSummary summary;
  // Trimmed in the same way as in CheckData, so the texts stored are the ones that were checked.
  summary.SummaryID = request.Id.trimmed();
  summary.SummaryContent = request.Content.trimmed();
  // An id in use has to be stopped here, because SaveSummary would take it for an existing
  // template, replace its content and add these rows to it.
  if (request.IdMustBeFree) {
    const std::optional<bool> exists = ModSummary::SummaryExists(summary.SummaryID);
    if (!exists) {
      ModCommon::ShowInternalError();
      return {SaveOutcome::Failed, Field::None};
    }
    if (*exists) {
      Warn(QStringLiteral("该模板编号已存在，请重新输入。"));
      return {SaveOutcome::Refused, Field::Id};
    }
  }
  // The set holds a blank row even when no account was picked, so the accounts are tested and not
  // the row count.
  if (!rows.HasAccounts()) {
    Warn(QStringLiteral(" 请选择科目！"));
    return {SaveOutcome::Refused, Field::None};
  }
  if (!ModSummary::SaveSummary(summary, rows.RowsToSave())) {
    Warn(QStringLiteral("保存失败，请重试。"));
    return {SaveOutcome::Failed, Field::None};
  }
  // Reading back gives the new rows their database keys and the status Unchanged, so the next save
  // does not insert them again.
  if (!rows.Load(summary.SummaryID)) {
    // Stored, but not read back: the rows must not be written a second time.
    ModCommon::ShowInternalError();
    rows.Clear();
  }
  return {SaveOutcome::Saved, Field::None};
}

bool PlaceAccount(SummaryRowSet& rows, const QString& code, const QString& name) {
  if (Refused(rows, code)) return false;
  rows.PlaceAccount(code, name);
  return true;
}

bool StoreAccountAtOnce(SummaryRowSet& rows, const QString& templateId, const QString& code, const QString& name) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return false;
  // The test looks for account rows and not for the header, so a template left without rows must
  // also be saved with an account first.
  const std::optional<bool> hasRows = ModSummary::SummaryHasAccounts(templateId);
  if (!hasRows) {
    ModCommon::ShowInternalError();
    return false;
  }
  if (!*hasRows) {
    Warn(QStringLiteral("请先保存模板。"));
    return false;
  }
  if (Refused(rows, code)) return false;
  return rows.StoreAtOnce(templateId, code, name);
}

DeleteOutcome DeleteRow(SummaryRowSet& rows, int index, const QString& templateId) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return DeleteOutcome::Refused;
  // A blank row at index 0 means the set has no accounts, and the command ends silently. The blank
  // row below other rows gets the message that asks for a record, as does a placed account that is
  // not stored yet.
  if (!rows.IsValid(index) || (rows.IsBlank(index) && index == 0)) return DeleteOutcome::Nothing;
  if (rows.IsBlank(index) || !rows.IsStored(index)) {
    Warn(QStringLiteral("请选择一条记录。"));
    return DeleteOutcome::Refused;
  }
  const QString code = rows.At(index).AccountCode;
  if (ModCommon::ShowMsg(QStringLiteral("确定删除 ") + code + QStringLiteral(" 吗？"), Msg::OKCancel + Msg::Question) !=
      Msg::OK) {
    return DeleteOutcome::Cancelled;
  }
  if (!rows.DeleteStored(index, templateId)) {
    Warn(QStringLiteral("删除失败，请重试。"));
    return DeleteOutcome::Failed;
  }
  return DeleteOutcome::Deleted;
}

}  // namespace SummaryEditing
