#include "accounts/AccountEntry.h"

#include "accounts/AccountCode.h"
#include "accounts/AccountGuards.h"
#include "accounts/AccountLookups.h"
#include "accounts/ChildUnderLeaf.h"
#include "accounts/ClsAccount.h"
#include "accounts/LeafAccountCache.h"
#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "widgets/KeyFilters.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SharedTransaction.h"

namespace ModCommon {
namespace {
QString& LastCode() {
  static QString code;
  return code;
}
}  // namespace
const QString& LastAccountCode() { return LastCode(); }
void SetLastAccountCode(const QString& code) { LastCode() = code; }
}  // namespace ModCommon

namespace ModAccountEntry {
namespace {

using Focus = ModAccountEntry::Focus;

Check Refuse(const QString& text, Focus focus) {
  ModCommon::MsgBox(text, Msg::Exclamation, QStringLiteral("提示信息"));
  return {false, focus};
}

// A database failure of the save, told and logged.
Save Failed() {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmAccountantEdit"), Database::LastError()));
  ModCommon::ShowMsg(ModCommon::GenericFailureText(QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                            QStringLiteral("frmAccountantEdit")),
                     Msg::OKOnly);
  return {SaveResult::Failed, Focus::None};
}

// An account that carries postings keeps the items and the currency they were made under: without
// its item flags the next close drops its item balances, and a foreign balance under another
// currency or kind is no longer revalued. Flags may be added. Why the change may not be made, not
// shown; "" when it may.
QString PostingSettingsRefusal(const ClsAccount& stored, const ClsAccount& changed) {
  if (ModAccount::KeepsPostingSettings(stored, changed)) return QString();
  const std::optional<QString> held = ModAccount::PostingsHeld(stored.AccountCode());
  if (held && held->isEmpty()) return QString();
  // The user is told what the account holds: an opening balance is no movement. A count that
  // failed refuses all the same, and says that it could not tell.
  const QString account = QStringLiteral("科目（") + stored.AccountCode() + QStringLiteral(" - ") + stored.AccountName() +
                          QStringLiteral("）");
  const QString why = held ? QStringLiteral("有") + *held : QStringLiteral("的发生额和余额读取失败");
  return account + why + QStringLiteral("，不能取消辅助核算或往来业务核算，也不能更改币种或外币核算。");
}

// The change of a stored account, judged and written in one transaction begun as the writer:
// another copy of the program may post on the account between a judgement and a later write.
// Nothing is shown; "" when written, the refusal when refused; nothing when it failed.
std::optional<QString> UpdateInTransaction(const ClsAccount& account) {
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return std::nullopt;
  const std::optional<ClsAccount> stored = ModAccount::GetAccount(account.AccountCode());
  if (!stored) return std::nullopt;
  const QString refusal = PostingSettingsRefusal(*stored, account);
  if (!refusal.isEmpty()) return refusal;
  // The new name and the full names below it are one write: stale full names would stay for good.
  const std::optional<std::vector<DbStatement>> names =
      ModAccount::FullNameStatementsFrom(account.AccountCode(), account.AccountName());
  if (!names) return std::nullopt;
  std::vector<DbStatement> batch{ModAccount::UpdateAccountStatement(account)};
  batch.insert(batch.end(), names->begin(), names->end());
  Platform::StepDone("account change checked");
  if (!Database::ExecuteBatch(batch) || !transaction.Commit()) return std::nullopt;
  return QString();
}

}  // namespace

int DefaultSide(int categoryIndex) { return categoryIndex == 1 || categoryIndex == 2 ? 2 : 1; }

int CategoryIndexOfCode(const QString& code) {
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) return 0;
  const QChar first = trimmed.front();
  if (first >= QLatin1Char('1') && first <= QLatin1Char('5')) return first.unicode() - u'1';
  return -1;
}

bool CheckSameAccname(const QString& code, const QString& name) {
  // A sibling test that cannot run must not let a namesake through.
  return SiblingNameFree(code, name).value_or(false);
}

std::optional<bool> SiblingNameFree(const QString& code, const QString& name) {
  const std::optional<DbValue> n = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Name = ?1 AND ACC_Code <> ?2 "
                     "AND substr(ACC_Code, 1, length(?3)) = ?3 AND length(ACC_Code) = length(?2)"),
      {name, code, ModAccount::GetParentCode(code)});
  if (!n) return std::nullopt;
  return n->ToInt64() == 0;
}

