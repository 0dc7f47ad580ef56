/*
 * Decides whether an auxiliary item is still in use and deletes it only when it is not.
 * ReadItemUse asks up to four tables in turn, with three answers: used, unused, or nothing when a
 * query failed. DeleteUnless repeats such a test inside its own transaction just before the
 * delete, so the answer and the delete belong together.
 */
#include "masterdata/ItemGuards.h"

#include <optional>

#include "accounts/AccountGuards.h"
#include "data/Database.h"
#include "data/SharedTransaction.h"
#include "platform/StepPoints.h"

namespace ModMasterData {
namespace {

struct Columns {
  const char* line;      // TBL_BillDetail and TBL_Business
  const char* transfer;  // TBL_AutoBillDetail
};

// The same dimension has other column names in the transfer lines, and not always by swapping the
// prefix: departments are DTL_DepartmentID but ABD_DepartID.
Columns ColumnsOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::Customer: return {"DTL_CustomerID", "ABD_CustomerID"};
    case ItemKind::Department: return {"DTL_DepartmentID", "ABD_DepartID"};
    case ItemKind::Clerk: return {"DTL_ClerkID", "ABD_ClerkID"};
    case ItemKind::Project: return {"DTL_ProjectID", "ABD_ProjectID"};
  }
  return {"", ""};
}

// Whether some row of the table matches; nothing when the query fails. `condition` has one "?"
// for the id.
std::optional<bool> Names(const QString& table, const QString& condition, const DbParams& params) {
  // Table and condition are spliced into the statement, so they must come from the code; the id
  // travels as a bound parameter. EXISTS yields 0 or 1 and can stop at the first match.
  const std::optional<DbValue> hit = Database::GetValue(
      QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + condition + QLatin1Char(')'),
      params);
  if (!hit) return std::nullopt;
  return hit->ToInt64() != 0;
}

std::optional<bool> NamedBy(const QString& table, const QString& column, const QString& id) {
  // A missing table or column means no use, which must be settled before the query, as the query
  // would fail and count as unreadable.
  if (!Database::HasTable(table, column)) return false;
  return Names(table, column + QStringLiteral(" = ? COLLATE NOCASE"), {id});
}

}  // namespace

std::optional<bool> ReadItemUse(ItemKind kind, const QString& id) {
  const Columns columns = ColumnsOf(kind);
  const QString line = QString::fromLatin1(columns.line);
  const QString balances = QStringLiteral("TBL_FZHSRest");
  // Held as functions so that a later table is queried only when the earlier ones found nothing.
  const std::function<std::optional<bool>()> uses[] = {
      // Every year file has voucher lines.
      [&] { return Names(QStringLiteral("TBL_BillDetail"), line + QStringLiteral(" = ? COLLATE NOCASE"), {id}); },
      [&] { return NamedBy(QStringLiteral("TBL_Business"), line, id); },
      [&] { return NamedBy(QStringLiteral("TBL_AutoBillDetail"), QString::fromLatin1(columns.transfer), id); },
      [&]() -> std::optional<bool> {
        if (!Database::HasTable(balances, QStringLiteral("CSR_HSType")) ||
            !Database::HasTable(balances, QStringLiteral("CSR_HSId")))
          return false;
        // The cast relies on the numbers of ItemKind matching CSR_HSType, for example 3 for a
        // clerk; renumbering the enum would search another dimension's balances.
        return Names(balances,
                     QStringLiteral("CSR_HSType = ? AND CSR_HSId = ? COLLATE NOCASE AND ") + ModAccount::NonZeroItemRest(),
                     {static_cast<int>(kind), id});
      },
  };
  for (const auto& use : uses) {
    const std::optional<bool> used = use();
    // Both a failure and a use end the search; a failure must not be passed over, or a later
    // "unused" would hide it.
    if (!used || *used) return used;
  }
  return false;
}

bool IsItemUsed(ItemKind kind, const QString& id) { return ReadItemUse(kind, id).value_or(true); }

GuardedDelete DeleteUnless(const std::function<std::optional<bool>()>& used, const DbStatement& remove) {
  SharedTransaction transaction;
  // An empty result stands for failure, since GuardedDelete starts with Step::Failed.
  if (!transaction.IsOpen()) return {};
  const std::optional<bool> use = used();
  if (!use) return {};
  if (*use) return {GuardedDelete::Step::InUse, 0};
  Platform::StepDone("item delete checked");
  const int rows = Database::ExecuteOn(remove.sql, transaction.Connection(), remove.params);
  // Zero rows still commits and answers Done; Deleted() then tells that apart from a real delete.
  if (rows < 0 || !transaction.Commit()) return {};
  return {GuardedDelete::Step::Done, rows};
}

GuardedDelete DeleteUnlessUsed(ItemKind kind, const QString& id, const DbStatement& remove) {
  return DeleteUnless([kind, &id] { return ReadItemUse(kind, id); }, remove);
}

}  // namespace ModMasterData
