#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

// Verification (核销) of current-account items: the items of one account and one auxiliary item,
// grouped into businesses (business number and the four item ids), and the verified flag
// DTL_Status set or cleared item by item or for every balanced business at once.
namespace ModItemLedger {

// What the verification window lists: one account's items of one party, department, clerk or
// project, the verified ones only when asked for.
struct VerificationQuery {
  QString accountCode;
  int dimension = 0;  // 1-4 as Auxiliary::kDimensions numbers them; 0 narrows nothing
  QString itemId;
  bool includeVerified = false;
};

enum class VerificationRowKind { Item, Subtotal, Total };

struct VerificationRow {
  VerificationRowKind kind = VerificationRowKind::Item;
  qint64 detailId = 0;  // DTL_DetailId; 0 on 小计 and 总计 rows
  bool verified = false;
  QString number;                // "发票号：" and DTL_No, "无" when it is null; empty on sum rows
  std::array<QString, 4> ids;    // the four item ids, null read as ""
  std::array<QString, 4> names;  // their names, "" when the id names no master row
  QString date;                  // 'yyyy-MM-dd'
  QString explanation;           // the item's text, "小计" or "总计"
  double debit = 0;              // rounded to the cent; a null amount is 0
  double credit = 0;
  QString side;    // "借", "贷" or "平": of the running, group or total balance
  double balance = 0;  // that balance's absolute value
};

// The listing in display order: items ordered by business number, date and id; a 小计 row
// wherever the business changes from one item to the next and after the last; one 总计 row.
// No rows at all when nothing matches; nothing when the query fails.
std::optional<std::vector<VerificationRow>> LoadVerificationRows(const VerificationQuery& query);

// An amount cell of the listing: blank for zero, else two decimals with digit grouping.
QString VerificationAmountText(double amount);

enum class ItemFlag { Missing, Open, Verified, Failed, Refused };

// The item's verified flag as the database holds it now.
ItemFlag ReadItemFlag(qint64 detailId);

// Sets or clears one item's verified flag, as the user was asked; nothing else of the item changes.
// The flag is read in the same transaction as it is written, so a flag another copy of the program
// changed since the window was filled is judged as it stands: what the item held (Open or
// Verified; it holds what was asked now), Missing when no item has the id, Failed when the read or
// the write failed (nothing written; nothing shown). Refused, with ModRights::kRefusal shown and
// nothing read, for a user of no role.
ItemFlag SetItemVerified(qint64 detailId, bool verified);

// Marks verified every open item of the query's account and item (the verified flag of the
// query is not looked at) that belongs to a business of at least two items whose debits and
// credits agree to the cent. The number of items marked; nothing when the items could not be
// read or written (nothing was written then). A user of no role is told ModRights::kRefusal and
// marks none.
std::optional<int> AutoVerify(const VerificationQuery& query);

// Whether the verified items among the rows balance to the cent (the check made on closing the
// window: "核销不平，是否更正！" when they do not).
bool VerifiedRowsBalance(const std::vector<VerificationRow>& rows);

}  // namespace ModItemLedger
