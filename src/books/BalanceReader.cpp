#include "books/BalanceReader.h"

#include <QHash>
#include <QSet>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "data/ReadSnapshot.h"
#include "opening/OpeningPeriod.h"
#include "periodend/ProvisionalRows.h"
#include "platform/StepPoints.h"

namespace Books {
namespace {

using PeriodRows::Pair;

// The readers' failures go to the error log under this file's name.
std::optional<Recordset> Read(const QString& what, const QString& sql, const DbParams& params = {}) {
  return Database::ReadLogged(QStringLiteral("BalanceReader"), what, sql, params);
}

// One stored or provisional row of an account in one period.
struct Stored {
  Pair QC;
  Pair BQ;
  Pair QM;
};

}  // namespace

std::optional<BalanceSpan> ReadBalances(int first, int last) {
  // The flags, the stored rows and the lines all read one state of the file.
  const ReadSnapshot snapshot;
  if (first < 1 || last > 12 || first > last) return std::nullopt;
  const int startMonth = Opening::FirstBookMonth();
  const int openingRange = std::max(0, std::min(first, startMonth) - 1);

  const auto chart = Read(QStringLiteral("chart"), QStringLiteral("SELECT ACC_Code FROM TBL_Account ORDER BY ACC_Code"));
  if (!chart) return std::nullopt;
  const auto flags = Read(QStringLiteral("periods"), QStringLiteral("SELECT Range FROM TBL_Range WHERE Flag <> 0"));
  if (!flags) return std::nullopt;
  QSet<int> closed;
  for (int i = 0; i < flags->RecordCount(); ++i) closed.insert(flags->Value(i, 0).ToInt());
  // The opening position below the first month is stored like a closed period.
  closed.insert(0);

  const int periods = last - openingRange + 1;  // openingRange..last
  const int n = chart->RecordCount();
  QHash<QString, int> position;
  position.reserve(n);
  for (int i = 0; i < n; ++i) position.insert(chart->Value(i, 0).ToString(), i);
  // rows[account][period - openingRange]; nothing where no row is stored.
  std::vector<std::vector<std::optional<Stored>>> rows(static_cast<size_t>(n),
                                                       std::vector<std::optional<Stored>>(static_cast<size_t>(periods)));

  // Closed periods (and the opening position) as the month close stored them, in one read.
  const auto rest = Read(QStringLiteral("closed rows"),
                         QStringLiteral("SELECT RST_AccId, RST_Range, total(RST_DebitAmountQC), total(RST_CreditAmountQC), "
                                        "total(RST_DebitAmountBQ), total(RST_CreditAmountBQ), total(RST_DebitAmountQM), "
                                        "total(RST_CreditAmountQM) FROM TBL_Rest WHERE RST_Range BETWEEN ? AND ? "
                                        "GROUP BY RST_AccId, RST_Range"),
                         {openingRange, last});
  if (!rest) return std::nullopt;
  for (int r = 0; r < rest->RecordCount(); ++r) {
    const int range = rest->Value(r, 1).ToInt();
    const auto it = position.constFind(rest->Value(r, 0).ToString());
    if (it == position.constEnd() || !closed.contains(range)) continue;
    const auto v = [&](int c) { return rest->Value(r, c).ToDouble(); };
    rows[static_cast<size_t>(*it)][static_cast<size_t>(range - openingRange)] =
        Stored{{v(2), v(3)}, {v(4), v(5)}, {v(6), v(7)}};
  }

  BalanceSpan span;
  span.First = first;
  span.Last = last;
  // Open periods: the provisional rows, each open period opening with the one before it.
  std::optional<PeriodRows::PeriodSet> previous;
  for (int p = std::max(1, openingRange); p <= last; ++p) {
    if (closed.contains(p)) {
      previous.reset();
      continue;
    }
    if (previous) Platform::StepDone("ProvisionalPeriodWorkedOut");
    std::optional<PeriodRows::PeriodSet> set =
        previous ? PeriodRows::Compute(p, PeriodRows::ItemRows::None, PeriodRows::States::All, {&*previous}) : ModClose::ProvisionalRows(p);
    if (!set) {
      ModLog::WriteErrorLog(QStringLiteral("BalanceReader\tprovisional rows of period ") + QString::number(p));
      return std::nullopt;
    }
    if (p >= first) span.AllClosed = false;
    for (const PeriodRows::AccountRow& row : set->Accounts) {
      const auto it = position.constFind(row.Code);
      if (it == position.constEnd()) continue;
      rows[static_cast<size_t>(*it)][static_cast<size_t>(p - openingRange)] =
          Stored{row.Amount.QC, row.Amount.BQ, row.Amount.QM};
    }
    previous = std::move(set);
  }

  span.Accounts.reserve(static_cast<size_t>(n));
  const size_t count = static_cast<size_t>(last - first + 1);
  for (int i = 0; i < n; ++i) {
    AccountBalances a;
    a.Code = chart->Value(i, 0).ToString();
    a.Movement.resize(count);
    a.Closing.resize(count);
    // A period without a row moves nothing and carries the balance before it forward.
    Pair carried;
    for (int p = openingRange; p <= last; ++p) {
      const std::optional<Stored>& s = rows[static_cast<size_t>(i)][static_cast<size_t>(p - openingRange)];
      const Pair opening = s ? s->QC : carried;
      const Pair movement = s ? s->BQ : Pair{};
      const Pair closing = s ? s->QM : carried;
      if (p < first) {
        a.MovementBefore.Debit += movement.Debit;
        a.MovementBefore.Credit += movement.Credit;
      } else {
        const size_t k = static_cast<size_t>(p - first);
        if (p == first) a.Opening = opening;
        a.Movement[k] = movement;
        a.Closing[k] = closing;
      }
      carried = closing;
    }
    span.Accounts.push_back(std::move(a));
  }
  return span;
}

}  // namespace Books
