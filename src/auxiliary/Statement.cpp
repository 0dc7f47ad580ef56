/*
 * Builds an account's statement as finished pages from one sorted query, and checks the conditions
 * the query dialog collects for it. BuildStatement walks the records once and compares each with
 * the one before: a change in the four ids closes a page, a change of business number alone closes
 * a run. This works only while the ORDER BY, the column enum, kPageOrder and the case folding of
 * NoCaseKey agree with each other. The type list, its labels and the id range check share the
 * helpers used for the statement, so the dialog and the query judge an entry alike. Failed reads
 * are kept apart from empty results throughout.
 */
#include "auxiliary/Statement.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

#include "auxiliary/BalanceSide.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemDate.h"
#include "auxiliary/OpenItems.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "data/Database.h"
#include "data/VbFormat.h"
#include "vouchers/ModBillType.h"

namespace ModItemLedger {

namespace {

// A page's ids in the statement's order: project, party, department, clerk (dimension numbers).
constexpr std::array<int, 4> kPageOrder{4, 1, 2, 3};

// The list's own word for the party dimension; the others are the dimensions' labels.
QString TypeLabel(const Auxiliary::Dimension& d) {
  // StatementTypeList writes this label and StatementDimensionOf finds the dimension again by
  // comparing with it, so both must get it from here.
  return d.number == 1 ? QStringLiteral("往来单位") : QString::fromUtf16(d.label);
}

// The id and number columns compare without regard to ASCII letter case (COLLATE NOCASE); the
// walk over the rows must see the same runs and pages that the ORDER BY made.
QByteArray NoCaseKey(const QString& text) {
  // Only the ASCII letters are folded. The bytes of other characters in UTF-8 lie outside A to Z,
  // so Chinese text passes through unchanged.
  QByteArray bytes = text.toUtf8();
  for (char& c : bytes)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return bytes;
}

// Zero gives an empty text here, unlike the amount text of the open-item list: 1234.5 becomes
// "1,234.50", while 0.004 rounds to zero and leaves the cell blank.
QString AmountText(double value) {
  const double cents = Amount::Round(value, 2);
  if (Amount::IsZero(cents)) return {};
  return ModFormat::FormatNumber(cents, QStringLiteral("#,##0.00"));
}

void SetBalance(StatementRow& row, double debit, double credit) {
  // The side is taken from the rounded difference, so a leftover below half a cent from adding
  // doubles cannot give a side to a balance that shows as blank.
  const double difference = Amount::Round(debit - credit, 2);
  row.side = Auxiliary::SideOf(difference);
  row.balance = AmountText(std::abs(difference));
}

StatementRow SumRow(StatementRowKind kind, double debit, double credit, int page) {
  StatementRow row;
  row.kind = kind;
  row.explanation = kind == StatementRowKind::Total ? QStringLiteral("合计") : QStringLiteral("小计");
  row.debit = AmountText(debit);
  row.credit = AmountText(credit);
  SetBalance(row, debit, credit);
  row.page = page;
  return row;
}

QString PageTitle(const StatementRow* first) {
  // Without a first row the names are empty but the four bracketed labels remain, so a page
  // without items still has a title.
  const auto name = [first](const QString StatementRow::*member) { return first ? first->*member : QString(); };
  return QStringLiteral("（项目）") + name(&StatementRow::projectName) + QStringLiteral("-（单位）") +
         name(&StatementRow::customerName) + QStringLiteral("-（部门）") + name(&StatementRow::departmentName) +
         QStringLiteral("-（人员）") + name(&StatementRow::clerkName);
}

// Result columns of the statement query.
enum Col {
  kNo,
  kDate,
  kBillNoType,
  kExplanation,
  kDebit,
  kCredit,
  kMasterId,
  kVoucherNo,
  // With this at 8, the ids take columns 8 to 11 and the names 12 to 15. A column added to the
  // SELECT before the ids needs its entry above this one.
  kFirstId,  // four ids in kPageOrder, then their four names
};

QString StatementSql(const Auxiliary::Dimension* limit, bool includeVerified) {
  // The voucher number only from a voucher of the item's own year: an item of an earlier year
  // that the year file still holds may carry an id that now belongs to another voucher.
  QString sql = QStringLiteral(
      "SELECT B.DTL_No, B.DTL_Date, B.DTL_BillNoType, B.DTL_Explanation, B.DTL_DebitAmount, "
      "B.DTL_CreditAmount, B.DTL_MasterId, "
      "(SELECT M.VCH_No FROM TBL_BillMaster M WHERE M.VCH_MasterId = B.DTL_MasterId "
      "AND substr(M.VCH_EnterDate, 1, 4) = substr(B.DTL_Date, 1, 4)) AS VoucherNo");
  for (const int n : kPageOrder) {
    const Auxiliary::Dimension& d = *Auxiliary::DimensionByNumber(n);
    sql += QStringLiteral(", B.%1 AS Id%2").arg(QLatin1String(d.lineColumn)).arg(n);
  }
  for (const int n : kPageOrder) {
    const Auxiliary::Dimension& d = *Auxiliary::DimensionByNumber(n);
    // A subselect rather than a join keeps the item on the statement when its id has no master
    // row; the name is then null.
    sql += QStringLiteral(", (SELECT X.%1 FROM %2 X WHERE X.%3 = B.%4 LIMIT 1) AS Name%5")
               .arg(QLatin1String(d.nameColumn), QLatin1String(d.masterTable), QLatin1String(d.idColumn),
                    QLatin1String(d.lineColumn))
               .arg(n);
  }
  sql += QStringLiteral(" FROM TBL_Business B WHERE B.DTL_AccountCode = ?");
  if (limit) {
    // The column on the left, so that its NOCASE collation decides the range.
    sql += QStringLiteral(" AND B.%1 >= ? AND B.%1 <= ?").arg(QLatin1String(limit->lineColumn));
  }
  if (!includeVerified) sql += QStringLiteral(" AND B.DTL_Status = 0");
  // The first ten characters are the day, and ISO days sort as text in date order. Cutting off a
  // time part keeps an item stored as '2024-03-31 10:00:00' within a cut-off of 2024-03-31.
  sql += QStringLiteral(" AND substr(B.DTL_Date, 1, 10) <= ? ORDER BY ");
  for (const int n : kPageOrder)
    sql += QStringLiteral("B.%1, ").arg(QLatin1String(Auxiliary::DimensionByNumber(n)->lineColumn));
  // The page ids come first and the number next, so that each page, and each run within it,
  // arrives as one unbroken stretch of records. The detail id fixes the order of items of one
  // date.
  sql += QStringLiteral("B.DTL_No, B.DTL_Date, B.DTL_DetailId");
  return sql;
}

// "记-007": the set's name for the item's voucher type and the voucher's number; the type alone
// when the voucher is no longer there; "" for an item without a voucher type. Nothing when the
// types cannot be read: a label without its type's name is no label.
class VoucherLabels {
 public:
  std::optional<QString> Label(const DbValue& billNoType, const DbValue& voucherNo) {
    // The type's code is the part before the first colon; a text without a colon is taken whole.
    const QString code = billNoType.ToString().section(QLatin1Char(':'), 0, 0).trimmed();
    if (code.isEmpty()) return QString();
    auto it = names_.find(code);
    if (it == names_.end()) {
      const std::optional<QString> name = ModBillType::GetBillTypeNameChecked(code);
      if (!name) return std::nullopt;
      // Each code is looked up once per statement. A failed lookup is not stored; it ends the
      // label, and BuildStatement with it.
      it = names_.insert(code, *name);
    }
    if (!voucherNo.HasValue()) return *it;
    // Three digits is the least width, not a limit: 7 gives "007" and 1234 stays "1234".
    return *it + QLatin1Char('-') + QStringLiteral("%1").arg(voucherNo.ToInt64(), 3, 10, QLatin1Char('0'));
  }

