#include "vouchers/BillQuery.h"

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/SqlText.h"
#include "vouchers/ModBillType.h"

namespace BillQuery {
namespace {

// The fields the list shows or works with, one row per voucher line with its voucher's header.
const QString kSelect = QStringLiteral(
    "SELECT D.DTL_MasterId, D.DTL_Explanation, D.DTL_AccountCode, D.DTL_DebitAmount, D.DTL_CreditAmount, "
    "D.DTL_CurrencyDebit, D.DTL_CurrencyCredit, D.DTL_QuantityDebit, D.DTL_QuantityCredit, "
    "D.DTL_DepartmentID, D.DTL_ClerkID, D.DTL_ProjectID, D.DTL_CustomerID, "
    "M.VCH_BillType, M.VCH_No, M.VCH_Attachment, M.VCH_Enter, M.VCH_EnterDate, M.VCH_Checked, M.VCH_Post, "
    "M.VCH_Status, M.VCH_RedBlue, "
    // A first-level account of the standard chart stores no full name: its own name is the full one.
    "ifnull(nullif(B.ACC_Name_Detail, ''), B.ACC_Name) AS ACC_Name_Detail "
    // Vouchers outside, their lines inside: the vouchers are then read in book order from the
    // list-order index, and only each voucher's few lines are sorted, not the whole year's.
    "FROM TBL_BillMaster M CROSS JOIN TBL_BillDetail D ON M.VCH_MasterId = D.DTL_MasterId "
    "INNER JOIN TBL_Account B ON D.DTL_AccountCode = B.ACC_Code");

// Book order: month, type, number, voucher; a voucher's debit lines before its credit lines.
const QString kOrder = QStringLiteral(
    " ORDER BY substr(M.VCH_EnterDate, 1, 7), M.VCH_BillType, M.VCH_No, D.DTL_MasterId, "
    "D.DTL_DebitAmount DESC, D.DTL_CreditAmount DESC");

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
  QString sql = kSelect;
  if (!where.Empty()) sql += QStringLiteral(" WHERE ") + where.Joined();
  sql += kOrder;
  return DbStatement(sql, where.params);
}

QueryResult Run(const BillFilter& filter) {
  const DbStatement statement = BuildStatement(filter);
  QueryResult result;
  result.rows = Database::GetRecordset(statement.sql, statement.params);
  if (!result.rows) {
    result.error = Database::LastError();
    if (result.error.isEmpty()) result.error = QStringLiteral("数据库连接错误。");
  }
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
