/*
 * Answers the questions the ledger query dialog asks about accounts and periods, and checks its
 * choice before a ledger opens. CheckLedgerChoice fills in a missing code and then runs its checks
 * from existence to account kind, stopping at the first refusal. BuildAccountRange turns two codes
 * into the leaf accounts worth showing, and RequestFor makes one account's request from the query.
 * Failed reads are kept apart from negative answers where the caller could confuse the two.
 */
#include "books/LedgerQueries.h"

#include "books/LedgerRows.h"

#include <algorithm>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "opening/OpeningPeriod.h"
#include "transfers/ModAmount.h"

namespace Books {
namespace {

// Every code of the chart in binary order, so that the codes under a code follow it directly.
std::optional<QStringList> ChartCodes() {
  // An empty chart gives an empty list and a failed read gives nullopt, so callers can tell the
  // two apart.
  const auto rs = Database::GetRecordset(QStringLiteral("SELECT ACC_Code FROM TBL_Account"));
  if (!rs) return std::nullopt;
  QStringList codes;
  codes.reserve(rs->RecordCount());
  for (int i = 0; i < rs->RecordCount(); ++i) codes.append(rs->Value(i, 0).ToString());
  std::sort(codes.begin(), codes.end());
  return codes;
}

// The field name becomes part of the SQL text and so has to be a fixed column name; only the code
// is bound. A failed read and an unknown code both give nullopt.
std::optional<QString> AccountField(const QString& field, const QString& code) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT ") + field + QStringLiteral(" FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (!rs || rs->RecordCount() == 0) return std::nullopt;
  return rs->Value(0, 0).ToString();
}

}  // namespace

LedgerMode LedgerModeOf(const QString& mode) {
  if (mode == QLatin1String("frmCurrency")) return LedgerMode::Currency;
  if (mode == QLatin1String("frmQuantity")) return LedgerMode::Quantity;
  return LedgerMode::Detail;
}

QString LedgerModeName(LedgerMode mode) {
  switch (mode) {
    case LedgerMode::Currency: return QStringLiteral("frmCurrency");
    case LedgerMode::Quantity: return QStringLiteral("frmQuantity");
    case LedgerMode::Detail: break;
  }
  return QStringLiteral("frmDetail");
}

QString LedgerTitle(LedgerMode mode) {
  switch (mode) {
    case LedgerMode::Currency: return QStringLiteral("复币式账查询条件");
    case LedgerMode::Quantity: return QStringLiteral("数量金额明细账查询条件");
    case LedgerMode::Detail: break;
  }
  return QStringLiteral("日记账/明细账查询条件");
}

bool IsExist(const QString& code, bool* read) {
  const auto value = Database::GetValue(QStringLiteral("SELECT 1 FROM TBL_Account WHERE ACC_Code = ? LIMIT 1"), {code});
  // An absent result means the read failed; a result without a value means no such account.
  if (read) *read = value.has_value();
  return value && value->HasValue();
}

bool IsForeignCurrency(const QString& code) {
  const auto currency = AccountField(QStringLiteral("ACC_BZ"), code);
  if (!currency || currency->isEmpty()) return false;
  const auto base = Database::GetValue(QStringLiteral("SELECT AWI_BWBCode FROM TBL_AccountWrapInfo LIMIT 1"));
  const QString baseCode = base ? base->ToString() : QString();
  return currency->toUpper() != baseCode.toUpper();
}

