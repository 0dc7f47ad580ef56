/*
 * Groups one account's items into businesses, works out their balances, and reads or writes the
 * verified flag in TBL_Business. The listing and the automatic marking share Conditions and
 * BusinessKey, so both select and group items by the same tests. The listing depends on sorted
 * rows and closes a group when the key changes; the marking gathers rows in a hash and needs no
 * order. Both writers check the right first, then open a transaction, read, write, and commit
 * last.
 */
#include "auxiliary/Verification.h"

#include <QHash>
#include <cmath>

#include "admin/Rights.h"
#include "auxiliary/BalanceSide.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemDate.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/SharedTransaction.h"
#include "data/VbFormat.h"
#include "platform/StepPoints.h"

namespace ModItemLedger {

namespace {

// The business number as the listing shows it; a null number and an empty one are different
// businesses.
QString NumberText(const DbValue& number) {
  if (number.IsNull() || number.IsEmpty()) return QStringLiteral("无");
  return QStringLiteral("发票号：") + number.ToString();
}

// Each amount is rounded before it is summed, so totals add up the cents the rows show: two stored
// amounts of 0.004 count as 0.00, not 0.01.
double VerificationAmountOf(const DbValue& value) {
  return value.HasValue() ? Amount::Round(value.ToDouble(), 2) : 0.0;
}

// What makes items one business: the shown number and the four ids, compared exactly.
QString BusinessKey(const QString& numberText, const std::array<QString, 4>& ids) {
  // The separator keeps neighbouring ids apart: without it the ids "1", "23" and "12", "3" would
  // give the same key and merge two businesses.
  QString key = numberText;
  for (const QString& id : ids) key += QChar(0x1F) + id;
  return key;
}

// The sign of the difference goes into the side and its size into the balance: debit 100.00 and
// credit 130.50 differ by -30.50, so the balance is 30.50.
VerificationRow VerificationSumRow(VerificationRowKind kind, double debit, double credit) {
  VerificationRow row;
  row.kind = kind;
  row.explanation = kind == VerificationRowKind::Total ? QStringLiteral("总计") : QStringLiteral("小计");
  row.debit = Amount::Round(debit, 2);
  row.credit = Amount::Round(credit, 2);
  const double difference = Amount::Round(row.debit - row.credit, 2);
  row.side = Auxiliary::SideOf(difference);
  row.balance = std::abs(difference);
  return row;
}

// The query's account and item as a WHERE clause on TBL_Business, with its bound values.
QString Conditions(const VerificationQuery& query, DbParams& params) {
  // The parameters are pushed in the order of the question marks. Column names carry no table
  // prefix because one caller gives TBL_Business the alias B and the other gives it none.
  QString where = QStringLiteral(" WHERE DTL_AccountCode = ?");
  params.push_back(query.accountCode);
  if (const Auxiliary::Dimension* d = Auxiliary::DimensionByNumber(query.dimension)) {
    where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(d->lineColumn));
    params.push_back(query.itemId);
  }
  return where;
}

QString IdColumns() {
  QStringList columns;
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) columns << QLatin1String(d.lineColumn);
  return columns.join(QStringLiteral(", "));
}

}  // namespace

QString VerificationAmountText(double amount) {
  // Rounding comes before the zero test, so 0.004 gives a blank cell and not "0.00".
  const double value = Amount::Round(amount, 2);
  if (Amount::IsZero(value)) return {};
  return ModFormat::FormatNumber(value, QStringLiteral("#,##0.00"));
}