 private:
  QHash<QString, QString> names_;
};

}  // namespace

const StatementPage* Statement::Page(int n) const {
  if (n < 1 || n > PageCount()) return nullptr;
  return &pages[std::size_t(n - 1)];
}

std::optional<Statement> BuildStatement(const StatementQuery& query) {
  const Auxiliary::Dimension* limit = Auxiliary::DimensionByNumber(query.dimension);
  DbParams params{query.accountCode};
  // The values follow the placeholders of StatementSql: account, then the two range ends if there
  // is a limit, then the cut-off day. A dimension of 0 has no limit and adds none.
  if (limit) {
    params.push_back(query.firstId);
    params.push_back(query.lastId);
  }
  params.push_back(query.cutOff.toString(Qt::ISODate));
  const std::optional<Recordset> rs = Database::GetRecordset(StatementSql(limit, query.includeVerified), params);
  if (!rs) return std::nullopt;

  Statement statement;
  StatementPage page;
  double runDebit = 0, runCredit = 0, pageDebit = 0, pageCredit = 0;
  QByteArray pageKey, runKey;
  bool showNumber = true;
  VoucherLabels labels;
  // Closes the run with its own sums. The page being built is not yet in `statement.pages`, so its
  // number is the count plus one. Setting `showNumber` makes the next item print its business
  // number, even when a new page goes on with the same one.
  const auto closeRun = [&] {
    page.rows.push_back(SumRow(StatementRowKind::Subtotal, runDebit, runCredit, statement.PageCount() + 1));
    runDebit = runCredit = 0;
    showNumber = true;
  };
  const auto closePage = [&] {
    // The last run of the page must be closed first, so that its 小计 row stands above the 合计 row.
    closeRun();
    page.rows.push_back(SumRow(StatementRowKind::Total, pageDebit, pageCredit, statement.PageCount() + 1));
    pageDebit = pageCredit = 0;
    // The front row is an item unless the page has none; then it is the 小计 row just added, which
    // carries no names.
    page.title = PageTitle(page.rows.front().kind == StatementRowKind::Item ? &page.rows.front() : nullptr);
    statement.pages.push_back(std::move(page));
    // The page was moved from, so it is set to a fresh one before more rows are added.
    page = {};
  };

  for (int r = 0; r < rs->RecordCount(); ++r) {
    std::array<QString, 4> ids;
    QByteArray key;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      ids[k] = rs->Value(r, kFirstId + int(k)).ToString();
      // The zero byte after each id keeps neighbouring ids apart: "1" and "23" would otherwise
      // make the same key as "12" and "3", and two parties could share a page.
      key += NoCaseKey(ids[k]) + '\0';
    }
    const DbValue number = rs->Value(r, kNo);
    const QByteArray numberKey = NoCaseKey(number.ToString());
    // The page is tested first because closePage also closes the run; testing the number
    // separately would add a second, empty 小计 row. The same number under other ids therefore
    // starts a new run.
    if (r > 0 && key != pageKey) {
      closePage();
    } else if (r > 0 && numberKey != runKey) {
      closeRun();
    }
    pageKey = key;
    runKey = numberKey;

    StatementRow row;
    if (showNumber) row.number = number.IsNull() ? QStringLiteral("无") : number.ToString();
    showNumber = false;
    row.date = Auxiliary::ItemDateText(rs->Value(r, kDate));
    const std::optional<QString> voucher = labels.Label(rs->Value(r, kBillNoType), rs->Value(r, kVoucherNo));
    // One label that cannot be read gives up the whole statement rather than leaving a gap in it.
    if (!voucher) return std::nullopt;
    row.voucher = *voucher;
    row.explanation = rs->Value(r, kExplanation).ToString();
    // Each amount counts as the cents it shows, so that the sums agree with the rows above them.
    const double debit = Amount::Round(rs->Value(r, kDebit).ToDouble(), 2);
    const double credit = Amount::Round(rs->Value(r, kCredit).ToDouble(), 2);
    row.debit = AmountText(debit);
    row.credit = AmountText(credit);
    runDebit += debit;
    runCredit += credit;
    pageDebit += debit;
    pageCredit += credit;
    // The balance uses the sums of the run, not of the page, so it starts again with each business
    // number and its last value equals that of the 小计 row.
    SetBalance(row, runDebit, runCredit);
    row.page = statement.PageCount() + 1;
    row.projectId = ids[0];
    row.customerId = ids[1];
    row.departmentId = ids[2];
    row.clerkId = ids[3];
    row.masterId = rs->Value(r, kMasterId).ToString();
    row.projectName = rs->Value(r, kFirstId + 4).ToString();
    row.customerName = rs->Value(r, kFirstId + 5).ToString();
    row.departmentName = rs->Value(r, kFirstId + 6).ToString();
    row.clerkName = rs->Value(r, kFirstId + 7).ToString();
    page.rows.push_back(std::move(row));
  }
  // Closes the last page, which no later record would do. With no records at all it makes the
  // single page of 小计 and 合计, so it must run unconditionally.
  closePage();
  return statement;
}