bool IsQuantity(const QString& code) {
  const auto rs = Database::GetRecordset(QStringLiteral("SELECT ACC_Quantity FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (!rs) {
    ModCommon::ShowInternalError();
    return false;
  }
  // An unknown code has no row and counts as an account without quantities, with no message.
  return rs->RecordCount() > 0 && rs->Value(0, 0).ToInt() == 1;
}

bool IsLeafAccount(const QString& code) {
  const auto codes = ChartCodes();
  if (!codes) {
    ModCommon::ShowInternalError();
    return false;
  }
  // The code matches itself, so a leaf counts exactly 1; 1001 with a sub-account 100101 counts 2.
  // A code missing from the chart could also count 1 through a single longer code, so existence
  // has to be checked first.
  const auto under = std::count_if(codes->begin(), codes->end(), [&](const QString& c) { return c.startsWith(code); });
  return under == 1;
}

QStringList BuildAccountRange(const QString& fromCode, const QString& toCode, int startMonth, int endMonth) {
  const auto codes = ChartCodes();
  if (!codes) {
    ModLog::WriteErrorLog(QStringLiteral("BuildAccountRange\t") + Database::LastError());
    ModCommon::ShowInternalError(QStringLiteral("账本查询条件"));
    return {};
  }
  QStringList range;
  for (qsizetype i = 0; i < codes->size(); ++i) {
    const QString& code = codes->at(i);
    // Sorted, a code's descendants follow it directly: a leaf is a code the next one does not extend.
    const bool leaf = i + 1 == codes->size() || !codes->at(i + 1).startsWith(code);
    if (!leaf) continue;
    // The prefix tests take in what text order leaves out: from 1001 to 1002, the leaf 100201
    // sorts after 1002 but lies under it. With the codes reversed nothing lies between them, yet
    // the leaves under either still count.
    const bool inRange = (code >= fromCode && code <= toCode) || code.startsWith(fromCode) || code.startsWith(toCode);
    if (!inRange) continue;
    bool read = true;
    const bool booked = ModAmount::HasAccountVouchers(code, startMonth, endMonth, &read);
    // An account the reading could not ask about is not left out as one without vouchers: there
    // is no range to give.
    if (!read) {
      ModCommon::ShowInternalError(QStringLiteral("账本查询条件"));
      return {};
    }
    // The balance is asked for only when the account has no vouchers in the months; an idle
    // account with a balance brought forward stays in.
    if (booked || !Amount::IsZero(ModAmount::GetPriorClosingBalance(code, startMonth))) range.append(code);
  }
  return range;
}

std::vector<int> LedgerPeriods() {
  const int first = Opening::FirstBookMonth();
  const int last = ModAccountWrap::AccountWrap().GetCurrentRange(true);
  std::vector<int> months;
  // A last period before the first gives an empty list.
  for (int p = first; p <= last; ++p) months.push_back(p);
  return months;
}

QDate LedgerDefaultDate() { return ModAccountWrap::GetCurrentRangeEndDate(); }

std::optional<LedgerRefusal> CheckLedgerChoice(LedgerChoice& choice) {
  const bool detail = choice.Mode == LedgerMode::Detail;
  if (detail) {
    // One empty box takes the other's code, so a single account becomes a range from itself to
    // itself. When both are empty neither line changes anything, and the next check refuses.
    if (choice.Code.trimmed().isEmpty() && !choice.CodeTo.trimmed().isEmpty()) choice.Code = choice.CodeTo;
    if (choice.CodeTo.trimmed().isEmpty() && !choice.Code.trimmed().isEmpty()) choice.CodeTo = choice.Code;
  }
  const QString code = choice.Code.trimmed();
  if (code.isEmpty()) return LedgerRefusal{QStringLiteral("请选择会计科目。"), LedgerFocus::Code};
  const QString missing = QStringLiteral("该科目代码不存在，请选择会计科目。");
  // A chart that cannot be read says nothing of the code: the failure is told, and nothing else.
  const auto unread = [] {
    ModCommon::ShowInternalError(QStringLiteral("账本查询条件"));
    // The refusal has no text, but it is still a refusal: returning nullopt here would let the
    // query pass unchecked.
    return LedgerRefusal{};
  };
  bool read = true;
  // In the detail mode a wrong first code empties both boxes, in the other modes only the first.
  if (!IsExist(code, &read)) return read ? LedgerRefusal{missing, LedgerFocus::Code, true, detail} : unread();
  // The detail ledger accepts a parent account because BuildAccountRange resolves it to its
  // leaves; the other two ledgers show one account and need a leaf.
  if (!detail && !IsLeafAccount(code)) return LedgerRefusal{QStringLiteral("请选择最底层科目。"), LedgerFocus::Code};
  if (detail && !IsExist(choice.CodeTo.trimmed(), &read)) {
    // The first code has passed by now, so only the last-code box is emptied.
    return read ? LedgerRefusal{missing, LedgerFocus::CodeTo, false, true} : unread();
  }
  if (choice.EndMonth < choice.StartMonth)
    return LedgerRefusal{QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。")};
  if (choice.Mode == LedgerMode::Currency && !IsForeignCurrency(code))
    return LedgerRefusal{QStringLiteral("该科目不是外币科目，请选择外币科目。"), LedgerFocus::Code};
  if (choice.Mode == LedgerMode::Quantity && !IsQuantity(code))
    return LedgerRefusal{QStringLiteral("该科目不是数量核算科目，请选择数量核算科目。"), LedgerFocus::Code};
  return std::nullopt;
}

bool IsRefusedCodeCharacter(QChar c) {
  static const QString refused = QStringLiteral("*',-./;[\\]=");
  return refused.contains(c);
}

LedgerRequest RequestFor(const LedgerQuery& query, const QString& code) {
  LedgerRequest request;
  request.Code = code;
  // A text that is no ISO date gives an invalid QDate, not an error.
  request.SelectedDate = QDate::fromString(query.SelectedDate, Qt::ISODate);
  request.startMonth = query.startMonth;
  request.EndMonth = query.EndMonth;
  request.BillStatus = query.BillStatus;
  return request;
}

}  // namespace Books
