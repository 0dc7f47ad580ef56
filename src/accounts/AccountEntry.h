#pragma once

#include <QString>
#include <vector>

class ClsAccount;

// What the account editor holds when the user saves, and the rules it is held to. The window
// fills the entry from its controls; the checks and the save live here.
struct AccountEntry {
  QString mode;              // "NEW", "select" or "EDIT" (any other value saves as "EDIT")
  QString code;              // as typed
  QString name;              // as typed
  int categoryIndex = 0;     // position in the category list (0 资产 .. 4 损益); -1 when none
  QString currencyCode;      // Rat_Code of the chosen currency
  int rateType = 3;          // 1 日结, 2 月结, 3 不进行外币核算; 0 when none is chosen
  int side = 1;              // 1 借方, 2 贷方; 0 when none is chosen
  bool quantity = false;
  QString unit;
  bool customer = false;     // 往来
  bool department = false;   // 部门
  bool employee = false;     // 职员
  bool project = false;      // 项目
  bool currentAccount = false;  // 往来业务核算

  bool IsNew() const { return mode == QLatin1String("NEW") || mode == QLatin1String("select"); }
  int Category() const { return categoryIndex < 0 ? 1 : categoryIndex + 1; }
};

namespace ModAccountEntry {

// Where the editor puts the focus after a refusal.
enum class Focus { None, Code, Name, NameIfEnabled, Unit };

struct Check {
  bool ok = false;
  Focus focus = Focus::None;
};

// The editor's ordered checks, each refusal told to the user in its own words. The notice about
// custom top-level accounts is shown on the way and does not refuse.
Check CheckData(const AccountEntry& entry);
// True when no other account of the same length under the same parent has that name.
bool CheckSameAccname(const QString& code, const QString& name);
// The same, nothing when the chart could not be read.
std::optional<bool> SiblingNameFree(const QString& code, const QString& name);
// The record the entry stores.
ClsAccount AccountOf(const AccountEntry& entry);
// The side a category takes by default: 资产, 成本, 损益 借方 (1); 负债, 权益 贷方 (2).
int DefaultSide(int categoryIndex);
// The category list position a code implies: the first digit 1..5 less one; 0 for an empty code;
// -1 (no change) for anything else.
int CategoryIndexOfCode(const QString& code);

enum class SaveResult { Saved, Refused, Declined, Failed };
struct Save {
  SaveResult result = SaveResult::Refused;
  Focus focus = Focus::None;
};
// The save of the editor: the checks, then the insert (with the child-under-used-leaf move) or the
// update, the stored full names and the rebuilt leaf-account cache.
Save SaveEntry(const AccountEntry& entry);

// The set's currencies, in the rate table's order, for the editor's currency list; none when they
// cannot be read (told).
struct Currency {
  QString code;
  QString name;
};
std::vector<Currency> Currencies();

}  // namespace ModAccountEntry

namespace ModCommon {
// The code of the editor's last save attempt that passed its checks.
const QString& LastAccountCode();
void SetLastAccountCode(const QString& code);
}  // namespace ModCommon
