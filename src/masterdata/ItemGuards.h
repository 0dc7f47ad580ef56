#pragma once

#include <QString>

namespace ModMasterData {

// The four auxiliary dimensions, numbered as TBL_FZHSRest.CSR_HSType numbers them.
enum class ItemKind { Customer = 1, Department = 2, Clerk = 3, Project = 4 };

// The delete guard of the item lists: true when a voucher line, a current-account item
// (TBL_Business), an auxiliary balance that holds an amount (TBL_FZHSRest; every month close
// writes empty ones for every item) or a transfer line (TBL_AutoBillDetail) names the item, ids
// compared without regard to case. Deleting such an item would make its balances vanish. Tables an older year file lacks are skipped; a count that cannot be read counts
// as a use, so a database error never lets an item go.
bool IsItemUsed(ItemKind kind, const QString& id);

}  // namespace ModMasterData
