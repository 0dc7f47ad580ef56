/*
 * Decides whether the accounts a document brings may be added to the open chart, without writing
 * anything. The codes the chart holds are read once into a set, the codes it lacks go into a
 * second set, and each lacking account is then tested for code format, stated level and parent.
 * The walk ends at the first account that fails, and a full pass returns the default verdict,
 * which is Fits.
 */
#include "entry/DefinitionAccounts.h"

#include <QSet>
#include <QStringList>
#include <optional>

#include "accounts/AccountCode.h"
#include "accounts/ChildUnderLeaf.h"
#include "data/Database.h"

namespace DefinitionFiles {
namespace {

AccountCheck Refuse(const ModDocument::AccountRecord& account, const QString& why) {
  return {AccountCheck::Verdict::Refused, QStringLiteral("导入失败：科目") + account.code + QStringLiteral("（") +
                                              account.name + QStringLiteral("）") + why};
}

}  // namespace

AccountCheck CheckNewAccounts(const std::vector<ModDocument::AccountRecord>& accounts) {
  const AccountCheck unreadable{AccountCheck::Verdict::Unreadable, {}};
  const std::vector<int> lengths = ModAccount::LevelLengths();
  const std::optional<Recordset> chart = Database::GetRecordset(QStringLiteral("SELECT ACC_Code FROM TBL_Account"));
  if (lengths.empty() || !chart) return unreadable;
  QSet<QString> held;
  for (int r = 0; r < chart->RecordCount(); ++r) held.insert(chart->Value(r, 0).ToString());
  // Filled before the checks start, so a child may stand ahead of its new parent in the file.
  QSet<QString> added;
  for (const ModDocument::AccountRecord& a : accounts) {
    if (!held.contains(a.code)) added.insert(a.code);
  }
  QStringList scheme;
  for (const int n : lengths) scheme << QString::number(n);

  for (const ModDocument::AccountRecord& a : accounts) {
    if (held.contains(a.code)) continue;
    if (!ModAccount::IsDigitCode(a.code) || !ModAccount::CheckAccountCodeFormat(a.code, lengths))
      return Refuse(a, QStringLiteral("的编号格式错误，正确格式为 ") + scheme.join(QLatin1Char('-')) + QStringLiteral("。"));
    const int level = ModAccount::GetAccountLevel(a.code, lengths);
    // The flag is needed beside the comparison because toInt gives 0 for text that is no number.
    bool isNumber = false;
    if (a.level.trimmed().toInt(&isNumber) != level || !isNumber)
      return Refuse(a, QStringLiteral("的级次与编号不符。"));
    if (level == 1) continue;
    const QString parent = ModAccount::GetParentCode(a.code, lengths);
    if (added.contains(parent)) continue;  // new itself, so it carries nothing yet
    if (!held.contains(parent)) return Refuse(a, QStringLiteral("的上级科目") + parent + QStringLiteral("不存在。"));
    // Asked only for a parent the chart holds; an empty answer ends the check as unreadable
    // instead of counting as a no.
    const std::optional<bool> usedLeaf = ModAccount::ParentIsUsedLeaf(a.code);
    if (!usedLeaf) return unreadable;
    if (*usedLeaf) {
      return Refuse(a, QStringLiteral("的上级科目") + parent +
                           QStringLiteral("是已有发生额或余额的明细科目。请先在会计科目中新增该科目，再导入。"));
    }
  }
  return {};
}

}  // namespace DefinitionFiles
