/*
 * Reads, checks and writes one opening item at a time. ItemOf turns a sheet row into an
 * InitialItem, ReadAccountFlags fetches what its account requires, CheckInitialItem judges the
 * item by those flags, and SaveInitialItem inserts or updates it. The check and the save need the
 * same account's flags, because the flags also decide which item ids are written. Values and
 * Columns share one column order, which the statements here rely on by position.
 */
#include "auxiliary/InitialItems.h"

#include <QDate>

#include "auxiliary/ClsWL.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemLedger.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "opening/OpeningGuard.h"

namespace ModItemLedger {
namespace {

const QString kSaveFailed = QStringLiteral("对辅助核算有初始余额的科目生成业务数据出错！");

// The headers of the dialog's row that its checks name.
QString HeaderOf(int column) {
  // Only the cells reported through Empty need a header here; the account and amount checks carry
  // complete messages of their own.
  switch (column) {
    case InitialCol::Number: return QStringLiteral("业务编号");
    case InitialCol::Customer: return QStringLiteral("单位");
    case InitialCol::Department: return QStringLiteral("部门");
    case InitialCol::Clerk: return QStringLiteral("职员");
    case InitialCol::Project: return QStringLiteral("项目");
    case InitialCol::Date: return QStringLiteral("日期");
    case InitialCol::Explanation: return QStringLiteral("摘要");
    default: return QString();
  }
}

CheckFailure Empty(int column) { return {HeaderOf(column) + QStringLiteral("不能为空"), column}; }

// Blank text and text that is no number both count as 0, so a row without a usable amount on
// either side is stopped by the last check of CheckInitialItem.
double AmountOf(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

// The columns both statements write, in one order, and their values; a dimension the account
// does not carry is written as '' so that no stale id outlives a change of account.
DbParams Values(const InitialItem& item, const AccountFlags& flags) {
  // Positions matter beyond the write: 0 is the account, 2 and 3 the amounts, 4 to 7 the
  // dimensions and 8 the business number, and StaysTheSameItem picks them by index. A value added
  // here needs its column at the same place in Columns.
  DbParams values{item.accountCode.trimmed(),     item.explanation.trimmed(), Amount::Round(item.debit),
                  Amount::Round(item.credit)};
  for (size_t k = 0; k < Auxiliary::kDimensions.size(); ++k)
    values.emplace_back(flags.dimensions[k] ? ItemIdOf(item.items[k]) : QString());
  values.emplace_back(item.number.trimmed());
  values.emplace_back(item.date.trimmed());
  return values;
}

QStringList Columns() {
  QStringList columns{QStringLiteral("DTL_AccountCode"), QStringLiteral("DTL_Explanation"),
                      QStringLiteral("DTL_DebitAmount"), QStringLiteral("DTL_CreditAmount")};
  for (const auto& d : Auxiliary::kDimensions) columns << QString::fromLatin1(d.lineColumn);
  columns << QStringLiteral("DTL_No") << QStringLiteral("DTL_Date");
  return columns;
}

bool Insert(const InitialItem& item, const AccountFlags& flags) {
  const QStringList columns = Columns();
  const QString sql = QStringLiteral("INSERT INTO TBL_Business (") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                      QLatin1Char(')');
  return Database::ExecuteOn(sql, Database::Connection(), Values(item, flags)) > 0;
}

// Whether the stored item stays the item it is when written with `values` (as Values orders them):
// the same account, amounts, items and business number, all that a verification groups and nets it
// by. Nothing when it cannot be read.
std::optional<bool> StaysTheSameItem(qlonglong key, const DbParams& values) {
  // Amounts are compared as whole cents, so a stored 12.3 and a new 12.30 both become 1230 and
  // floating-point noise does not pass for a change. A null amount reads as 0.
  QString sql = QStringLiteral("SELECT count(*) FROM TBL_Business WHERE DTL_DetailId=? AND DTL_AccountCode=? AND "
                               "round(ifnull(DTL_DebitAmount, 0) * 100)=round(? * 100) AND "
                               "round(ifnull(DTL_CreditAmount, 0) * 100)=round(? * 100)");
  DbParams params{key, values[0], values[2], values[3]};
  for (size_t k = 0; k < Auxiliary::kDimensions.size(); ++k) {
    sql += QStringLiteral(" AND ifnull(%1, '')=?").arg(QLatin1String(Auxiliary::kDimensions[k].lineColumn));
    params.push_back(values[4 + k]);
  }
  sql += QStringLiteral(" AND ifnull(DTL_No, '')=?");
  params.push_back(values[4 + Auxiliary::kDimensions.size()]);
  const std::optional<DbValue> same = Database::GetValue(sql, params);
  if (!same) return std::nullopt;
  // The count is also 0 when no row has this id; Update then goes on and returns false at its own
  // UPDATE, which matches nothing.
  return same->ToInt64() > 0;
}

bool Update(const InitialItem& item, const AccountFlags& flags) {
  bool numeric = false;
  const qlonglong key = item.id.trimmed().toLongLong(&numeric);
  if (!numeric) return false;
  DbParams values = Values(item, flags);
  // An item that becomes another takes its verification with it: the items it netted against open.
  const std::optional<bool> same = StaysTheSameItem(key, values);
  if (!same) return false;
  if (!*same) {
    // The group is found through the row as it is stored now, so this has to run before the UPDATE
    // changes the account, number or items. Zero rows changed is normal for an item that was not
    // verified; only a negative result counts as failure.
    const DbStatement reopen = ModItemLedger::ReopenGroupOf(key);
    if (Database::ExecuteOn(reopen.sql, Database::Connection(), reopen.params) < 0) return false;
  }
  // Joining with "=?," gives a placeholder to each column but the last, whose own opens the next
  // piece. The null DTL_MasterId condition keeps voucher rows from being changed here, and the key
  // is appended last to match its place in the WHERE.
  const QString sql = QStringLiteral("UPDATE TBL_Business SET ") + Columns().join(QStringLiteral("=?,")) +
                      QStringLiteral("=? WHERE DTL_DetailId=? AND DTL_MasterId IS NULL");
  values.emplace_back(key);
  return Database::ExecuteOn(sql, Database::Connection(), values) > 0;
}

}  // namespace

std::optional<AccountFlags> ReadAccountFlags(const QString& code) {
  AccountFlags flags;
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) return flags;
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT ACC_FZHS, DTL_No FROM TBL_Account WHERE ACC_Code=?"), {trimmed});
  if (!rows) {
    ModCommon::ShowInternalError(QStringLiteral("往来初始化"));
    return std::nullopt;
  }
  // An unknown account keeps byNumber off, so CheckInitialItem refuses it at its first test.
  if (rows->RecordCount() == 0) return flags;
  flags.byNumber = rows->Value(0, 1).ToDouble() != 0;
  const QString fzhs = rows->Value(0, 0).ToString();
  // A text shorter than four characters leaves the remaining dimensions off, and a character other
  // than '0' turns its dimension on: "101" gives party and clerk, but neither department nor
  // project.
  for (int k = 0; k < int(flags.dimensions.size()) && k < fzhs.size(); ++k)
    flags.dimensions[size_t(k)] = fzhs.at(k) != QLatin1Char('0');
  return flags;
}

// "D01 - Sales" gives "D01"; the trim removes the blank left before the hyphen.
QString ItemIdOf(const QString& cell) {
  const qsizetype hyphen = cell.indexOf(QLatin1Char('-'));
  return (hyphen < 0 ? cell : cell.left(hyphen)).trimmed();
}

InitialItem ItemOf(const ClsWL& row) {
  InitialItem item;
  item.id = row.WLID.trimmed();
  item.accountCode = row.WLAccId.trimmed();
  item.number = row.WLCode;
  // This order must stay that of kDimensions, since flags, texts and line columns are matched by
  // index alone.
  item.items = {row.WLCustomer, row.WLDepartment, row.WLClerk, row.WLProject};
  item.date = row.WLDate;
  item.explanation = row.WLExplanation;
  item.debit = AmountOf(row.WLDebitAmount);
  item.credit = AmountOf(row.WLCreditAmount);
  return item;
}

std::optional<CheckFailure> CheckInitialItem(const InitialItem& item, const AccountFlags& flags,
                                             const QString& startDate) {
  if (!flags.byNumber) return CheckFailure{QStringLiteral("请选择正确往来核销科目"), InitialCol::Account};
  if (item.number.trimmed().isEmpty()) return Empty(InitialCol::Number);
  for (size_t k = 0; k < flags.dimensions.size(); ++k) {
    // k counts from 0 and dimensions from 1: k = 2 asks for OfDimension(3), 4 + 3 - 1 = 6, the
    // clerk's cell.
    if (flags.dimensions[k] && item.items[k].trimmed().isEmpty()) return Empty(InitialCol::OfDimension(int(k) + 1));
  }
  const QDate date = QDate::fromString(item.date.trimmed(), Qt::ISODate);
  // A date that does not parse gets the same message as a blank one.
  if (!date.isValid()) return Empty(InitialCol::Date);
  const QDate start = QDate::fromString(startDate, Qt::ISODate);
  // The start date itself passes, and a start date that cannot be parsed sets no limit.
  if (start.isValid() && date > start) {
    return CheckFailure{QStringLiteral("日期不能晚于账套启用日期（") + startDate + QStringLiteral("）"), InitialCol::Date};
  }
  if (item.explanation.trimmed().isEmpty()) return Empty(InitialCol::Explanation);
  if (Amount::Equal(item.debit, 0) && Amount::Equal(item.credit, 0)) {
    return CheckFailure{QStringLiteral("请输入借方或者贷方金额！"), InitialCol::Debit};
  }
  return std::nullopt;
}

// The trimmed id alone chooses between insert and update. The checks are not repeated here, so
// CheckInitialItem has to be run before this.
bool SaveInitialItem(const InitialItem& item, const AccountFlags& flags) {
  // Silent inside the write; told after it, with the reason when the set was started meanwhile.
  const bool saved = Opening::WriteBeforeStart(
      [&item, &flags] { return item.id.trimmed().isEmpty() ? Insert(item, flags) : Update(item, flags); });
  if (!saved) ModCommon::ShowMsg(Opening::SaveFailedText(kSaveFailed, QStringLiteral("ModInitialItems")));
  return saved;
}

}  // namespace ModItemLedger
