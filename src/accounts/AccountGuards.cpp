/*
 * Counts the rows that refer to an account and turns the counts into answers about deleting or
 * changing it. AccountUseRefusal runs each entry of one rule table through Uses and words the
 * refusal for the leading group, while PostingsHeld stops at the first kind of holding it finds
 * and CarriesPostings reduces that to yes or no. A count that cannot be read travels up as
 * nullopt, so callers must test for it before reading the answer. KeepsPostingSettings runs no
 * count: it compares two records.
 */
#include "accounts/AccountGuards.h"

#include <optional>
#include <vector>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"

namespace ModAccount {
namespace {

// The non-zero test over the eighteen balance columns of TBL_Rest.
const QString kNonZeroRest = QStringLiteral(
    "(RST_DebitAmountQC<>0 OR RST_CreditAmountQC<>0 OR RST_DebitAmountBQ<>0 OR RST_CreditAmountBQ<>0 "
    "OR RST_DebitAmountQM<>0 OR RST_CreditAmountQM<>0 OR RST_CurrencyDebitQC<>0 OR RST_CurrencyCreditQC<>0 "
    "OR RST_CurrencyDebitBQ<>0 OR RST_CurrencyCreditBQ<>0 OR RST_CurrencyDebitQM<>0 OR RST_CurrencyCreditQM<>0 "
    "OR RST_QuantityDebitQC<>0 OR RST_QuantityCreditQC<>0 OR RST_QuantityDebitBQ<>0 OR RST_QuantityCreditBQ<>0 "
    "OR RST_QuantityDebitQM<>0 OR RST_QuantityCreditQM<>0)");

// The outer brackets matter: the text is appended after "account = ? AND", and without them the
// ORs would let in rows of other accounts. The same holds for kNonZeroRest.
const QString kNonZeroItemRest = QStringLiteral(
    "(CSR_DebitAmountQC<>0 OR CSR_CreditAmountQC<>0 OR CSR_DebitAmountBQ<>0 OR CSR_CreditAmountBQ<>0 "
    "OR CSR_DebitAmountQM<>0 OR CSR_CreditAmountQM<>0)");

struct Use {
  QString table;
  QString column;  // the account column; several columns are tested one by one
  QString extra;   // a further condition
};

// Groups of uses, each with its message.
enum class Group { Postings, SimpleTemplate, VoucherTemplate, Transfer, Definition };

// One column tested for one message group. A table with several account columns takes one rule for
// each, as TBL_GLInfo does with three.
struct Rule {
  Group group;
  Use use;
};

// Built on the first call and kept. A new place that stores account codes needs a row here, or
// AccountUseRefusal will not see it.
const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules{
      {Group::Postings, {QStringLiteral("TBL_BillDetail"), QStringLiteral("DTL_AccountCode"), {}}},
      {Group::Postings, {QStringLiteral("TBL_Rest"), QStringLiteral("RST_AccId"), kNonZeroRest}},
      {Group::Postings, {QStringLiteral("TBL_GLInfo"), QStringLiteral("GLI_ZJFYAccCode"), {}}},
      {Group::Postings, {QStringLiteral("TBL_GLInfo"), QStringLiteral("GLI_GDZCAccCode"), {}}},
      {Group::Postings, {QStringLiteral("TBL_GLInfo"), QStringLiteral("GLI_LJZJAccCode"), {}}},
      {Group::Postings, {QStringLiteral("TBL_Business"), QStringLiteral("DTL_AccountCode"), {}}},
      {Group::Postings, {QStringLiteral("TBL_FZHSRest"), QStringLiteral("CSR_AccCode"), kNonZeroItemRest}},
      {Group::SimpleTemplate, {QStringLiteral("TBL_SummaryAccountant"), QStringLiteral("SMR_DebitAccountCode"), {}}},
      {Group::SimpleTemplate, {QStringLiteral("TBL_SummaryAccountant"), QStringLiteral("SMR_CreditAccountCode"), {}}},
      {Group::VoucherTemplate, {QStringLiteral("TBL_SummaryAccount"), QStringLiteral("SMR_AccountCode"), {}}},
      {Group::Transfer, {QStringLiteral("TBL_AutoBillDetail"), QStringLiteral("ABD_AccountCode"), {}}},
      {Group::Definition, {QStringLiteral("TBL_ServiceAccount"), QStringLiteral("SVA_AccCode"), {}}},
  };
  return rules;
}

// Whether the table names the account; nothing when the count cannot be read.
std::optional<bool> Uses(const Use& use, const QString& code) {
  // A table or column that HasTable does not find counts as no use, so it cannot block a delete
  // the way a failed count does.
  if (!Database::HasTable(use.table, use.column)) return false;
  QString sql = QStringLiteral("SELECT count(*) FROM ") + use.table + QStringLiteral(" WHERE ") + use.column +
                QStringLiteral(" = ?");
  if (!use.extra.isEmpty()) sql += QStringLiteral(" AND ") + use.extra;
  const std::optional<DbValue> n = Database::GetValue(sql, {code});
  if (!n) return std::nullopt;
  return n->ToInt64() > 0;
}

// The group alone picks the wording; `named` is the finished "code - name" text. The empty return
// after the switch is reached only by a value outside the enum.
QString Message(Group group, const QString& named) {
  switch (group) {
    case Group::Postings: return QStringLiteral("科目（") + named + QStringLiteral("）有发生额，不能删除该科目。");
    case Group::SimpleTemplate:
      return QStringLiteral("简易模板里使用了科目（") + named + QStringLiteral("），不能删除该科目。");
    case Group::VoucherTemplate:
      return QStringLiteral("凭证模板里使用了科目（") + named + QStringLiteral("），不能删除该科目。");
    case Group::Transfer:
      return QStringLiteral("自动转账里使用了科目（") + named + QStringLiteral("），不能删除该科目。");
    case Group::Definition:
      return QStringLiteral("业务定义里使用了科目（") + named + QStringLiteral("），不能删除该科目。");
  }
  return {};
}

// Upper case on both branches, so "usd" and "USD" compare as the same currency.
QString CurrencyOf(const ClsAccount& account) {
  return account.CurrencyType().isEmpty() ? ModAccountWrap::AccountWrap().GetBWBCode().toUpper()
                                          : account.CurrencyType().toUpper();
}

// 0 is what a record keeps when the stored kind is null; it is read as 3, so moving from 0 to 3 is
// no change.
int RateKindOf(const ClsAccount& account) { return account.RateType() == 0 ? 3 : account.RateType(); }

}  // namespace

