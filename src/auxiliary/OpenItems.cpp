/*
 * Reads one account's current-account items with a single query and folds them into display rows:
 * items with a running balance, a sum row closing each group of one business number, and a grand
 * total at the end. LoadRows walks records that the SQL has already sorted by number, so a change
 * of number is enough to see where a group ends. ChooseAt needs no query: it works on the finished
 * rows and finds a group's result by searching downward for its sum row, so the rows must stay in
 * the order they were built. A failed query gives nullopt, while an empty result gives an empty
 * value.
 */
#include "auxiliary/OpenItems.h"

#include <cmath>

#include "auxiliary/BalanceSide.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemDate.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/VbFormat.h"

namespace OpenItems {

namespace {

// A balance kept as a side and an absolute value, the way the list shows it.
struct Balance {
  double amount = 0;  // rounded to the cent, never negative
  QString side;       // "" before the first item of a group
};

// Moves the running balance by one item: a credit balance grows with credits, any other with
// debits; the side flips when the balance crosses zero.
Balance Advance(const Balance& b, double debit, double credit) {
  // The empty side of a new group and 平 both count as the debit side, so a first credit of 50
  // gives x = -50 and comes out as 贷 50.
  const bool onCredit = b.side == QStringLiteral("贷");
  const double x = Amount::Round(onCredit ? b.amount + credit - debit : b.amount + debit - credit, 2);
  if (Amount::IsZero(x)) return {0, QStringLiteral("平")};
  const bool grew = x > 0;
  // A positive x stays on its side and a negative one moves to the other: 借 100 with a credit of
  // 150 gives x = -50, so 贷 50; a debit of 80 after that gives 50 - 80 = -30, so 借 30.
  return {std::abs(x), grew == onCredit ? QStringLiteral("贷") : QStringLiteral("借")};
}

// Keeps a null amount apart from zero, so that its cell stays blank where a stored zero shows
// "0.00"; the sums count both as zero.
std::optional<double> AmountOf(const DbValue& value) {
  if (!value.HasValue()) return std::nullopt;
  return Amount::Round(value.ToDouble(), 2);
}

// A 小计 or 总计 row from its debit and credit sums.
Row SumRow(RowKind kind, double debit, double credit) {
  Row row;
  row.kind = kind;
  row.explanation = kind == RowKind::Total ? QStringLiteral("总计") : QStringLiteral("小计");
  row.debit = AmountText(debit);
  row.credit = AmountText(credit);
  const double difference = Amount::Round(debit - credit, 2);
  row.side = Auxiliary::SideOf(difference);
  row.balance = AmountText(std::abs(difference));
  return row;
}

// LoadRows reads the result by index, so the column order is fixed: nine plain columns, 0 to 8,
// then one name per dimension from 9 on, in the order of kDimensions. The names come from
// subselects, so an item whose id has no master row is still listed, with a null name.
QString ListSql(const Filter& filter, const Auxiliary::Dimension* item) {
  QString sql = QStringLiteral(
      "SELECT B.DTL_Status, B.DTL_No, B.DTL_Date, B.DTL_Explanation, B.DTL_DebitAmount, "
      "B.DTL_CreditAmount, B.DTL_AccountCode, A.ACC_JD, A.ACC_Name");
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions)
    sql += QStringLiteral(", (SELECT %1 FROM %2 WHERE %3 = B.%4)")
               .arg(QLatin1String(d.nameColumn), QLatin1String(d.masterTable), QLatin1String(d.idColumn),
                    QLatin1String(d.lineColumn));
  sql += QStringLiteral(
      " FROM TBL_Business B JOIN TBL_Account A ON A.ACC_Code = B.DTL_AccountCode"
      " WHERE B.DTL_AccountCode = ?");
  if (item) sql += QStringLiteral(" AND B.%1 = ?").arg(QLatin1String(item->lineColumn));
  if (!filter.includeVerified) sql += QStringLiteral(" AND B.DTL_Status = 0");
  // The number leads the sort because LoadRows closes a group as soon as the number changes. The
  // detail id settles the order of items of one date, and with it their running balances.
  sql += QStringLiteral(" ORDER BY B.DTL_No, B.DTL_Date, B.DTL_DetailId");
  return sql;
}

}  // namespace

QString AccountHeader::Caption() const { return QStringLiteral("核算明细：") + name; }

QString AmountText(const std::optional<double>& amount) {
  if (!amount) return {};
  // Rounding comes before the zero test, so 0.004 shows as "0.00".
  const double value = Amount::Round(*amount, 2);
  if (Amount::IsZero(value)) return QStringLiteral("0.00");
  return ModFormat::FormatNumber(value, QStringLiteral("###,###,###,###,###.00"));
}

