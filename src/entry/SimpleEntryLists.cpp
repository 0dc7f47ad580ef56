/*
 * Reads what the user can pick from and takes the picked texts apart again. TemplateTree loads the
 * voucher types first and then hangs each template under its type; AccountEntries goes from a
 * chosen template to the leaf accounts of one side. EntryCode undoes the text that AccountEntries
 * puts together, so the two must keep to the same format. No query result is kept between calls.
 */
#include "entry/SimpleEntryLists.h"

#include <array>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "entry/SummaryAccountantStore.h"

namespace SimpleEntry {

std::vector<TypeNode> TemplateTree() {
  std::vector<TypeNode> tree;
  const std::optional<Recordset> types = Database::GetRecordset(
      QStringLiteral("SELECT BillTypeCode, BillType FROM TBL_BillType WHERE BillTypeWrap = 1 ORDER BY BillTypeCode"));
  // A year found damaged is told, never shown as a set without types or types without templates.
  const auto damaged = [] { return ModCommon::ToldDamage(QStringLiteral("SimpleEntry.TemplateTree")); };
  if (!types) {
    damaged();
    return tree;
  }
  for (int row = 0; row < types->RecordCount(); ++row) {
    tree.push_back({qint16(types->Value(row, 0).ToInt64()), types->Value(row, 1).ToString(), {}});
  }
  // Each template goes under the type its code names, not under the node at that position.
  const std::optional<Recordset> templates = Database::GetRecordset(
      QStringLiteral("SELECT SMR_Content, SMR_BillTypeCode FROM tbl_SummaryAccountant ORDER BY SMR_ID"));
  if (!templates) return damaged() ? std::vector<TypeNode>() : tree;
  for (int row = 0; row < templates->RecordCount(); ++row) {
    const DbValue code = templates->Value(row, 1);
    // A template stored without a type code belongs under no node, so it is passed over before the
    // code is converted to a number.
    if (!code.HasValue()) continue;
    for (TypeNode& type : tree) {
      if (code.ToInt64() == type.code) {
        type.templates << templates->Value(row, 0).ToString();
        break;
      }
    }
  }
  return tree;
}

bool IsTypeNodeText(const QString& text) {
  static const std::array<QString, 8> kTypeNames = {
      QStringLiteral("收"),   QStringLiteral("付"),   QStringLiteral("转"),   QStringLiteral("现收"),
      QStringLiteral("现付"), QStringLiteral("银收"), QStringLiteral("银付"), QStringLiteral("记账")};
  for (const QString& name : kTypeNames) {
    if (text == name) return true;
  }
  return false;
}

std::optional<std::vector<AccountEntry>> AccountEntries(const QString& templateContent, Side side) {
  const StoreLookup<ClsSummaryAccountant> summary = ModSummaryAccountant::GetSummaryAccountant(templateContent);
  if (summary.failed) return std::nullopt;
  std::vector<AccountEntry> entries;
  if (!summary.found) return entries;
  const QString& code =
      side == Side::Debit ? summary.found->SummaryDebitAccountCode() : summary.found->SummaryCreditAccountCode();
  const std::optional<std::vector<ClsAccount>> leaves = ModAccount::GetLeafAccounts(code.trimmed());
  // Kept apart from an empty list, so the caller can tell a failed read from an account without
  // leaves.
  if (!leaves) return std::nullopt;
  entries.reserve(leaves->size());
  for (const ClsAccount& leaf : *leaves) {
    entries.push_back({leaf.AccountCode(), leaf.AccountCode() + QStringLiteral(" - ") +
                                               ModAccount::GetAccountFullName(leaf.AccountCode())});
  }
  return entries;
}

QString EntryCode(const QString& entryText) {
  const qsizetype dash = entryText.indexOf(QLatin1Char('-'));
  // "1001 - X" is cut before the dash to "1001 " and trimmed to "1001". This holds only while the
  // codes contain no dash themselves; a text without one comes back whole, trimmed.
  return (dash < 0 ? entryText : entryText.left(dash)).trimmed();
}

QString StepAttachment(const QString& text, int delta) {
  const QString trimmed = text.trimmed();
  // Only the sign of delta counts: a positive one steps up by 1, anything else steps down by 1.
  if (trimmed.isEmpty()) return delta > 0 ? QStringLiteral("1") : QStringLiteral("0");
  bool ok = false;
  const short value = trimmed.toShort(&ok);
  if (!ok) return text;
  // A typed value outside 0 to 999 is not pulled back into the range, but it can step towards it:
  // 1500 goes down to 1499 and stays on a step up, -3 goes up to -2 and stays on a step down.
  if (delta > 0) return value < 999 ? QString::number(value + 1) : text;
  return value > 0 ? QString::number(value - 1) : text;
}

}  // namespace SimpleEntry
