#pragma once

#include <QDate>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "data/DbConnection.h"

class ClsBillMaster;

// The current-account item ledger (TBL_Business): one row per line of every voucher the editor
// stores, written in the voucher's own transaction from these statements. A year file may still
// hold rows of the year before under the same voucher ids, so every removal by voucher id is
// limited to the rows of the voucher's own year.
namespace ModItemLedger {

// One insert per line, in line order, each unverified.
std::vector<DbStatement> AddVoucherItems(const ClsBillMaster& bill);
// The voucher stored again: its rows of the year removed and one new row per line. A line that
// is unchanged (same account, amounts, items and business number) keeps the verified flag its
// row had, so that re-saving undoes no verification; a verified row that is gone opens its group
// again (every verified item of its business, this voucher's own lines among them). Reads the
// rows as they stand now, so run it inside the writer's transaction; nothing when they cannot be
// read.
std::optional<std::vector<DbStatement>> ReplaceVoucherItems(const ClsBillMaster& bill);
// Removes the voucher's rows of the date's year; the groups its verified rows were verified in
// open again first. Every road that removes item rows goes through here.
std::vector<DbStatement> RemoveVoucherItems(qint32 masterId, const QDate& voucherDate);
// What goes before the item of that id is removed, or changed into another item (another account,
// amount, item or business number): the group its verified flag was set in opens again, the item
// among them. Nothing changes where the item is not verified.
DbStatement ReopenGroupOf(qint64 detailId);

}  // namespace ModItemLedger