QStringList StatementTypeList(const QString& flags) {
  QStringList list;
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
    if (flags.size() < d.number || flags.at(d.number - 1) != QLatin1Char('1')) continue;
    // The entry for all comes in with the first dimension found, so an account without any flag
    // gets an empty list and not a lone "(全部)".
    if (list.isEmpty()) list << QStringLiteral("(全部)");
    list << TypeLabel(d);
  }
  return list;
}

int StatementDimensionOf(const QString& typeText) {
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions)
    if (typeText == TypeLabel(d)) return d.number;
  // The 0 finds no dimension in BuildStatement, which then lists the items without an id range.
  return 0;
}

QString StatementTypeText(int dimension) {
  const Auxiliary::Dimension* d = Auxiliary::DimensionByNumber(dimension);
  return d ? TypeLabel(*d) : QStringLiteral("(全部)");
}

// Uses the folding of the page keys, so "a1" to "B2" is in order although a plain byte comparison
// would put "B2" first.
bool IdRangeInOrder(const QString& first, const QString& last) { return NoCaseKey(first) <= NoCaseKey(last); }

QDate LatestCutOff(int fiscalYear, int currentPeriod) {
  // Period 12 has no following month within the year, so it and 13 both end at 31 December. Below
  // that the result is the first of the next month: period 3 gives 1 April, and 0 or less gives 1
  // January.
  if (currentPeriod >= 12) return QDate(fiscalYear, 12, 31);
  return QDate(fiscalYear, std::max(currentPeriod, 0) + 1, 1);
}

