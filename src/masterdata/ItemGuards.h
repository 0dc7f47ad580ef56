#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/DbConnection.h"

namespace ModMasterData {

// The four auxiliary dimensions, numbered as TBL_FZHSRest.CSR_HSType numbers them.
enum class ItemKind { Customer = 1, Department = 2, Clerk = 3, Project = 4 };

// The delete guard of the item lists: true when a voucher line, a current-account item
// (TBL_Business), an auxiliary balance that holds an amount (TBL_FZHSRest; every month close
// writes empty ones for every item) or a transfer line (TBL_AutoBillDetail) names the item, ids
// compared without regard to case. Deleting such an item would make its balances vanish. Tables an
// older year file lacks are skipped. Nothing when a count cannot be read (the last database failure
// says why): a delete stops there, and says so rather than calling the item used.
std::optional<bool> ReadItemUse(ItemKind kind, const QString& id);
// The same with a count that cannot be read taken as a use, so a database error never lets an item go.
bool IsItemUsed(ItemKind kind, const QString& id);

// A delete refused while something uses what it deletes.
struct GuardedDelete {
  enum class Step { Done, InUse, Failed };
  Step step = Step::Failed;
  int rows = 0;  // the rows the delete removed (Done); 0 when none was there to remove
  bool Deleted() const { return step == Step::Done && rows > 0; }
};

// Runs `remove` unless `used` finds a use, both inside one transaction begun as the writer: the
// window asked before its question, and another copy of the program may have saved a voucher on
// the item since. A use that cannot be read (nothing) fails the delete. Nothing is shown; a failure
// is the last database failure (ModCommon::FailureText names a set another program holds).
GuardedDelete DeleteUnless(const std::function<std::optional<bool>()>& used, const DbStatement& remove);
// The same with ReadItemUse as the use.
GuardedDelete DeleteUnlessUsed(ItemKind kind, const QString& id, const DbStatement& remove);

}  // namespace ModMasterData