std::optional<AccountHeader> LoadAccount(const QString& accountCode) {
  // The currency is looked up on its own so that an account whose currency has no rate row
  // still shows its name and categories.
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT A.ACC_Name, A.ACC_FZHS, "
                     "(SELECT R.RAT_Type FROM TBL_Rate R WHERE R.Rat_Code = A.ACC_BZ ORDER BY R.RAT_Serial LIMIT 1) "
                     "FROM TBL_Account A WHERE A.ACC_Code = ?"),
      {accountCode});
  if (!rs) return std::nullopt;
  AccountHeader header;
  if (rs->RecordCount() == 0) return header;
  header.name = rs->Value(0, 0).ToString();
  const QString flags = rs->Value(0, 1).ToString();
  header.currency = rs->Value(0, 2).ToString();
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
    // Dimension numbers count from 1 and string positions from 0: the flags "1010" turn on
    // dimensions 1 and 3. A string that is too short leaves the dimensions past its end off.
    if (flags.size() >= d.number && flags.at(d.number - 1) == QLatin1Char('1')) {
      header.dimensions.push_back(d.number);
      header.categories << QString::fromUtf16(d.label);
    }
  }
  return header;
}

std::optional<std::vector<Row>> LoadRows(const QString& accountCode, const Filter& filter) {
  const Auxiliary::Dimension* item = Auxiliary::DimensionByNumber(filter.dimension);
  DbParams params{accountCode};
  // ListSql adds its second placeholder under the same test of `item`; the two must change
  // together.
  if (item) params.push_back(filter.itemId);
  const std::optional<Recordset> rs = Database::GetRecordset(ListSql(filter, item), params);
  if (!rs) return std::nullopt;

  std::vector<Row> rows;
  if (rs->RecordCount() == 0) return rows;
  // The largest list has every item in a group of its own: 3 items give 3 item rows, 3 sum rows
  // and the total, 7 in all.
  rows.reserve(static_cast<std::size_t>(rs->RecordCount()) * 2 + 1);
  double groupDebit = 0, groupCredit = 0, totalDebit = 0, totalCredit = 0;
  Balance running;
  QString groupKey;
  // Adds the group's sums to the totals before clearing them, and clears the running balance so
  // that the next group starts without a side.
  const auto closeGroup = [&] {
    groupDebit = Amount::Round(groupDebit, 2);
    groupCredit = Amount::Round(groupCredit, 2);
    rows.push_back(SumRow(RowKind::Subtotal, groupDebit, groupCredit));
    totalDebit += groupDebit;
    totalCredit += groupCredit;
    groupDebit = groupCredit = 0;
    running = {};
  };

  for (int r = 0; r < rs->RecordCount(); ++r) {
    Row row;
    row.number = rs->Value(r, 1).ToString();
    // Numbers that differ only in surrounding blanks are one group; letter case does count.
    const QString key = row.number.trimmed();
    if (r > 0 && key != groupKey) closeGroup();
    groupKey = key;

    const std::optional<double> debit = AmountOf(rs->Value(r, 4));
    const std::optional<double> credit = AmountOf(rs->Value(r, 5));
    row.verified = rs->Value(r, 0).ToBool();
    row.date = Auxiliary::ItemDateText(rs->Value(r, 2));
    row.explanation = rs->Value(r, 3).ToString();
    row.debit = AmountText(debit);
    row.credit = AmountText(credit);
    row.accountCode = rs->Value(r, 6).ToString();
    row.normalSide = rs->Value(r, 7).ToString();
    row.accountName = rs->Value(r, 8).ToString();
    row.customerName = rs->Value(r, 9).ToString();
    row.departmentName = rs->Value(r, 10).ToString();
    row.clerkName = rs->Value(r, 11).ToString();
    row.projectName = rs->Value(r, 12).ToString();

    running = Advance(running, debit.value_or(0), credit.value_or(0));
    row.side = running.side;
    row.balance = AmountText(running.amount);
    groupDebit += debit.value_or(0);
    groupCredit += credit.value_or(0);
    rows.push_back(std::move(row));
  }
  // No change of number follows the last record, so its group is closed here; this must come
  // before the total row, because closeGroup is what adds the group's sums to the totals.
  closeGroup();
  rows.push_back(SumRow(RowKind::Total, Amount::Round(totalDebit, 2), Amount::Round(totalCredit, 2)));
  return rows;
}

Choice ChooseAt(const std::vector<Row>& rows, int index) {
  Choice choice;
  if (index < 0 || index >= static_cast<int>(rows.size())) return choice;
  if (rows[static_cast<std::size_t>(index)].kind != RowKind::Item) {
    choice.outcome = Choice::Outcome::NotAChoice;
    return choice;
  }
  // The first sum row below the item closes its group, and the row just above that one is the
  // group's last item. In a list of item, item, sum, total, index 0 stops at k = 2 and takes the
  // number from row 1.
  for (std::size_t k = static_cast<std::size_t>(index) + 1; k < rows.size(); ++k) {
    if (rows[k].kind != RowKind::Subtotal) continue;
    choice.outcome = Choice::Outcome::Chosen;
    choice.number = rows[k - 1].number;
    choice.balance = rows[k].balance;
    choice.side = rows[k].side;
    break;
  }
  return choice;
}

}  // namespace OpenItems
