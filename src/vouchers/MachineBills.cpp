/*
 * Replaces the vouchers carrying one tag in a month with newly built ones. It first reads the
 * month and stops if a tagged voucher may not be removed, then queues deletes, number shifts and
 * inserts, and finally runs the queue as one batch. Since nothing is written until then, the
 * numbers the shifts will leave behind are worked out in memory alongside, and the new vouchers
 * are numbered from that copy.
 */
#include "vouchers/MachineBills.h"

#include <algorithm>
#include <map>

#include "data/Database.h"
#include "data/Messages.h"
#include "vouchers/BillMonth.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ReversedBills.h"

namespace ModBill {
namespace {

struct Stored {
  qint32 id = 0;
  qint16 type = 0;
  qint32 no = 0;
  bool tagged = false;
};

}  // namespace

void ShowReplaceRefusal(const QString& refusal) { ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation); }

ReplaceOutcome ReplaceMachineBills(const QString& tag, const QDate& month, std::vector<ClsBillMaster>& bills,
                                   QString& refusal) {
  if (tag.isEmpty() || !month.isValid()) return ReplaceOutcome::Failed;
  const BillMonth range(month);
  // The descending order matters: `tagged` inherits it, and the shifts below count on the highest
  // number coming first.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_BillType, VCH_No, VCH_Checked = ? FROM TBL_BillMaster "
                     "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ? ORDER BY VCH_No DESC"),
      {tag, range.first, range.next});
  // Asked for once and counted up in memory below, because the queued inserts are not yet in the
  // table.
  const qint32 firstId = GetNewMasterId();
  if (!rows || firstId < 1) return ReplaceOutcome::Failed;

  // The numbers each type keeps in the month once the tagged vouchers are gone: every number
  // above a deleted one moves down by one, as the statements below will move them.
  std::map<qint16, std::vector<qint32>> numbers;
  std::vector<Stored> tagged;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    const Stored stored{rows->Value(row, 0).ToInt(), static_cast<qint16>(rows->Value(row, 1).ToInt()),
                        rows->Value(row, 2).ToInt(), rows->Value(row, 3).ToInt() == 1};
    if (stored.tagged) {
      tagged.push_back(stored);
    } else {
      numbers[stored.type].push_back(stored.no);
    }
  }

  // Every tagged voucher is checked before the first statement is queued; a failed check ends the
  // run just as a refusal does.
  for (const Stored& old : tagged) {
    const std::optional<QString> reversed = ReversedRefusal(old.id, old.type, old.no);
    if (!reversed) return ReplaceOutcome::Failed;
    if (!reversed->isEmpty()) {
      refusal = *reversed;
      return ReplaceOutcome::Refused;
    }
  }

  std::vector<DbStatement> statements;
  // From the highest number down, so that each shift finds the numbers above it still in place.
  for (const Stored& old : tagged) {
    statements.push_back(DeleteBillStatement(old.id));
    statements.push_back(ShiftBillNoStatement(old.no, old.type, month, false));
    // Mirrors the queued shift. With 1, 3, 5 kept and 2, 4 tagged, deleting 4 turns 5 into 4, then
    // deleting 2 turns 3 and 4 into 2 and 3; 1, 2, 3 remain and the next new number is 4.
    for (qint32& no : numbers[old.type]) {
      if (no > old.no) --no;
    }
  }

  std::map<qint16, qint32> nextNo;
  qint32 nextId = firstId;
  for (ClsBillMaster& bill : bills) {
    if (bill.BillDetail().empty()) continue;
    auto next = nextNo.find(bill.BillType);
    // The first bill of a type looks up the highest kept number; later ones go on from the stored
    // counter. A type with nothing kept starts at 1.
    if (next == nextNo.end()) {
      const std::vector<qint32>& kept = numbers[bill.BillType];
      next = nextNo.emplace(bill.BillType, kept.empty() ? 1 : *std::max_element(kept.begin(), kept.end()) + 1).first;
    }
    bill.MasterId = nextId++;
    bill.no = next->second++;
    // The lines hold the master id themselves, so they must get it before the insert statements
    // are built from the bill.
    for (const ClsBillMaster::Line& line : bill.BillDetail()) line->SetMasterId(DbValue(bill.MasterId));
    for (DbStatement& statement : InsertBillStatements(bill)) statements.push_back(std::move(statement));
  }
  return Database::ExecuteBatch(statements) ? ReplaceOutcome::Done : ReplaceOutcome::Failed;
}

}  // namespace ModBill