Check CheckData(const AccountEntry& entry) {
  const QString code = entry.code.trimmed();
  const QString name = entry.name.trimmed();
  // Levels that could not be read have been told: a code is not refused as misshapen for them.
  const std::optional<std::vector<int>> read = ModAccount::ReadLevelLengths();
  if (!read) return {false, Focus::None};
  const std::vector<int>& lengths = *read;
  QStringList parts;
  for (int n : lengths) parts << QString::number(n);

  if (entry.code.isEmpty()) return Refuse(QStringLiteral("科目编号不能为空。"), Focus::Code);
  if (!ModAccount::IsDigitCode(code) || !ModCommon::IsHalfWidth(code))
    return Refuse(QStringLiteral("科目编号必须是数字且必须是半角。"), Focus::NameIfEnabled);
  if (!ModAccount::CheckAccountCodeFormat(code, lengths))
    return Refuse(QStringLiteral("格式错误，正确格式为 ") + parts.join(QLatin1Char('-')), Focus::NameIfEnabled);
  // Quotes and percent signs break the LIKE searches and full names other windows build: refused
  // whichever window opened the editor.
  if (name.contains(QLatin1Char('\''))) {
    ModCommon::ShowMsg(QStringLiteral("科目名称中不能含有单引号。"), Msg::Exclamation);
    return {false, Focus::NameIfEnabled};
  }
  if (name.contains(QLatin1Char('%'))) {
    ModCommon::ShowMsg(QStringLiteral("科目名称中不能含有百分号。"), Msg::Exclamation);
    return {false, Focus::NameIfEnabled};
  }
  const int level = ModAccount::GetAccountLevel(code, lengths);
  // A chart that cannot be read tells nothing of the codes and names on it: said as what it is.
  const auto unread = [] {
    return Refuse(ModCommon::ReadFailureText(QStringLiteral("科目没有保存。"), QStringLiteral("ModAccountEntry")),
                  Focus::None);
  };
  if (entry.IsNew()) {
    if (level != 1) {
      const std::optional<bool> parent = ModAccount::AccountExistsChecked(ModAccount::GetParentCode(code, lengths));
      if (!parent) return unread();
      if (!*parent) return Refuse(QStringLiteral("上级科目不存在。"), Focus::Code);
    }
    const std::optional<bool> taken = ModAccount::AccountExistsChecked(code);
    if (!taken) return unread();
    if (*taken) return Refuse(QStringLiteral("科目编号已存在。"), Focus::Code);
  }
  const int position = entry.categoryIndex < 0 ? 0 : entry.categoryIndex;
  if (code.front().unicode() - u'1' != position)
    return Refuse(ModAccount::CategoryName(position + 1) + QStringLiteral(" 科目编号的第一位数字必须是 ") +
                      QString::number(position + 1),
                  Focus::NameIfEnabled);
  if (name.isEmpty()) return Refuse(QStringLiteral("科目名称不能为空。"), Focus::Name);
  const std::optional<bool> nameFree = SiblingNameFree(code, name);
  if (!nameFree) return unread();
  if (!*nameFree) return Refuse(QStringLiteral("同级科目中不能包含同名科目，请重新输入科目名称。"), Focus::Name);
  if (entry.quantity && entry.unit.trimmed().isEmpty())
    return Refuse(QStringLiteral("请输入计量单位。"), Focus::Unit);
  if (entry.IsNew() && level == 1)
    ModCommon::MsgBox(QStringLiteral("自定义的一级科目在结账之前余额必须为0，否则报表可能会不平。"), Msg::Exclamation,
                      QStringLiteral("提示信息"));
  return {true, Focus::None};
}

ClsAccount AccountOf(const AccountEntry& entry) {
  const QString code = entry.code.trimmed();
  ClsAccount account;
  account.SetAccountCode(code);
  account.SetAccountName(entry.name.trimmed());
  account.SetAccountLevel(ModAccount::GetAccountLevel(code));
  account.SetAccountType(entry.Category());
  account.SetRateType(entry.rateType);
  account.SetCurrencyType(entry.currencyCode);
  account.SetDebitCredit(entry.side);
  account.SetAccountWLHS(entry.currentAccount);
  account.SetIsQuantityCheck(entry.quantity ? 1 : 0);
  account.SetUnit(entry.quantity ? entry.unit.trimmed() : QString());
  const auto flag = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
  account.SetFZHS(QString() + flag(entry.customer) + flag(entry.department) + flag(entry.employee) +
                  flag(entry.project));
  return account;
}

Save SaveEntry(const AccountEntry& entry) {
  if (!ModRights::Check(ModRights::Operation::MasterData)) return {SaveResult::Refused, Focus::None};
  if (entry.currentAccount && !entry.customer && !entry.department && !entry.employee && !entry.project) {
    ModCommon::ShowMsg(QStringLiteral("选择了往来业务核算后请至少选择一项辅助核算！"), Msg::OKOnly);
    return {SaveResult::Refused, Focus::None};
  }
  const Check check = CheckData(entry);
  if (!check.ok) return {SaveResult::Refused, check.focus};
  const ClsAccount account = AccountOf(entry);
  ModCommon::SetLastAccountCode(entry.code);
  const QString code = account.AccountCode();
  if (entry.IsNew()) {
    if (account.AccountLevel() <= 0) return {SaveResult::Failed, Focus::None};
    switch (ModAccount::InsertAccountWithMoves(account)) {
      case ModAccount::AddResult::Declined: return {SaveResult::Declined, Focus::None};
      case ModAccount::AddResult::Failed: return {SaveResult::Failed, Focus::None};
      case ModAccount::AddResult::Saved: break;
    }
    ModAccount::StoreFullName(code);
  } else {
    const std::optional<QString> refusal = UpdateInTransaction(account);
    if (!refusal) return Failed();
    if (!refusal->isEmpty()) {
      Refuse(*refusal, Focus::None);
      return {SaveResult::Refused, Focus::None};
    }
  }
  ModAccountCache::TimAccount_Timer();
  return {SaveResult::Saved, Focus::None};
}

std::vector<Currency> Currencies() {
  std::vector<Currency> currencies;
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT Rat_Code, RAT_Type FROM TBL_Rate ORDER BY RAT_Serial"));
  // A list that cannot be read is told, never offered as a set without currencies.
  if (!rows) {
    ModCommon::ShowInternalError();
    return currencies;
  }
  for (int row = 0; row < rows->RecordCount(); ++row) {
    currencies.push_back({rows->Value(row, 0).ToString(), rows->Value(row, 1).ToString()});
  }
  return currencies;
}

}  // namespace ModAccountEntry
