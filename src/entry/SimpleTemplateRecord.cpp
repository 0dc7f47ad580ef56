/*
 * Turns the template editor's boxes into a template object and writes it, and maps a stored type
 * code back to a list position. Save does not run the rules of SimpleTemplateChecks, so CheckSave
 * has to pass first.
 */
#include "entry/SimpleTemplateRecord.h"

#include "admin/Rights.h"
#include "entry/SummaryAccountantStore.h"
#include "vouchers/ModBillType.h"

namespace SimpleTemplateRecord {

int TypePosition(int code, int count) {
  if (code == 0) return -1;
  // With 3 types, code 2 gives position 1, while code 5 gives 4, which is outside the list and
  // falls back to 0.
  const int position = code - 1;
  return position >= 0 && position < count ? position : 0;
}

ClsSummaryAccountant FromEntries(const SimpleTemplateChecks::Entries& entries, const QString& typeName) {
  ClsSummaryAccountant summary;
  summary.SetSummaryContent(entries.content.trimmed());
  summary.SetSummaryDebitAccountCode(entries.debit.trimmed());
  summary.SetSummaryCreditAccountCode(entries.credit.trimmed());
  summary.SetSummaryBillTypeCode(ModBillType::GetBillTypeCode(typeName, 1));
  return summary;
}

bool Save(const SimpleTemplateChecks::Entries& entries, const QString& typeName, const QString& oldContent) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return false;
  ClsSummaryAccountant summary = FromEntries(entries, typeName);
  if (entries.mode == SimpleTemplateChecks::kNew) return ModSummaryAccountant::InsertSummaryAccountant(summary);
  // The old content finds the stored template, since the new one may differ from it.
  if (entries.mode == SimpleTemplateChecks::kEdit) {
    return ModSummaryAccountant::UpdateSummaryAccountant(summary, oldContent);
  }
  return false;
}

}  // namespace SimpleTemplateRecord
