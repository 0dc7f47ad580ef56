#pragma once

#include <QString>
#include <optional>

#include "data/Recordset.h"
#include "entry/ClsSummary.h"
#include "vouchers/VoucherSheet.h"

// The voucher templates (凭证模板) as their list window and their picker handle them: the list
// under two filters, deleting one after asking, and a picked template as the voucher editor lays
// it into its grid.
namespace ModVoucherTemplates {

// SMR_ID and SMR_Content of the templates whose id contains `id` and whose content contains
// `content`, in id order. The texts are matched as typed (% _ ' and \ are plain characters); an
// empty text narrows nothing. Nothing when the query fails.
std::optional<Recordset> ListTemplates(const QString& id, const QString& content);

enum class DeleteResult {
  Deleted,  // the template and its account rows are gone
  Kept,     // the user did not confirm
  Failed,   // the failure (or a user of no role the refusal) has been shown; nothing changed
};

// Asks "<id> 下有明细科目，确定全部删除吗 ？" (or "... 下没有明细科目，确定删除吗 ？" for a template
// without account rows), then deletes the template with its rows, all or nothing.
DeleteResult DeleteAsked(const QString& id);

// The template as the voucher editor takes it: the content as every line's explanation, each
// account row with its default amounts, in the order the rows were stored.
VoucherSheet::Template ToSheetTemplate(const clsSummary& summary);

}  // namespace ModVoucherTemplates
