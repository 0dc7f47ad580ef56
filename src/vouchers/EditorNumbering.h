#pragma once

#include <QDate>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "data/DbConnection.h"

// Voucher numbers count 1, 2, 3 ... per type within a month. Saving a voucher under a number
// another voucher of its type and month carries moves that one and the later ones up by one; a
// stored voucher that moves to another number, type or month first closes the gap it leaves.
// The statements go into the save's own batch, so that the numbers change only with the save.
namespace EditorNumbering {

// Where a voucher sits in the numbering: its type, the month of its date and its number.
struct Place {
  qint16 type = -1;
  QDate date;
  qint32 no = 0;
};

// Whether two places name the same number of the same type in the same month.
bool SamePlace(const Place& a, const Place& b);

struct Plan {
  std::vector<DbStatement> statements;  // to run before the voucher's own insert or update
  qint32 no = 0;                        // the number the voucher is stored under
};

// A new voucher: room at its number when another voucher carries it. The number is kept as
// typed, also past the month's last number. Nothing when the numbers cannot be read, and for a
// number below 1, which has no place in the numbering.
std::optional<Plan> PlanInsert(const Place& to);
// The stored voucher `masterId`, from where it is stored to where it is saved: nothing moves when
// the place is the same; otherwise its old gap is closed and room is made at the new number, which
// goes no further than the end of the new month's numbers, so that no hole is left. The voucher
// itself is never shifted. A voucher stored below 1 leaves no gap. Nothing when the numbers cannot
// be read, and for a new number below 1.
std::optional<Plan> PlanMove(qint32 masterId, const Place& from, const Place& to);

}  // namespace EditorNumbering