QString NonZeroItemRest() { return kNonZeroItemRest; }

// The order of the queries is the order of precedence: an account with both voucher lines and a
// balance is reported as "发生额". Each query must take the code as its single bound value.
std::optional<QString> PostingsHeld(const QString& code) {
  struct Held {
    QString what;
    QString sql;
  };
  std::vector<Held> queries{
      {QStringLiteral("发生额"), QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = ?")},
      {QStringLiteral("余额"), QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_AccId = ? AND ") + kNonZeroRest}};
  // These two tables are asked about only when present, since a query on an absent one would fail
  // and turn the whole answer into nullopt.
  if (Database::HasTable(QStringLiteral("TBL_Business"), QStringLiteral("DTL_AccountCode")))
    queries.push_back({QStringLiteral("往来业务"), QStringLiteral("SELECT count(*) FROM TBL_Business WHERE DTL_AccountCode = ?")});
  if (Database::HasTable(QStringLiteral("TBL_FZHSRest"), QStringLiteral("CSR_AccCode")))
    queries.push_back({QStringLiteral("核算项目余额"),
                       QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = ? AND ") + kNonZeroItemRest});
  for (const Held& held : queries) {
    // A count that failed must not pass for none.
    const std::optional<DbValue> n = Database::GetValue(held.sql, {code});
    if (!n) return std::nullopt;
    if (n->ToInt64() > 0) return held.what;
  }
  return QString();
}

// An empty text means nothing is held and gives false; nullopt is passed on rather than read as
// false.
std::optional<bool> CarriesPostings(const QString& code) {
  const std::optional<QString> held = PostingsHeld(code);
  if (!held) return std::nullopt;
  return !held->isEmpty();
}

bool KeepsPostingSettings(const ClsAccount& stored, const ClsAccount& changed) {
  const bool flags[][2] = {{stored.IsCustomerCheck(), changed.IsCustomerCheck()},
                           {stored.IsDepartmentCheck(), changed.IsDepartmentCheck()},
                           {stored.IsEmployeeCheck(), changed.IsEmployeeCheck()},
                           {stored.IsProjectCheck(), changed.IsProjectCheck()},
                           {stored.IsWLHS(), changed.IsWLHS()}};
  for (const auto& flag : flags) {
    // Only switching a flag off refuses. Customer 0 to 1 passes, 1 to 0 returns false.
    if (flag[0] && !flag[1]) return false;
  }
  return CurrencyOf(stored) == CurrencyOf(changed) && RateKindOf(stored) == RateKindOf(changed);
}

std::optional<QString> AccountUseRefusal(const QString& code) {
  // Every count first, then the first group that has a hit speaks.
  std::optional<Group> hit;
  for (const Rule& rule : Rules()) {
    const std::optional<bool> used = Uses(rule.use, code);
    // A failed count ends the check even when an earlier rule already had a hit, so no refusal is
    // given on partial knowledge.
    if (!used) return std::nullopt;
    // The enum order decides, not the row order: hits in Transfer (3) and SimpleTemplate (1)
    // report the simple template. Reordering Group therefore changes which message is shown.
    if (*used && (!hit || static_cast<int>(rule.group) < static_cast<int>(*hit))) hit = rule.group;
  }
  if (!hit) return QString();
  return Message(*hit, code + QStringLiteral(" - ") + GetAccountName(code));
}

}  // namespace ModAccount
