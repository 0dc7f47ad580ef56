#include "vouchers/BillQuery.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/SqlText.h"
#include "vouchers/ModBillType.h"

namespace BillQuery {
namespace {

// The fields of the rows Run gives, in order: the ones the list shows or works with, one row per
// voucher line (DTL_) with its voucher's header (VCH_), and last the account's full name, which
// Run joins from the chart in memory.
const QStringList& FieldNames() {
  static const QStringList names{
      QStringLiteral("DTL_MasterId"),      QStringLiteral("DTL_Explanation"),    QStringLiteral("DTL_AccountCode"),
      QStringLiteral("DTL_DebitAmount"),   QStringLiteral("DTL_CreditAmount"),   QStringLiteral("DTL_CurrencyDebit"),
      QStringLiteral("DTL_CurrencyCredit"), QStringLiteral("DTL_QuantityDebit"), QStringLiteral("DTL_QuantityCredit"),
      QStringLiteral("DTL_DepartmentID"),  QStringLiteral("DTL_ClerkID"),        QStringLiteral("DTL_ProjectID"),
      QStringLiteral("DTL_CustomerID"),    QStringLiteral("VCH_BillType"),       QStringLiteral("VCH_No"),
      QStringLiteral("VCH_Attachment"),    QStringLiteral("VCH_Enter"),          QStringLiteral("VCH_EnterDate"),
      QStringLiteral("VCH_Checked"),       QStringLiteral("VCH_Post"),           QStringLiteral("VCH_Status"),
      QStringLiteral("VCH_RedBlue"),       QStringLiteral("ACC_Name_Detail")};
  return names;
}

// The columns of the statement that Run reads by place: the fields but the account's name, then
// the line's id, which orders a voucher's lines.
enum Column { kMasterId = 0, kAccountCode = 2, kDebit = 3, kCredit = 4, kFirstHeader = 13, kDetailId = 22 };
constexpr int kListed = kDetailId;  // the columns the rows keep, the account's name after them

QString SelectClause() {
  QStringList columns;
  for (const QString& name : FieldNames()) {
    if (name.startsWith(QLatin1String("DTL_"))) columns << QStringLiteral("D.") + name;
    if (name.startsWith(QLatin1String("VCH_"))) columns << QStringLiteral("M.") + name;
  }
  columns << QStringLiteral("D.DTL_DetailId");
  // Vouchers outside, their lines inside: the vouchers are then read in book order from the
  // list-order index, and each voucher's lines from the index by voucher.
  return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM TBL_BillMaster M CROSS JOIN TBL_BillDetail D ON M.VCH_MasterId = D.DTL_MasterId");
}

// Book order of the vouchers: month, type, number, voucher. A voucher's lines, debit lines before
// credit lines, largest first, are put in order by Run: the engine would sort them voucher by
// voucher in a temporary tree, at a cost of a fifth of the list.
const QString kOrder = QStringLiteral(" ORDER BY substr(M.VCH_EnterDate, 1, 7), M.VCH_BillType, M.VCH_No, M.VCH_MasterId");

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Clauses joined by AND, each with its bound values in order.
struct Clauses {
  QStringList texts;
  DbParams params;

