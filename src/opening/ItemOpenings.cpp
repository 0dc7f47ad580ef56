#include "opening/ItemOpenings.h"

#include <map>
#include <utility>

#include "admin/Rights.h"
#include "auxiliary/Dimensions.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/OpeningChart.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningRows.h"

namespace Opening {
namespace {

// A balance stored split by side: on the account's side in that side's column, against it as its
// absolute value in the other.
std::pair<double, double> Split(bool debitSide, double signedOnSide) {
  const double value = Amount::Round(signedOnSide, 2);
  const double debit = debitSide ? value : -value;
  return debit >= 0 ? std::pair{debit, 0.0} : std::pair{0.0, -debit};
}

double OnSide(bool debitSide, double debit, double credit) { return debitSide ? debit - credit : credit - debit; }

// The foreign openings stored for the account's items, signed on the account's side, by
// dimension and id as the item tables compare ids.
std::optional<std::map<std::pair<int, QString>, double>> ReadCurrencyOpenings(const QString& accCode, bool debitSide) {
  std::map<std::pair<int, QString>, double> openings;
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT CSC_HSType, CSC_HSId, CSC_CurrencyDebit, CSC_CurrencyCredit FROM TBL_FZHSCurrency "
                     "WHERE CSC_AccCode = ?"),
      {accCode});
  if (!rows) return std::nullopt;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    openings[{rows->Value(r, 0).ToInt(), rows->Value(r, 1).ToString().trimmed().toCaseFolded()}] +=
        OnSide(debitSide, rows->Value(r, 2).ToDouble(), rows->Value(r, 3).ToDouble());
  }
  return openings;
}

}  // namespace

std::optional<bool> KeepsForeignOpenings(const QString& accCode) {
  const auto currency = Database::GetValue(QStringLiteral("SELECT ifnull(ACC_BZ, '') FROM TBL_Account WHERE ACC_Code = ?"),
                                           {accCode});
  const auto base = currency ? ReadBaseCurrency() : std::nullopt;
  if (!base) return std::nullopt;
  return IsOtherCurrency(currency->ToString(), *base);
}

QString SubtotalLabel(int dimension) {
  const Auxiliary::Dimension* d = Auxiliary::DimensionByNumber(dimension);
  return d ? QString::fromUtf16(d->subtotalLabel) : QString();
}

std::optional<std::vector<ItemLine>> ReadItemLines(const QString& accCode, bool debitSide, int period) {
  const auto flags = Database::GetValue(QStringLiteral("SELECT ACC_FZHS FROM TBL_Account WHERE ACC_Code = ?"), {accCode});
  if (!flags) return std::nullopt;
  ChartAccount account;
  account.itemFlags = flags->ToString();
  const std::optional<bool> foreign = KeepsForeignOpenings(accCode);
  if (!foreign) return std::nullopt;
  std::map<std::pair<int, QString>, double> currencyOpenings;
  if (*foreign) {
    auto stored = ReadCurrencyOpenings(accCode, debitSide);
    if (!stored) return std::nullopt;
    currencyOpenings = std::move(*stored);
  }
  std::vector<ItemLine> lines;
  for (int dimension : account.Dimensions()) {
    const Auxiliary::Dimension& d = *Auxiliary::DimensionByNumber(dimension);
    // Every item with its saved opening row, if any, in one read; ids match as the master tables
    // match them, ignoring letter case.
    const auto items = Database::GetRecordset(
        QStringLiteral("SELECT m.%1, m.%2, r.CSR_DebitAmountQC, r.CSR_CreditAmountQC, r.CSR_DebitAmountBQ, "
                       "r.CSR_CreditAmountBQ, r.CSR_DebitAmountQM, r.CSR_CreditAmountQM FROM %3 m "
                       "LEFT JOIN TBL_FZHSRest r ON r.CSR_AccCode = ? AND r.CSR_HSType = ? AND r.CSR_Range = ? "
                       "AND r.CSR_HSId = m.%1 COLLATE NOCASE ORDER BY m.%1")
            .arg(QLatin1String(d.idColumn), QLatin1String(d.nameColumn), QLatin1String(d.masterTable)),
        {accCode, dimension, period});
    if (!items) return std::nullopt;
    lines.push_back({dimension, QStringLiteral("*"), SubtotalLabel(dimension), true, {}});
    for (int r = 0; r < items->RecordCount(); ++r) {
      const auto amount = [&items, r](int c) { return items->Value(r, c).ToDouble(); };
      const QString id = items->Value(r, 0).ToString();
      const auto currency = currencyOpenings.find({dimension, id.trimmed().toCaseFolded()});
      const Figures row =
          OpeningItemRow({{amount(2), amount(3)}, {amount(4), amount(5)}, {amount(6), amount(7)}}, period);
      lines.push_back({dimension, id, items->Value(r, 1).ToString(), false,
                       {OnSide(debitSide, row.qc.debit, row.qc.credit), row.bq.debit, row.bq.credit,
                        OnSide(debitSide, row.qm.debit, row.qm.credit),
                        currency == currencyOpenings.end() ? 0.0 : Amount::Round(currency->second, 2)}});
    }
  }
  SumSubtotals(lines);
  return lines;
}