std::optional<QStringList> StatementTypesOf(const QString& accountCode, bool* read) {
  const std::optional<Recordset> rs =
      Database::GetRecordset(QStringLiteral("SELECT ACC_FZHS FROM TBL_Account WHERE ACC_Code = ?"), {accountCode});
  // Set before the early return, because a failed read and an unknown code both return nothing and
  // only this flag separates them.
  if (read) *read = rs.has_value();
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  return StatementTypeList(rs->Value(0, 0).ToString());
}

StatementFault CheckStatementConditions(const StatementConditions& c) {
  if (c.accountCode.isEmpty()) return StatementFault::NoAccount;
  // An empty text is a missing choice only if the list had entries to choose from; an empty list
  // means that the account is unknown or has no dimensions.
  if (c.typeText.isEmpty()) return c.typeCount > 0 ? StatementFault::NoType : StatementFault::UnknownAccount;
  // From here on only the ids are checked, and they count only while their fields are enabled.
  if (!c.idsEnabled) return StatementFault::None;
  if (c.firstId.isEmpty()) return StatementFault::NoId;
  // An empty last id also ends here, since it sorts before any first id that is not empty.
  if (!IdRangeInOrder(c.firstId, c.lastId)) return StatementFault::IdOrder;
  return StatementFault::None;
}

StatementFault CheckStatementChoice(const StatementConditions& conditions) {
  const StatementFault fault = CheckStatementConditions(conditions);
  if (fault != StatementFault::UnknownAccount) return fault;
  bool read = true;
  // The list itself is not needed, only whether the chart could be read: an empty type list may
  // come from a failed read, and then "no such account" would be a false statement.
  StatementTypesOf(conditions.accountCode, &read);
  if (read) return fault;
  ModCommon::ShowInternalError(QStringLiteral("往来业务对帐单"));
  // The message box has already been shown, and StatementFaultMessage gives an empty text for this
  // value, so that the user is not told twice.
  return StatementFault::Told;
}

QString StatementFaultMessage(StatementFault fault) {
  switch (fault) {
    case StatementFault::None:
    case StatementFault::Told: break;
    case StatementFault::NoAccount: return QStringLiteral("会计科目不能为空");
    case StatementFault::NoType: return QStringLiteral("核算类别不能为空");
    case StatementFault::UnknownAccount: return QStringLiteral("您输入的科目不存在 或者 该科目没有设置核算类别");
    case StatementFault::NoId: return QStringLiteral("核算编号不能为空");
    case StatementFault::IdOrder: return QStringLiteral("核算编号大小不正确");
  }
  return {};
}

std::optional<QString> StatementCurrency(const QString& accountCode) {
  const std::optional<OpenItems::AccountHeader> header = OpenItems::LoadAccount(accountCode);
  if (!header) return std::nullopt;
  // An unknown account gives an empty header and so an empty text; only a failed query gives
  // nothing.
  return header->currency.left(4);
}

}  // namespace ModItemLedger
