#include "periodend/ProvisionalRows.h"

#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ReadSnapshot.h"
#include "platform/StepPoints.h"

namespace ModClose {
namespace {

// The last closed period before `range` (its rows, or the opening rows, are stored), 0 when none.
std::optional<int> LastClosedBefore(int range) {
  const auto value = Database::GetValue(
      QStringLiteral("SELECT max(Range) FROM TBL_Range WHERE Flag <> 0 AND Range < ?"), {range});
  if (!value) return std::nullopt;
  return value->HasValue() ? value->ToInt() : 0;
}

}  // namespace

std::optional<PeriodRows::PeriodSet> ProvisionalRows(int range, PeriodRows::ItemRows items,
                                                     const QStringList& partiesBelow, PeriodRows::Measures measures) {
  // The periods chain on one state of the file: a voucher another copy moves from one open month
  // to the next meanwhile is counted once.
  const ReadSnapshot snapshot;
  if (range < 1 || range > 12) return std::nullopt;
  const auto closed = LastClosedBefore(range);
  if (!closed) return std::nullopt;
  // The first open period opens with the stored closings; each later one with the one before it.
  auto rows = PeriodRows::Compute(*closed + 1, items, PeriodRows::States::All, {}, partiesBelow, measures);
  for (int p = *closed + 2; rows && p <= range; ++p) {
    Platform::StepDone("ProvisionalPeriodWorkedOut");
    const PeriodRows::PeriodSet previous = std::move(*rows);
    rows = PeriodRows::Compute(p, items, PeriodRows::States::All, {&previous}, partiesBelow, measures);
  }
  return rows;
}

bool BuildRestTemp(int range) {
  const auto rows = ProvisionalRows(range);
  std::vector<DbStatement> batch;
  if (rows) {
    batch.emplace_back(QStringLiteral("DELETE FROM TBL_RestTemp WHERE RST_Range = ?"), DbParams{rows->Range});
    for (DbStatement& s : PeriodRows::InsertStatements(*rows, QStringLiteral("TBL_RestTemp")))
      batch.push_back(std::move(s));
  }
  if (!rows || !Database::ExecuteBatch(batch)) {
    ModLog::WriteErrorLog(QStringLiteral("BuildRestTemp\t") + Database::LastError());
    ModCommon::MsgBox(QStringLiteral("数据库错误。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
    return false;
  }
  return true;
}

}  // namespace ModClose