  void Add(const QString& text) { texts << text; }
  template <typename Value>
  void Add(const QString& text, const Value& value) {
    texts << text;
    params.emplace_back(value);
  }
  bool Empty() const { return texts.isEmpty(); }
  QString Joined() const { return texts.join(QStringLiteral(" AND ")); }
};

void AddHeaderConditions(const BillFilter& f, Clauses& where) {
  if (!f.billType.isEmpty()) {
    // A name the scheme does not know is -1, which no voucher has.
    where.Add(QStringLiteral("M.VCH_BillType = ?"), qint64(ModBillType::GetBillTypeCode(f.billType, 0)));
  }
  if (!f.dateFrom.isEmpty()) where.Add(QStringLiteral("M.VCH_EnterDate >= ?"), f.dateFrom);
  if (!f.dateTo.isEmpty()) {
    // Before the next day, so that a stored date carrying a time still counts as its day.
    const QDate to = QDate::fromString(f.dateTo, kDateFormat);
    if (to.isValid())
      where.Add(QStringLiteral("M.VCH_EnterDate < ?"), to.addDays(1).toString(kDateFormat));
    else
      where.Add(QStringLiteral("M.VCH_EnterDate <= ?"), f.dateTo);
  }
  if (!f.no.isEmpty()) {
    bool isNumber = false;
    const qint64 no = f.no.toLongLong(&isNumber);
    // A number that reads as none matches no voucher.
    if (isNumber)
      where.Add(QStringLiteral("M.VCH_No = ?"), no);
    else
      where.Add(QStringLiteral("0 = 1"));
  }
  if (!f.enter.isEmpty()) where.Add(QStringLiteral("M.VCH_Enter LIKE ") + ModCommon::LikeContains(f.enter));
  if (!f.post.isEmpty()) where.Add(QStringLiteral("M.VCH_Post LIKE ") + ModCommon::LikeContains(f.post));
  if (f.status >= kStatusEntered && f.status <= kStatusPosted)
    where.Add(QStringLiteral("M.VCH_Status = ?"), qint64(f.status - 1));
}

// Conditions on one line: a voucher is picked when one of its lines meets them all.
Clauses LineConditions(const BillFilter& f) {
  Clauses line;
  if (!f.accountCode.isEmpty()) {
    // The pattern decides; the range around it lets the account-code index find the lines (codes
    // are digits, so the pattern's ignoring of case loses nothing to the range).
    line.Add(QStringLiteral("L.DTL_AccountCode >= ?"), f.accountCode);
    line.Add(QStringLiteral("L.DTL_AccountCode < ?"), f.accountCode + QString::fromUcs4(U"\U0010FFFF", 1));
    line.Add(QStringLiteral("L.DTL_AccountCode LIKE ") + ModCommon::LikePrefix(f.accountCode));
  }
  if (!f.accName.isEmpty()) line.Add(QStringLiteral("E.ACC_Name LIKE ") + ModCommon::LikeContains(f.accName));
  if (!f.clerkId.isEmpty()) line.Add(QStringLiteral("L.DTL_ClerkID LIKE ") + ModCommon::LikeContains(f.clerkId));
  if (!f.customerId.isEmpty()) line.Add(QStringLiteral("L.DTL_CustomerID LIKE ") + ModCommon::LikeContains(f.customerId));
  if (!f.departmentId.isEmpty())
    line.Add(QStringLiteral("L.DTL_DepartmentID LIKE ") + ModCommon::LikeContains(f.departmentId));
  if (!f.projectId.isEmpty()) line.Add(QStringLiteral("L.DTL_ProjectID LIKE ") + ModCommon::LikeContains(f.projectId));
  return line;
}

}  // namespace

QString ModeCaption(const QString& mode) {
  if (mode == kModeSearch) return QStringLiteral("查询修改");
  if (mode == kModeCheck) return QStringLiteral("凭证审核");
  if (mode == kModeUnpost) return QStringLiteral("凭证冲销");
  if (mode == kModePrint) return QStringLiteral("凭证打印");
  return {};
}

bool BillFilter::Check() const {
  for (const QString* text : {&billType, &accountCode, &accName, &dateFrom, &dateTo, &clerkId, &customerId,
                              &departmentId, &enter, &no, &post, &projectId}) {
    if (!text->isEmpty()) return true;
  }
  return status != kStatusNone;
}

BillFilter BillFilter::Trimmed() const {
  BillFilter out = *this;
  for (QString* text : {&out.mode, &out.billType, &out.dateFrom, &out.dateTo, &out.accountCode, &out.accName,
                        &out.projectId, &out.departmentId, &out.customerId, &out.clerkId, &out.no, &out.enter,
                        &out.post}) {
    *text = text->trimmed();
  }
  return out;
}

DbStatement BuildStatement(const BillFilter& filter) {
  const BillFilter f = filter.Trimmed();
  Clauses where;
  AddHeaderConditions(f, where);
  const Clauses line = LineConditions(f);
  if (!line.Empty()) {
    where.Add(QStringLiteral("M.VCH_MasterId IN (SELECT L.DTL_MasterId FROM TBL_BillDetail L "
                             "INNER JOIN TBL_Account E ON L.DTL_AccountCode = E.ACC_Code WHERE ") +
              line.Joined() + QLatin1Char(')'));
    where.params.insert(where.params.end(), line.params.begin(), line.params.end());
  }
  QString sql = SelectClause();
  if (!where.Empty()) sql += QStringLiteral(" WHERE ") + where.Joined();
  sql += kOrder;
  return DbStatement(sql, where.params);
}

QueryResult Run(const BillFilter& filter) {
  QueryResult result;
  const auto failed = [&result] {
    result.error = Database::LastError();
    if (result.error.isEmpty()) result.error = QStringLiteral("数据库连接错误。");
    return result;
  };
  // A first-level account of the standard chart stores no full name: its own name is the full one.
  // Only a text code can equal a line's, which is text.
  struct Account {
    DbValue code, name;
  };
  // Looked up by the line's bytes as the engine holds them, without a copy.
  struct CodeHash {
    using is_transparent = void;
    size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
  };
  std::unordered_map<std::string, Account, CodeHash, std::equal_to<>> accounts;
  if (!Database::ForEachRow(QStringLiteral("SELECT ACC_Code, ifnull(nullif(ACC_Name_Detail, ''), ACC_Name) "
                                           "FROM TBL_Account WHERE typeof(ACC_Code) = 'text'"),
                            {}, [&accounts](const DbRow& row) {
                              const QByteArrayView code = row.Utf8(0);
                              std::string key(code.data(), size_t(code.size()));
                              accounts.insert_or_assign(std::move(key), Account{row.Value(0), row.Value(1)});
                            })) {
    return failed();
  }
  std::vector<std::vector<DbValue>> rows;
  std::vector<qint64> ids;  // each row's line id
  const DbStatement statement = BuildStatement(filter);
  const bool read = Database::ForEachRow(statement.sql, statement.params, [&](const DbRow& row) {
    // Only lines of an account of the chart are listed, as an inner join lists them.
    if (!row.IsText(kAccountCode)) return;
    const QByteArrayView code = row.Utf8(kAccountCode);
    const auto account = accounts.find(std::string_view(code.data(), size_t(code.size())));
    if (account == accounts.end()) return;
    std::vector<DbValue> values;
    values.reserve(kListed + 1);
    // A voucher's fields repeat on each of its lines: they are taken from the line before.
    const std::vector<DbValue>* previous =
        !rows.empty() && rows.back()[kMasterId].ToInt64() == row.Int64(kMasterId) ? &rows.back() : nullptr;
    for (int c = 0; c < kListed; ++c) {
      if (c == kAccountCode)
        values.push_back(account->second.code);
      else if (previous && c >= kFirstHeader)
        values.push_back((*previous)[size_t(c)]);
      else
        values.push_back(row.Value(c));
    }
    values.push_back(account->second.name);
    rows.push_back(std::move(values));
    ids.push_back(row.Int64(kDetailId));
  });
  if (!read) return failed();

  // Each voucher's lines: debit, then credit, largest first; lines alike in both as they were entered.
  const auto before = [&rows, &ids](size_t a, size_t b) {
    const double debitA = rows[a][kDebit].ToDouble(), debitB = rows[b][kDebit].ToDouble();
    if (debitA != debitB) return debitA > debitB;
    const double creditA = rows[a][kCredit].ToDouble(), creditB = rows[b][kCredit].ToDouble();
    if (creditA != creditB) return creditA > creditB;
    return ids[a] < ids[b];
  };
  std::vector<size_t> order;
  std::vector<std::vector<DbValue>> sorted;
  for (size_t first = 0; first < rows.size();) {
    const qint64 voucher = rows[first][kMasterId].ToInt64();
    size_t end = first + 1;
    while (end < rows.size() && rows[end][kMasterId].ToInt64() == voucher) ++end;
    order.resize(end - first);
    for (size_t k = 0; k < order.size(); ++k) order[k] = first + k;
    if (!std::is_sorted(order.begin(), order.end(), before)) {
      std::sort(order.begin(), order.end(), before);
      sorted.clear();
      for (const size_t k : order) sorted.push_back(std::move(rows[k]));
      std::move(sorted.begin(), sorted.end(), rows.begin() + std::ptrdiff_t(first));
    }
    first = end;
  }
  result.rows = Recordset(FieldNames(), std::move(rows));
  return result;
}

DateRange DefaultDates() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  if (set.IsStartStatusTrue()) {
    const int year = set.GetYear().trimmed().toInt();
    const QDate first(year, set.GetCurrentRange(true), 1);
    return {first, first.addDays(first.daysInMonth() - 1)};
  }
  const QDate start = QDate::fromString(set.GetStartDate(), kDateFormat);
  if (!start.isValid()) return {};
  return {start, QDate(start.year(), start.month(), start.daysInMonth())};
}

QString DateRangeError(const QDate& from, const QDate& to) {
  const QString startText = ModAccountWrap::AccountWrap().GetStartDate();
  const QDate start = QDate::fromString(startText, kDateFormat);
  if (start.isValid() && from < start)
    return QStringLiteral("您输入的开始日期小于本账套的启用日期，请确认后重新输入。账套启用日期：") + startText;
  if (to < from) return QStringLiteral("您输入的开始日期大于结束日期，请确认后重新输入。");
  return {};
}

QString EmptyListMessage() { return QStringLiteral("没有可以操作的凭证。"); }

}  // namespace BillQuery
