#pragma once

#include <QString>
#include <optional>
#include <vector>

class ClsAccount;
struct DbStatement;

// Adding an account below a leaf that already carries postings: the leaf is about to become a
// parent, so its voucher lines, current-account items and auxiliary balances move to the new
// child, the child gets copies of the leaf's balance rows up to the last period, and fixed-asset
// cards that name the leaf follow. The child is kept as the leaf was (items, current-account flag,
// currency and quantities), since the postings it takes over were made so. The moves, the insert
// of the child and its settings are one transaction.
namespace ModAccount {

enum class AddResult { Saved, Declined, Failed };

// Whether adding `code` makes a leaf with postings, or one a fixed-asset card names, a parent; its
// parent code in `parent`.
// Nothing when the chart or the postings could not be read.
std::optional<bool> ParentIsUsedLeaf(const QString& code, QString* parent = nullptr);
// The last period whose balance rows the child takes: the lowest open period (13 when all are
// closed) once the set has started, else the start month. Nothing when the set's start status,
// period or start date cannot be read (the failure has been shown).
std::optional<int> LastPeriodForMove();
// The statements that hand the parent's item rows (the auxiliary balances and the items' foreign
// openings) to the child.
std::vector<DbStatement> ItemRowMoves(const QString& code, const QString& parent);
// The statements that hand the parent's postings to the child (without the child's insert).
std::vector<DbStatement> MoveStatements(const QString& code, const QString& parent, int lastPeriod);

// Inserts the new account; when its parent is a used leaf it asks first ("如果您在…") and on Yes
// moves the postings and gives the child the parent's settings in the same transaction, telling
// the user when they differ from those entered. Failed after showing the database message: then
// nothing has changed.
AddResult InsertAccountWithMoves(const ClsAccount& account);

}  // namespace ModAccount
