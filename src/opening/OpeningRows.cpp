/*
 * Moves opening rows between TBL_Rest and debit/credit pairs in memory, and builds the upsert that
 * stores them. One column order, QC, BQ, QM with debit before credit, is shared by the column
 * names, the bound values and the reads by position, so a change to one has to be made in the
 * others. Small sign helpers turn a pair into the single balance a sheet shows and back.
 */
#include "opening/OpeningRows.h"

#include <QStringList>

#include "data/Database.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningPeriod.h"

namespace Opening {
namespace {

// The six columns of a family in pair order: QC debit, QC credit, BQ debit, BQ credit, QM debit,
// QM credit.
QStringList ColumnsOf(Family family) {
  switch (family) {
    case Family::Amount:
      return {QStringLiteral("RST_DebitAmountQC"), QStringLiteral("RST_CreditAmountQC"),
              QStringLiteral("RST_DebitAmountBQ"), QStringLiteral("RST_CreditAmountBQ"),
              QStringLiteral("RST_DebitAmountQM"), QStringLiteral("RST_CreditAmountQM")};
    case Family::Currency:
      return {QStringLiteral("RST_CurrencyDebitQC"), QStringLiteral("RST_CurrencyCreditQC"),
              QStringLiteral("RST_CurrencyDebitBQ"), QStringLiteral("RST_CurrencyCreditBQ"),
              QStringLiteral("RST_CurrencyDebitQM"), QStringLiteral("RST_CurrencyCreditQM")};
    case Family::Quantity:
      return {QStringLiteral("RST_QuantityDebitQC"), QStringLiteral("RST_QuantityCreditQC"),
              QStringLiteral("RST_QuantityDebitBQ"), QStringLiteral("RST_QuantityCreditBQ"),
              QStringLiteral("RST_QuantityDebitQM"), QStringLiteral("RST_QuantityCreditQM")};
  }
  return {};
}

constexpr Family kFamilies[] = {Family::Amount, Family::Currency, Family::Quantity};

// The values must follow the order of ColumnsOf, because the statement matches them to columns by
// position alone.
void AppendValues(const Figures& figures, DbParams& params) {
  for (double v : {figures.qc.debit, figures.qc.credit, figures.bq.debit, figures.bq.credit, figures.qm.debit,
                   figures.qm.credit}) {
    params.emplace_back(v);
  }
}

Figures FiguresAt(const Recordset& records, int row, int first) {
  const auto at = [&](int i) { return records.Value(row, first + i).ToDouble(); };
  return {{at(0), at(1)}, {at(2), at(3)}, {at(4), at(5)}};
}

}  // namespace

Figures& OpeningRow::Of(Family family) {
  switch (family) {
    case Family::Currency: return currency;
    case Family::Quantity: return quantity;
    case Family::Amount: break;
  }
  return amount;
}

// The cast lets both overloads share one switch; the other one only picks a member and changes
// nothing.
const Figures& OpeningRow::Of(Family family) const { return const_cast<OpeningRow*>(this)->Of(family); }

Figures OpeningItemRow(const Figures& stored, int openingPeriod) {
  if (!IsJanuaryStart(openingPeriod)) return stored;
  // A stored row with year opening 100, debit movement 30 and balance 130 is read as opening 130,
  // no movement, balance 130.
  return {stored.qm, {}, stored.qm};
}

// A negative figure stays on the account's own side: -50 on a debit account becomes debit -50,
// credit 0. OneSide would turn the same net into credit 50; NetOnSide gives -50 for either form,
// so both show alike.
Figures PlaceBySide(bool debitSide, double yearOpening, double debitMovement, double creditMovement,
                    double opening) {
  Figures figures;
  figures.qc = debitSide ? Pair{yearOpening, 0} : Pair{0, yearOpening};
  figures.bq = {debitMovement, creditMovement};
  figures.qm = debitSide ? Pair{opening, 0} : Pair{0, opening};
  return figures;
}

double NetOnSide(const Pair& pair, bool debitSide) {
  return debitSide ? pair.debit - pair.credit : pair.credit - pair.debit;
}

Pair OneSide(double net) {
  if (net > 0) return {net, 0};
  if (net < 0) return {0, -net};
  return {};
}

// Column names and values are gathered in the same pass, behind the two keys, so the placeholders
// line up with the parameters. A write that names only the amounts binds eight values: code,
// period and six figures.
DbStatement UpsertStatement(const RowWrite& row, int period) {
  QStringList columns;
  DbParams params{DbValue(row.accId), DbValue(period)};
  for (Family family : kFamilies) {
    const std::optional<Figures>& figures = family == Family::Amount     ? row.amount
                                            : family == Family::Currency ? row.currency
                                                                         : row.quantity;
    if (!figures) continue;
    columns << ColumnsOf(family);
    AppendValues(*figures, params);
  }
  QString sql = QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range");
  for (const QString& column : columns) sql += QStringLiteral(", ") + column;
  sql += QStringLiteral(") VALUES (?, ?");
  for (qsizetype i = 0; i < columns.size(); ++i) sql += QStringLiteral(", ?");
  sql += QStringLiteral(") ON CONFLICT (RST_AccId, RST_Range) DO ");
  // With no family named there is no column to set: a missing row is inserted with its keys alone
  // and an existing one is kept as it is.
  if (columns.isEmpty()) {
    sql += QStringLiteral("NOTHING");
  } else {
    QStringList sets;
    // The word excluded refers to the values of the insert that met the conflict, so the update
    // needs no second set of parameters.
    for (const QString& column : columns) sets << column + QStringLiteral(" = excluded.") + column;
    sql += QStringLiteral("UPDATE SET ") + sets.join(QStringLiteral(", "));
  }
  return {sql, params};
}

bool SaveRow(const RowWrite& row, int period) {
  return WriteBeforeStart([&row, period] { return Database::ExecuteBatch({UpsertStatement(row, period)}); });
}

std::optional<std::map<QString, OpeningRow>> ReadOpeningRows(int period) {
  QStringList columns{QStringLiteral("RST_AccId")};
  for (Family family : kFamilies) columns << ColumnsOf(family);
  const auto records = Database::GetRecordset(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" FROM TBL_Rest WHERE RST_Range = ?"),
                                              {DbValue(period)});
  if (!records) return std::nullopt;
  std::map<QString, OpeningRow> rows;
  for (int r = 0; r < records->RecordCount(); ++r) {
    OpeningRow row;
    row.accId = records->Value(r, 0).ToString();
    // Field 0 is the account code, so the three families of six columns begin at 1, 7 and 13.
    row.amount = FiguresAt(*records, r, 1);
    row.currency = FiguresAt(*records, r, 7);
    row.quantity = FiguresAt(*records, r, 13);
    rows.emplace(row.accId, std::move(row));
  }
  return rows;
}

std::optional<bool> AnyOpeningRow(int period) {
  const auto value =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range = ?"), {DbValue(period)});
  if (!value) return std::nullopt;
  return value->ToInt64() > 0;
}

}  // namespace Opening
