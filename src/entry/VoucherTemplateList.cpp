/*
 * Builds the filtered list query, runs the delete dialog, and turns a loaded template into the
 * form the voucher editor takes. Nothing is kept between calls; the functions work from their
 * arguments and the database. DeleteAsked goes through ModSummary both to look for account rows
 * and to delete.
 */
#include "entry/VoucherTemplateList.h"

#include "admin/Rights.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SqlText.h"
#include "entry/SummaryStore.h"

namespace ModVoucherTemplates {

std::optional<Recordset> ListTemplates(const QString& id, const QString& content) {
  // The condition holds for every row, so that each filter can be added with AND, whichever of the
  // two is given; with none the whole table is listed.
  QString sql = QStringLiteral("SELECT SMR_ID, SMR_Content FROM tbl_Summary WHERE 1 > 0");
  if (!id.isEmpty()) sql += QStringLiteral(" AND SMR_ID LIKE ") + ModCommon::LikeContains(id);
  if (!content.isEmpty()) sql += QStringLiteral(" AND SMR_Content LIKE ") + ModCommon::LikeContains(content);
  sql += QStringLiteral(" ORDER BY SMR_ID");
  return Database::GetRecordset(sql);
}

DeleteResult DeleteAsked(const QString& id) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return DeleteResult::Failed;
  const std::optional<bool> hasRows = ModSummary::SummaryHasAccounts(id);
  if (!hasRows) {
    ModCommon::ShowInternalError();
    return DeleteResult::Failed;
  }
  // The rows are looked up first because the wording depends on them; a failed lookup has already
  // returned, so the user is not asked.
  const QString question = *hasRows ? id + QStringLiteral(" 下有明细科目，确定全部删除吗 ？")
                                    : id + QStringLiteral(" 下没有明细科目，确定删除吗 ？");
  if (ModCommon::ShowMsg(question, Msg::OKCancel + Msg::Question) != Msg::OK) return DeleteResult::Kept;
  if (!ModSummary::DeleteSummary(id)) {
    ModCommon::ShowMsg(QStringLiteral("删除失败 ！"), Msg::OKOnly + Msg::Exclamation);
    return DeleteResult::Failed;
  }
  return DeleteResult::Deleted;
}

VoucherSheet::Template ToSheetTemplate(const clsSummary& summary) {
  VoucherSheet::Template pick;
  pick.content = summary.SummaryContent;
  pick.lines.reserve(summary.Accounts().size());
  for (const ClsBillDetail& row : summary.Accounts()) {
    pick.lines.push_back({row.AccountCode(), row.DebitAmount(), row.CreditAmount()});
  }
  return pick;
}

}  // namespace ModVoucherTemplates