void SumSubtotals(std::vector<ItemLine>& lines) {
  std::map<int, ItemFigures> sums;
  for (const ItemLine& line : lines) {
    if (line.subtotal) continue;
    ItemFigures& sum = sums[line.dimension];
    sum.yearOpening += line.figures.yearOpening;
    sum.debitMove += line.figures.debitMove;
    sum.creditMove += line.figures.creditMove;
    sum.opening += line.figures.opening;
    sum.currencyOpening += line.figures.currencyOpening;
  }
  for (ItemLine& line : lines) {
    if (!line.subtotal) continue;
    const ItemFigures sum = sums[line.dimension];
    line.figures = {Amount::Round(sum.yearOpening, 2), Amount::Round(sum.debitMove, 2),
                    Amount::Round(sum.creditMove, 2), Amount::Round(sum.opening, 2),
                    Amount::Round(sum.currencyOpening, 2)};
  }
}

ItemFigures FirstSubtotal(const std::vector<ItemLine>& lines) {
  for (const ItemLine& line : lines) {
    if (line.subtotal) return line.figures;
  }
  return {};
}

bool SubtotalsAgree(const std::vector<ItemLine>& lines, bool debitSide) {
  // The first subtotal is what the account's row will carry: the rule is then the end of
  // initialisation's, asked of the sheet before it is stored.
  const auto net = [debitSide](const ItemFigures& f) {
    const double sign = debitSide ? 1 : -1;
    return NetTotals{sign * f.yearOpening, f.debitMove - f.creditMove, sign * f.opening};
  };
  std::map<int, NetTotals> items;
  std::vector<int> dimensions;
  const ItemFigures first = FirstSubtotal(lines);
  for (const ItemLine& line : lines) {
    if (!line.subtotal) continue;
    // Every dimension holds the same foreign money as well.
    if (!Amount::Equal(line.figures.currencyOpening, first.currencyOpening)) return false;
    items[line.dimension] = net(line.figures);
    dimensions.push_back(line.dimension);
  }
  return !FirstDisagreeingDimension(net(first), items, dimensions);
}

bool SaveItemLines(const QString& accCode, bool debitSide, int period, const std::vector<ItemLine>& lines) {
  // Refused before anything is judged: even a save with nothing to write is no success then.
  if (!ModRights::CurrentUserMay(ModRights::Operation::Openings)) return false;
  // One row per key: the unique key of the table lets one statement insert or rewrite it.
  const QString upsert = QStringLiteral(
      "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
      "CSR_CreditAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, CSR_DebitAmountQM, CSR_CreditAmountQM) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) DO UPDATE SET "
      "CSR_DebitAmountQC = excluded.CSR_DebitAmountQC, CSR_CreditAmountQC = excluded.CSR_CreditAmountQC, "
      "CSR_DebitAmountBQ = excluded.CSR_DebitAmountBQ, CSR_CreditAmountBQ = excluded.CSR_CreditAmountBQ, "
      "CSR_DebitAmountQM = excluded.CSR_DebitAmountQM, CSR_CreditAmountQM = excluded.CSR_CreditAmountQM");
  // The foreign opening is the year's opening of the item: the exchange adjustment revalues the
  // item's base balance to it at the rate.
  const QString currencyUpsert = QStringLiteral(
      "INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, CSC_CurrencyDebit, CSC_CurrencyCredit) "
      "VALUES (?, ?, ?, ?, ?) ON CONFLICT (CSC_AccCode, CSC_HSType, CSC_HSId) DO UPDATE SET "
      "CSC_CurrencyDebit = excluded.CSC_CurrencyDebit, CSC_CurrencyCredit = excluded.CSC_CurrencyCredit");
  const std::optional<bool> foreign = KeepsForeignOpenings(accCode);
  if (!foreign) return false;
  std::vector<DbStatement> statements;
  for (const ItemLine& line : lines) {
    if (line.subtotal) continue;
    const auto [dqc, cqc] = Split(debitSide, line.figures.yearOpening);
    const auto [dqm, cqm] = Split(debitSide, line.figures.opening);
    statements.emplace_back(upsert, DbParams{accCode, line.dimension, line.id, period, dqc, cqc,
                                             Amount::Round(line.figures.debitMove, 2),
                                             Amount::Round(line.figures.creditMove, 2), dqm, cqm});
    if (*foreign) {
      const auto [debit, credit] = Split(debitSide, line.figures.currencyOpening);
      statements.emplace_back(currencyUpsert, DbParams{accCode, line.dimension, line.id, debit, credit});
    }
  }
  if (statements.empty()) return true;
  return WriteBeforeStart([&statements] { return Database::ExecuteBatch(statements); });
}

}  // namespace Opening