std::optional<std::vector<VerificationRow>> LoadVerificationRows(const VerificationQuery& query) {
  QString sql = QStringLiteral("SELECT B.DTL_DetailId, B.DTL_Status, B.DTL_No");
  // Each dimension adds two columns, the id and then the name, which the loop below reads by
  // position. The name comes from a subquery, not a join, so an item whose id has no master row
  // still appears.
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
    sql += QStringLiteral(", B.%1, (SELECT M.%2 FROM %3 M WHERE M.%4 = B.%1) AS %5Name")
               .arg(QLatin1String(d.lineColumn), QLatin1String(d.nameColumn), QLatin1String(d.masterTable),
                    QLatin1String(d.idColumn), QLatin1String(d.code));
  }
  sql += QStringLiteral(", B.DTL_Date, B.DTL_Explanation, B.DTL_DebitAmount, B.DTL_CreditAmount FROM TBL_Business B");
  DbParams params;
  sql += Conditions(query, params);
  if (!query.includeVerified) sql += QStringLiteral(" AND B.DTL_Status = 0");
  // A business's items stand together even when items of one number carry other ids: the number,
  // then the ids, then the order they came in.
  sql += QStringLiteral(" ORDER BY B.DTL_No, B.DTL_CustomerID, B.DTL_DepartmentID, B.DTL_ClerkID, B.DTL_ProjectID, "
                        "B.DTL_Date, B.DTL_DetailId");
  const std::optional<Recordset> rs = Database::GetRecordset(sql, params);
  if (!rs) return std::nullopt;

  std::vector<VerificationRow> rows;
  if (rs->RecordCount() == 0) return rows;
  // Room for the worst case, where each item is a business of its own: 3 items need 3 item rows, 3
  // subtotals and 1 total, which is 7.
  rows.reserve(static_cast<std::size_t>(rs->RecordCount()) * 2 + 1);
  // Three leading columns and four id and name pairs put the date at 3 + 4 * 2 = 11; a column
  // added before it in the SELECT must move this too.
  constexpr int kDate = 11;
  double groupDebit = 0, groupCredit = 0, totalDebit = 0, totalCredit = 0;
  QString previousKey;
  for (int r = 0; r < rs->RecordCount(); ++r) {
    VerificationRow row;
    row.detailId = rs->Value(r, 0).ToInt64();
    row.verified = rs->Value(r, 1).ToInt64() != 0;
    row.number = NumberText(rs->Value(r, 2));
    for (std::size_t k = 0; k < 4; ++k) {
      row.ids[k] = rs->Value(r, 3 + 2 * static_cast<int>(k)).ToString();
      row.names[k] = rs->Value(r, 4 + 2 * static_cast<int>(k)).ToString();
    }
    const QString key = BusinessKey(row.number, row.ids);
    // The first row has no group before it to close. The subtotal is pushed before the sums are
    // cleared and before this row's amounts are added, so it covers just the business that ended.
    if (r > 0 && key != previousKey) {
      rows.push_back(VerificationSumRow(VerificationRowKind::Subtotal, groupDebit, groupCredit));
      groupDebit = groupCredit = 0;
    }
    previousKey = key;
    row.date = Auxiliary::ItemDateText(rs->Value(r, kDate));
    row.explanation = rs->Value(r, kDate + 1).ToString();
    row.debit = VerificationAmountOf(rs->Value(r, kDate + 2));
    row.credit = VerificationAmountOf(rs->Value(r, kDate + 3));
    groupDebit += row.debit;
    groupCredit += row.credit;
    totalDebit += row.debit;
    totalCredit += row.credit;
    // The balance runs within one business and includes this row: a debit of 100 and then a credit
    // of 60 show 100 and then 40.
    const double running = Amount::Round(groupDebit - groupCredit, 2);
    row.side = Auxiliary::SideOf(running);
    row.balance = std::abs(running);
    rows.push_back(std::move(row));
  }
  // The last business has no later row to close it, so its subtotal is added here. The early
  // return on an empty result keeps these sum rows out of an empty listing.
  rows.push_back(VerificationSumRow(VerificationRowKind::Subtotal, groupDebit, groupCredit));
  rows.push_back(VerificationSumRow(VerificationRowKind::Total, totalDebit, totalCredit));
  return rows;
}

ItemFlag ReadItemFlag(qint64 detailId) {
  const std::optional<DbValue> flag =
      Database::GetValue(QStringLiteral("SELECT DTL_Status FROM TBL_Business WHERE DTL_DetailId = ?"), {detailId});
  // No optional value means the query failed, while an empty value means no row has this id; the
  // two must stay apart for the caller.
  if (!flag) return ItemFlag::Failed;
  if (flag->IsEmpty()) return ItemFlag::Missing;
  return flag->ToInt64() != 0 ? ItemFlag::Verified : ItemFlag::Open;
}

