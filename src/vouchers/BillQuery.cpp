#include "vouchers/BillQuery.h"

#include <algorithm>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/SqlText.h"
#include "vouchers/ModBillType.h"

namespace BillQuery {
namespace {

// The statement's columns: the fields of the rows Run gives (BillListRows), one row per voucher
// line (DTL_) with its voucher's header (VCH_), but the account's full name, which Run joins from
// the chart in memory; in its place the line's id, which orders a voucher's lines.
using F = BillListRows;
constexpr int kDetailId = F::kAccountName;

QString SelectClause() {
  QStringList columns;
  for (const QString& name : BillListRows::FieldNames()) {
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
  // A failure of an earlier operation is none of this query's.
  Database::ClearFailure();
  const auto failed = [&result] {
    result.error = ModCommon::ReadFailureText(QStringLiteral("凭证查询失败。"), QStringLiteral("BillQuery.Run"));
    return result;
  };
  BillListRows::Builder list;
  // A first-level account of the standard chart stores no full name: its own name is the full one.
  // Only a text code can equal a line's, which is text.
  if (!Database::ForEachRow(QStringLiteral("SELECT ACC_Code, ifnull(nullif(ACC_Name_Detail, ''), ACC_Name) "
                                           "FROM TBL_Account WHERE typeof(ACC_Code) = 'text'"),
                            {}, [&list](const DbRow& row) {
                              const QByteArray code = row.Utf8(0).toByteArray();
                              list.AddChartAccount(code, list.TextOf(row, 1));
                            })) {
    return failed();
  }
  // A voucher's lines are put in order once they are all read: debit, then credit, largest first;
  // lines alike in both as they were entered (by their ids).
  std::vector<qint64> ids;
  int voucher = -1;
  qint64 voucherId = 0;
  int voucherStart = 0;
  const DbStatement statement = BuildStatement(filter);
  const bool read = Database::ForEachRow(statement.sql, statement.params, [&](const DbRow& row) {
    // Only lines of an account of the chart are listed, as an inner join lists them.
    const DbField codeField = row.Field(F::kAccountCode);
    if (codeField.Kind() != DbValue::Kind::Text) return;
    const QByteArrayView code = codeField.Utf8();
    const int account = list.AccountOf(code);
    if (account < 0) return;
    // A voucher's fields repeat on each of its lines: they are read from its first.
    const qint64 id = BillListRows::Builder::Int64Of(row, F::kMasterId);
    if (voucher < 0 || id != voucherId) {
      list.SortLines(voucherStart, ids);
      ids.clear();
      voucherStart = list.LineCount();
      BillListRows::Voucher header;
      header.id = id;
      header.idText = list.TextOf(row, F::kMasterId);
      header.billType = list.TextOf(row, F::kBillType);
      header.no = list.TextOf(row, F::kNo);
      header.attachment = BillListRows::Builder::NumberOf(row, F::kAttachment);
      header.enter = list.TextOf(row, F::kEnter);
      header.enterDate = list.DateOf(row, F::kEnterDate);
      header.checked = list.TextOf(row, F::kChecked);
      header.post = list.TextOf(row, F::kPost);
      header.status = BillListRows::Builder::IntOf(row, F::kStatus);
      header.redBlue = BillListRows::Builder::IntOf(row, F::kRedBlue);
      voucher = list.AddVoucher(header);
      voucherId = id;
    }
    list.AddLine({.voucher = voucher,
                  .account = account,
                  .explanation = list.TextOf(row, F::kExplanation),
                  .department = list.TextOf(row, F::kDepartment),
                  .clerk = list.TextOf(row, F::kClerk),
                  .project = list.TextOf(row, F::kProject),
                  .customer = list.TextOf(row, F::kCustomer),
                  .debit = BillListRows::Builder::NumberOf(row, F::kDebit),
                  .credit = BillListRows::Builder::NumberOf(row, F::kCredit)},
                 {.currencyDebit = BillListRows::Builder::NumberOf(row, F::kCurrencyDebit),
                  .currencyCredit = BillListRows::Builder::NumberOf(row, F::kCurrencyCredit),
                  .quantityDebit = BillListRows::Builder::NumberOf(row, F::kQuantityDebit),
                  .quantityCredit = BillListRows::Builder::NumberOf(row, F::kQuantityCredit)});
    ids.push_back(row.Int64(kDetailId));
  });
  if (!read) return failed();
  list.SortLines(voucherStart, ids);
  result.rows = list.Take();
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
