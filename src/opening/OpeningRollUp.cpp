#include "opening/OpeningRollUp.h"

#include <set>

#include "admin/Rights.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningPeriod.h"
#include "platform/StepPoints.h"

namespace Opening {
namespace {

struct Sums {
  Figures figures;
  void Add(const Figures& f) {
    figures.qc.debit += f.qc.debit;
    figures.qc.credit += f.qc.credit;
    figures.bq.debit += f.bq.debit;
    figures.bq.credit += f.bq.credit;
    figures.qm.debit += f.qm.debit;
    figures.qm.credit += f.qm.credit;
  }
  // Movements as summed, balances netted onto the side of their sign, all at eight decimals.
  Figures Rolled() const {
    Figures rolled;
    rolled.bq = {Amount::Round(figures.bq.debit, 8), Amount::Round(figures.bq.credit, 8)};
    rolled.qc = OneSide(Amount::Round(figures.qc.debit - figures.qc.credit, 8));
    rolled.qm = OneSide(Amount::Round(figures.qm.debit - figures.qm.credit, 8));
    return rolled;
  }
};

// Ends the shared connection's transaction unless it was committed.
class Transaction {
 public:
  Transaction() : db_(Database::Connection()) { open_ = db_.EnsureOpen() && db_.Begin(); }
  ~Transaction() {
    if (open_) db_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool IsOpen() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    if (!db_.Commit()) return false;
    open_ = false;
    return true;
  }

 private:
  DbConnection& db_;
  bool open_ = false;
};

}  // namespace

std::map<QString, OpeningRow> RollUp(const std::map<QString, OpeningRow>& stored, const std::vector<ChartAccount>& chart,
                                     const QString& baseCurrency) {
  // Every account above a row gets a row of its own, so that each level holds its sums even when
  // the sheet never wrote it.
  std::map<QString, OpeningRow> rows = stored;
  for (const ChartAccount& account : chart) {
    if (account.leaf || rows.count(account.code)) continue;
    const auto below = stored.lower_bound(account.code);
    if (below != stored.end() && below->first.startsWith(account.code)) {
      OpeningRow empty;
      empty.accId = account.code;
      rows.emplace(account.code, std::move(empty));
    }
  }
  std::vector<const OpeningRow*> ordered;
  ordered.reserve(rows.size());
  for (const auto& [code, row] : rows) ordered.push_back(&row);
  const size_t n = ordered.size();
  // The chart account of each row (nullptr for a row whose account is gone).
  std::vector<const ChartAccount*> accountOf(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    const int at = FindAccount(chart, ordered[i]->accId);
    if (at >= 0) accountOf[i] = &chart[size_t(at)];
  }
  // A leaf row: the row of a leaf of the chart. The rows alone cannot tell: a deleted
  // sub-account's row would make its former parent, a leaf again, a parent of nothing.
  std::vector<bool> leafRow(n, false);
  for (size_t i = 0; i < n; ++i) leafRow[i] = accountOf[i] && accountOf[i]->leaf;

  std::map<QString, OpeningRow> rolled;
  for (size_t i = 0; i < n; ++i) {
    if (!accountOf[i]) continue;
    const QString& code = ordered[i]->accId;
    Sums amount, currency, quantity;
    std::set<QString> foreign;
    for (size_t j = i; j < n && ordered[j]->accId.startsWith(code); ++j) {
      if (!leafRow[j]) continue;
      amount.Add(ordered[j]->amount);
      currency.Add(ordered[j]->currency);
      quantity.Add(ordered[j]->quantity);
      const QString currencyCode = accountOf[j]->currency.toUpper();
      if (!currencyCode.isEmpty() && currencyCode != baseCurrency.toUpper()) foreign.insert(currencyCode);
    }
    OpeningRow row;
    row.accId = code;
    row.amount = amount.Rolled();
    row.quantity = quantity.Rolled();
    // Figures of different currencies cannot be added: such a parent keeps none.
    if (foreign.size() <= 1) row.currency = currency.Rolled();
    rolled.emplace(code, std::move(row));
  }
  return rolled;
}

SummariseResult Summarise(const SummariseRequest& request) {
  const SummariseResult failed = SummariseResult::Failed;
  if (!ModRights::CurrentUserMay(ModRights::Operation::Openings)) return failed;
  const auto period = OpeningPeriod();
  if (!period) return failed;
  Transaction transaction;
  if (!transaction.IsOpen()) return request.deleteOrphans ? SummariseResult::OrphansFailed : failed;
  // Read where no other copy of the program can start the set before the write: the openings of
  // a started set are the ones its start judged.
  if (ReadStarted() != std::optional<bool>(false)) return failed;
  if (request.deleteOrphans &&
      Database::ExecuteOn(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_AccId NOT IN (SELECT ACC_Code FROM TBL_Account)"),
                          Database::Connection()) < 0) {
    return SummariseResult::OrphansFailed;
  }
  for (const RowWrite& write : request.sheetRows) {
    const DbStatement statement = UpsertStatement(write, *period);
    if (Database::ExecuteOn(statement.sql, Database::Connection(), statement.params) < 0) return failed;
  }
  Platform::StepDone("opening sheet written");

  const auto chart = ReadChart();
  const auto rows = chart ? ReadOpeningRows(*period) : std::nullopt;
  if (!rows) return failed;
  const auto base = ReadBaseCurrency();
  if (!base) return failed;
  const std::map<QString, OpeningRow> rolled = RollUp(*rows, *chart, *base);
  for (const auto& [code, row] : rolled) {
    const auto before = rows->find(code);
    if (before != rows->end() && before->second == row) continue;
    RowWrite write{code, row.amount, row.currency, row.quantity};
    const DbStatement statement = UpsertStatement(write, *period);
    if (Database::ExecuteOn(statement.sql, Database::Connection(), statement.params) < 0) return failed;
  }
  Platform::StepDone("opening rows rolled up");
  return transaction.Commit() ? SummariseResult::Done : failed;
}

}  // namespace Opening
