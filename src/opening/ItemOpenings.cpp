#include "opening/ItemOpenings.h"

#include <array>
#include <map>
#include <utility>

#include "data/Amount.h"
#include "data/Database.h"
#include "opening/OpeningChart.h"

namespace Opening {
namespace {

struct Dimension {
  const char* table;
  const char* id;
  const char* name;
  const char16_t* label;
};

constexpr std::array<Dimension, 4> kDimensions{{
    {"tbl_Customer", "CTM_Id", "CTM_Name", u"往来单位小计"},
    {"TBL_Department", "Dpt_Id", "Dpt_Name", u"部门小计"},
    {"TBL_Clerk", "CLK_Id", "CLK_Name", u"人员小计"},
    {"TBL_Project", "PRJ_Id", "PRJ_Name", u"项目小计"},
}};

// A balance stored split by side: on the account's side in that side's column, against it as its
// absolute value in the other.
std::pair<double, double> Split(bool debitSide, double signedOnSide) {
  const double value = Amount::Round(signedOnSide, 2);
  const double debit = debitSide ? value : -value;
  return debit >= 0 ? std::pair{debit, 0.0} : std::pair{0.0, -debit};
}

double OnSide(bool debitSide, double debit, double credit) { return debitSide ? debit - credit : credit - debit; }

}  // namespace

QString SubtotalLabel(int dimension) {
  if (dimension < 1 || dimension > int(kDimensions.size())) return {};
  return QString::fromUtf16(kDimensions[size_t(dimension - 1)].label);
}

std::optional<std::vector<ItemLine>> ReadItemLines(const QString& accCode, bool debitSide, int period) {
  const auto flags = Database::GetValue(QStringLiteral("SELECT ACC_FZHS FROM TBL_Account WHERE ACC_Code = ?"), {accCode});
  if (!flags) return std::nullopt;
  ChartAccount account;
  account.itemFlags = flags->ToString();
  const auto stored = Database::GetRecordset(
      QStringLiteral("SELECT CSR_HSType, CSR_HSId, CSR_DebitAmountQC, CSR_CreditAmountQC, CSR_DebitAmountBQ, "
                     "CSR_CreditAmountBQ, CSR_DebitAmountQM, CSR_CreditAmountQM FROM TBL_FZHSRest "
                     "WHERE CSR_AccCode = ? AND CSR_Range = ?"),
      {accCode, period});
  if (!stored) return std::nullopt;
  std::map<std::pair<int, QString>, ItemFigures> saved;
  for (int r = 0; r < stored->RecordCount(); ++r) {
    const auto amount = [&stored, r](int c) { return stored->Value(r, c).ToDouble(); };
    // Ids are matched as the master tables match them, ignoring letter case.
    saved[{stored->Value(r, 0).ToInt(), stored->Value(r, 1).ToString().toCaseFolded()}] = {
        OnSide(debitSide, amount(2), amount(3)), amount(4), amount(5), OnSide(debitSide, amount(6), amount(7))};
  }
  std::vector<ItemLine> lines;
  for (int dimension : account.Dimensions()) {
    const Dimension& d = kDimensions[size_t(dimension - 1)];
    const auto items = Database::GetRecordset(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                                  .arg(QLatin1String(d.id), QLatin1String(d.name), QLatin1String(d.table)));
    if (!items) return std::nullopt;
    lines.push_back({dimension, QStringLiteral("*"), SubtotalLabel(dimension), true, {}});
    for (int r = 0; r < items->RecordCount(); ++r) {
      ItemLine line{dimension, items->Value(r, 0).ToString(), items->Value(r, 1).ToString(), false, {}};
      const auto found = saved.find({dimension, line.id.toCaseFolded()});
      if (found != saved.end()) line.figures = found->second;
      lines.push_back(std::move(line));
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
  }
  for (ItemLine& line : lines) {
    if (!line.subtotal) continue;
    const ItemFigures sum = sums[line.dimension];
    line.figures = {Amount::Round(sum.yearOpening, 2), Amount::Round(sum.debitMove, 2),
                    Amount::Round(sum.creditMove, 2), Amount::Round(sum.opening, 2)};
  }
}

ItemFigures FirstSubtotal(const std::vector<ItemLine>& lines) {
  for (const ItemLine& line : lines) {
    if (line.subtotal) return line.figures;
  }
  return {};
}

bool SubtotalsAgree(const std::vector<ItemLine>& lines) {
  const ItemFigures reference = FirstSubtotal(lines);
  for (const ItemLine& line : lines) {
    if (!line.subtotal) continue;
    if (!Amount::Equal(line.figures.debitMove, reference.debitMove) ||
        !Amount::Equal(line.figures.creditMove, reference.creditMove) ||
        !Amount::Equal(line.figures.opening, reference.opening)) {
      return false;
    }
  }
  return true;
}

bool SaveItemLines(const QString& accCode, bool debitSide, int period, const std::vector<ItemLine>& lines) {
  // One row per key: the unique key of the table lets one statement insert or rewrite it.
  const QString upsert = QStringLiteral(
      "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
      "CSR_CreditAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, CSR_DebitAmountQM, CSR_CreditAmountQM) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) DO UPDATE SET "
      "CSR_DebitAmountQC = excluded.CSR_DebitAmountQC, CSR_CreditAmountQC = excluded.CSR_CreditAmountQC, "
      "CSR_DebitAmountBQ = excluded.CSR_DebitAmountBQ, CSR_CreditAmountBQ = excluded.CSR_CreditAmountBQ, "
      "CSR_DebitAmountQM = excluded.CSR_DebitAmountQM, CSR_CreditAmountQM = excluded.CSR_CreditAmountQM");
  std::vector<DbStatement> statements;
  for (const ItemLine& line : lines) {
    if (line.subtotal) continue;
    const auto [dqc, cqc] = Split(debitSide, line.figures.yearOpening);
    const auto [dqm, cqm] = Split(debitSide, line.figures.opening);
    statements.emplace_back(upsert, DbParams{accCode, line.dimension, line.id, period, dqc, cqc,
                                             Amount::Round(line.figures.debitMove, 2),
                                             Amount::Round(line.figures.creditMove, 2), dqm, cqm});
  }
  if (statements.empty()) return true;
  return Database::ExecuteBatch(statements);
}

}  // namespace Opening
