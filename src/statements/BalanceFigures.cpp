#include "statements/BalanceFigures.h"

#include <QSet>
#include <algorithm>

#include "auxiliary/Dimensions.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/ReadSnapshot.h"
#include "opening/OpeningPeriod.h"
#include "periodend/ProvisionalRows.h"
#include "statements/BalanceSheet.h"

namespace Statements {
namespace {

// Customers and suppliers are the items of the first dimension.
constexpr int kParty = Auxiliary::kDimensions[0].number;
// The chart's category of the profit-and-loss accounts (ACC_Type).
constexpr int kProfitLossType = 5;

// Each party's balance netted to the debit side, by account and by the party's id case-folded:
// ids match as the item tables match them, so an id stored under two spellings is one party.
using PartyNets = QHash<QString, QHash<QString, double>>;

// By account: its parties' debit balances and credit balances, each party on its own side.
QHash<QString, PeriodRows::Pair> SplitBySide(const PartyNets& nets) {
  QHash<QString, PeriodRows::Pair> split;
  for (auto account = nets.cbegin(); account != nets.cend(); ++account) {
    PeriodRows::Pair& p = split[account.key()];
    for (const double net : account.value()) {
      const double n = Amount::Round(net, PeriodRows::AmountDigits);
      if (n > 0)
        p.Debit += n;
      else
        p.Credit -= n;
    }
  }
  return split;
}

// The stored party rows of `range` of the accounts kept by party, from the two columns named.
// The close stores a row for every party of every such account, most of them at nothing: those
// are left in the file.
std::optional<PartyNets> StoredParties(int range, const QString& debit, const QString& credit,
                                       const QSet<QString>& kept) {
  PartyNets nets;
  const bool read = Database::ForEachRowLogged(
      QStringLiteral("BalanceFigures"), QStringLiteral("party balances"),
      QStringLiteral("SELECT CSR_AccCode, CSR_HSId, %1, %2 FROM TBL_FZHSRest "
                     "WHERE CSR_Range = ? AND CSR_HSType = ? AND (%1 <> 0 OR %2 <> 0)")
          .arg(debit, credit),
      {range, kParty}, [&](const DbRow& row) {
        const QString account = row.Text(0);
        if (kept.contains(account)) nets[account][PeriodRows::FoldedId(row.Utf8(1))] += row.Double(2) - row.Double(3);
      });
  if (!read) return std::nullopt;
  return nets;
}

// The same from rows worked out for an open period.
PartyNets WorkedOutParties(const PeriodRows::PeriodSet& rows, const QSet<QString>& kept) {
  PartyNets nets;
  // The rows come account by account: each account is looked up once a run.
  const QString* account = nullptr;
  QHash<QString, double>* parties = nullptr;
  for (const PeriodRows::ItemRow& r : rows.Items) {
    if (r.HSType != kParty) continue;
    if (!account || r.AccCode != *account) {
      account = &r.AccCode;
      parties = kept.contains(r.AccCode) ? &nets[r.AccCode] : nullptr;
    }
    if (parties) (*parties)[r.Folded] += r.Amount.QM.Debit - r.Amount.QM.Credit;
  }
  return nets;
}

// The closing rows a provisional set holds of the accounts kept by party.
QHash<QString, PeriodRows::Pair> WorkedOutRows(const PeriodRows::PeriodSet& rows, const QSet<QString>& kept) {
  QHash<QString, PeriodRows::Pair> read;
  for (const PeriodRows::AccountRow& r : rows.Accounts) {
    if (kept.contains(r.Code)) read.insert(r.Code, r.Amount.QM);
  }
  return read;
}

// Drops the parties of every account whose row as read is not the row they were stored or worked
// out with: a provisional table that holds an older load's rows of the period, or none, is not
// today's parties' account, and such a leaf splits the row the table holds.
void KeepPartiesOfTheirRows(QHash<QString, PeriodRows::Pair>& parties, const QHash<QString, PeriodRows::Pair>& read,
                            const QHash<QString, PeriodRows::Pair>& theirs) {
  for (auto it = parties.begin(); it != parties.end();) {
    const PeriodRows::Pair a = read.value(it.key());
    const PeriodRows::Pair b = theirs.value(it.key());
    if (Amount::Equal(a.Debit - a.Credit, b.Debit - b.Credit))
      ++it;
    else
      it = parties.erase(it);
  }
}

// The debit and credit columns of a balance row: the opening position's QC, or a period's QM.
const QString kQC = QStringLiteral("RST_DebitAmountQC, RST_CreditAmountQC");
const QString kQM = QStringLiteral("RST_DebitAmountQM, RST_CreditAmountQM");

// The rows of `range` in `table` (TBL_Rest or TBL_RestTemp), the two columns named, by account.
bool ReadRows(const QString& table, int range, const QString& columns, QHash<QString, PeriodRows::Pair>& into) {
  return Database::ForEachRowLogged(
      QStringLiteral("BalanceFigures"), QStringLiteral("balances"),
      QStringLiteral("SELECT RST_AccId, ") + columns + QStringLiteral(" FROM ") + table +
          QStringLiteral(" WHERE RST_Range = ?"),
      {range}, [&](const DbRow& row) { into.insert(row.Text(0), {row.Double(1), row.Double(2)}); });
}

}  // namespace

std::optional<int> StartMonth() {
  const std::optional<int> opening = Opening::OpeningPeriod();
  if (!opening) return std::nullopt;
  return *opening + 1;
}

std::optional<BalanceFigures> BalanceFigures::ReadOpening(const QString& table, const QStringList& split) {
  const auto startMonth = StartMonth();
  if (!startMonth) return std::nullopt;
  BalanceFigures f;
  f.openingRange_ = *startMonth - 1;
  // A January start keeps the year's opening in the QM columns of period 0, a later start in the
  // QC columns of the opening position.
  f.openingColumns_ = *startMonth == 1 ? kQM : kQC;
  const bool chartRead = Database::ForEachRowLogged(
      QStringLiteral("BalanceFigures"), QStringLiteral("chart"),
      QStringLiteral("SELECT ACC_Code, ACC_JD, ACC_FZHS, ACC_Type FROM TBL_Account ORDER BY ACC_Code"), {},
      [&](const DbRow& row) {
        const QString code = row.Text(0);
        // In code order, an account the next code does not begin with has none below it.
        if (!f.profitLossLeaves_.isEmpty() && code.startsWith(f.profitLossLeaves_.last())) {
          f.profitLossLeaves_.removeLast();
        }
        if (row.Int64(3) == kProfitLossType) f.profitLossLeaves_.push_back(code);
        f.codes_.push_back(code);
        f.jd_.insert(code, static_cast<int>(row.Int64(1)));
        const bool asked =
            std::any_of(split.cbegin(), split.cend(), [&](const QString& top) { return code.startsWith(top); });
        if (asked && row.Text(2).mid(kParty - 1, 1) == QLatin1String("1")) f.partyKept_.insert(code);
      });
  if (!chartRead || !ReadRows(table, f.openingRange_, f.openingColumns_, f.opening_)) return std::nullopt;
  if (f.partyKept_.isEmpty()) return f;
  const QString column = *startMonth == 1 ? QStringLiteral("AmountQM") : QStringLiteral("AmountQC");
  const auto parties = StoredParties(f.openingRange_, QStringLiteral("CSR_Debit") + column,
                                     QStringLiteral("CSR_Credit") + column, f.partyKept_);
  if (!parties) return std::nullopt;
  f.openingParties_ = SplitBySide(*parties);
  return f;
}

std::optional<BalanceFigures> BalanceFigures::Read(int period, BalanceTable table, const QStringList& split) {
  const ReadSnapshot snapshot;
  const QString name = table == BalanceTable::RestTemp ? QStringLiteral("TBL_RestTemp") : QStringLiteral("TBL_Rest");
  auto f = ReadOpening(name, split);
  if (!f || !ReadRows(name, period, kQM, f->closing_)) return std::nullopt;
  if (f->partyKept_.isEmpty()) return f;
  if (table == BalanceTable::Rest) {
    const auto closingParties = StoredParties(period, QStringLiteral("CSR_DebitAmountQM"),
                                              QStringLiteral("CSR_CreditAmountQM"), f->partyKept_);
    if (!closingParties) return std::nullopt;
    f->closingParties_ = SplitBySide(*closingParties);
    return f;
  }
  // The provisional table as it stands: its opening rows may be a copy of the stored ones the
  // parties were kept with, its rows of the period those of the provisional set the parties are
  // worked out from, or neither.
  Rows storedOpening;
  if (!ReadRows(QStringLiteral("TBL_Rest"), f->openingRange_, f->openingColumns_, storedOpening)) return std::nullopt;
  KeepPartiesOfTheirRows(f->openingParties_, f->opening_, storedOpening);
  if (period < 1) return f;
  const auto worked = ModClose::ProvisionalRows(period, PeriodRows::ItemRows::Held, split);
  if (!worked) return std::nullopt;
  f->closingParties_ = SplitBySide(WorkedOutParties(*worked, f->partyKept_));
  KeepPartiesOfTheirRows(f->closingParties_, f->closing_, WorkedOutRows(*worked, f->partyKept_));
  return f;
}

std::optional<BalanceFigures> BalanceFigures::Provisional(const PeriodRows::PeriodSet& rows, const QStringList& split) {
  const ReadSnapshot snapshot;
  auto f = ReadOpening(QStringLiteral("TBL_Rest"), split);
  if (!f) return std::nullopt;
  f->closing_.reserve(static_cast<qsizetype>(rows.Accounts.size()));
  for (const PeriodRows::AccountRow& r : rows.Accounts) f->closing_.insert(r.Code, r.Amount.QM);
  if (!f->partyKept_.isEmpty()) f->closingParties_ = SplitBySide(WorkedOutParties(rows, f->partyKept_));
  return f;
}

double BalanceFigures::ProfitLossLeft() const {
  double left = 0;
  for (const QString& leaf : profitLossLeaves_) {
    const PeriodRows::Pair p = closing_.value(leaf);
    left += p.Credit - p.Debit;
  }
  return Amount::Round(left, PeriodRows::AmountDigits);
}

double BalanceFigures::Signed(const QString& code, const PeriodRows::Pair& p) const {
  return jd_.value(code, 0) == 1 ? p.Debit - p.Credit : p.Credit - p.Debit;
}

PeriodRows::Pair BalanceFigures::LeafBalances(const QString& leaf, const Rows& rows, const Rows& parties) const {
  const PeriodRows::Pair row = rows.value(leaf);
  PeriodRows::Pair balances = parties.value(leaf);
  // What the parties leave of the leaf's own balance goes on its side: nothing in books whose
  // parties tie to their account, the whole balance for a leaf not kept by party.
  const double rest =
      Amount::Round((row.Debit - row.Credit) - (balances.Debit - balances.Credit), PeriodRows::AmountDigits);
  if (rest > 0)
    balances.Debit += rest;
  else
    balances.Credit -= rest;
  return balances;
}

double BalanceFigures::LeafSide(const QString& code, int side, const Rows& rows, const Rows& parties) const {
  if (side != 1 && side != 2) return 0;
  // The chart is in code order, so the accounts below a code follow it, and an account is a leaf
  // when the one after it does not begin with its code.
  auto it = std::lower_bound(codes_.cbegin(), codes_.cend(), code);
  if (it != codes_.cend() && *it == code) ++it;
  double sum = 0;
  bool below = false;
  for (; it != codes_.cend() && it->startsWith(code); ++it) {
    below = true;
    const auto next = it + 1;
    if (next != codes_.cend() && next->startsWith(*it)) continue;
    sum += Side(LeafBalances(*it, rows, parties), side);
  }
  return below ? sum : Side(LeafBalances(code, rows, parties), side);
}

}  // namespace Statements