ItemFlag SetItemVerified(qint64 detailId, bool verified) {
  if (!ModRights::Check(ModRights::Operation::Verify)) return ItemFlag::Refused;
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return ItemFlag::Failed;
  const ItemFlag found = ReadItemFlag(detailId);
  if (found == ItemFlag::Missing || found == ItemFlag::Failed) return found;
  // The flag already holds what was asked, so nothing is written or committed.
  if ((found == ItemFlag::Verified) == verified) return found;
  Platform::StepDone("item verification checked");
  // The commit is tried only when the update did not report a negative result, and success needs
  // both.
  const bool written = Database::ExecuteOn(QStringLiteral("UPDATE TBL_Business SET DTL_Status = ? WHERE DTL_DetailId = ?"),
                                           transaction.Connection(), {verified ? 1 : 0, detailId}) >= 0 &&
                       transaction.Commit();
  return written ? found : ItemFlag::Failed;
}

std::optional<int> AutoVerify(const VerificationQuery& query) {
  if (!ModRights::Check(ModRights::Operation::Verify)) return 0;
  // The items are read and marked in one transaction begun as the writer: another copy of the
  // program may delete a voucher with its items, or add an item to a business, between a read and
  // a later write, and a business no longer balanced would be marked.
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return std::nullopt;
  DbParams params;
  // The status is read but not filtered on, because items verified earlier still count towards the
  // balance: a verified debit of 100 and an open credit of 100 make a balanced business, and the
  // open one gets marked. The loop reads the ids at 3 to 6 and the amounts at 7 and 8.
  const QString sql = QStringLiteral("SELECT DTL_DetailId, DTL_Status, DTL_No, %1, DTL_DebitAmount, DTL_CreditAmount "
                                     "FROM TBL_Business")
                          .arg(IdColumns()) +
                      Conditions(query, params);
  const std::optional<Recordset> rs = Database::GetRecordset(sql, params);
  if (!rs) return std::nullopt;

  struct Business {
    int items = 0;
    double debit = 0;
    double credit = 0;
    std::vector<qint64> open;
  };
  QHash<QString, Business> businesses;
  businesses.reserve(rs->RecordCount());
  for (int r = 0; r < rs->RecordCount(); ++r) {
    std::array<QString, 4> ids;
    for (std::size_t k = 0; k < 4; ++k) ids[k] = rs->Value(r, 3 + static_cast<int>(k)).ToString();
    Business& b = businesses[BusinessKey(NumberText(rs->Value(r, 2)), ids)];
    ++b.items;
    b.debit += VerificationAmountOf(rs->Value(r, 7));
    b.credit += VerificationAmountOf(rs->Value(r, 8));
    if (rs->Value(r, 1).ToInt64() == 0) b.open.push_back(rs->Value(r, 0).ToInt64());
  }

  std::vector<DbStatement> marks;
  const QString mark = QStringLiteral("UPDATE TBL_Business SET DTL_Status = 1 WHERE DTL_DetailId = ?");
  for (const Business& b : std::as_const(businesses)) {
    // A lone item with zero amounts would pass as balanced, hence the count. The sums are compared
    // to two decimals because doubles drift: 0.1 + 0.2 is not exactly 0.3.
    if (b.items < 2 || !Amount::Equal(b.debit, b.credit, 2)) continue;
    for (const qint64 id : b.open) marks.emplace_back(mark, DbParams{id});
  }
  Platform::StepDone("automatic verification checked");
  if (!Database::ExecuteBatch(marks) || !transaction.Commit()) return std::nullopt;
  return static_cast<int>(marks.size());
}

bool VerifiedRowsBalance(const std::vector<VerificationRow>& rows) {
  double debit = 0, credit = 0;
  for (const VerificationRow& row : rows) {
    // Sum rows repeat amounts of the item rows and would count them twice. The sums run over all
    // businesses together, and with no verified item 0 equals 0, so the result is true.
    if (row.kind != VerificationRowKind::Item || !row.verified) continue;
    debit += row.debit;
    credit += row.credit;
  }
  return Amount::Equal(debit, credit, 2);
}

}  // namespace ModItemLedger
