/*
 * Checks and saves what the currency editor holds, and deletes a currency after asking. SaveRate
 * runs CheckRate first and hands a broken rule back to the caller, then updates or inserts through
 * ModRate depending on the mode. DeleteCurrency tests for use twice, before the question and again
 * within the delete, and maps each outcome to a result. Both entry points turn away a refused role
 * before touching the table.
 */
#include "masterdata/RateEntry.h"

#include "widgets/KeyFilters.h"
#include "widgets/NumberBox.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ItemRules.h"
#include "masterdata/ModRate.h"

namespace ModRateEntry {
namespace {

Refusal Rule(const char* message, Field field) { return Refusal{QString::fromUtf8(message), field, false}; }
Refusal Internal() { return Refusal{QStringLiteral("程序发生内部错误！"), Field::None, true}; }

// How many rows match; nothing when the query failed.
std::optional<qint64> Count(const QString& condition, const DbParams& params) {
  // The condition becomes part of the SQL text, so it must be fixed wording with placeholders;
  // typed values belong in the parameters.
  const std::optional<DbValue> n =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Rate WHERE ") + condition, params);
  if (!n) return std::nullopt;
  return n->ToInt64();
}

bool IsNew(const RateEntry& entry) { return entry.mode == QLatin1String("NEW"); }
bool IsEdit(const RateEntry& entry) { return entry.mode == QLatin1String("EDIT"); }

}  // namespace

std::optional<double> RateValue(const QString& text) { return ModCommon::BoxValue(text); }

// The order of the tests decides which message the user sees, since the first broken rule ends the
// check. The two counts come before all of them, so a table that cannot be read gives the internal
// error even for an empty entry.
std::optional<Refusal> CheckRate(const RateEntry& entry) {
  const QString code = entry.code.trimmed();
  const QString name = entry.name.trimmed();
  const QString rate = entry.rate.trimmed();
  const std::optional<qint64> sameName = Count(QStringLiteral("RAT_Type = ?"), {name});
  const std::optional<qint64> sameCode = Count(QStringLiteral("Rat_Code = ?"), {code});
  if (!sameName || !sameCode) return Internal();
  if (code.isEmpty()) return Rule("币种代码不能为空！", Field::Code);
  if (name.isEmpty()) return Rule("币种名称不能为空！", Field::Name);
  if (rate.isEmpty()) return Rule("汇率不能为空！", Field::Rate);
  if (code.size() > 20) return Rule("币种代码长度不能超过20！", Field::Code);
  if (name.size() > 4) return Rule("币种名称长度不能超过4！", Field::Name);
  const std::optional<double> value = RateValue(rate);
  // The text must both parse as a number and be half-width; passing one test is not enough.
  if (!value || !ModCommon::IsHalfWidth(rate)) return Rule("汇率必须为半角数字！", Field::Rate);
  const qsizetype point = rate.indexOf(QLatin1Char('.'));
  // Counts the characters after the point: "7.1234" gives 6 - 1 - 1 = 4 and passes, "7.12345"
  // gives 5 and is refused. Without a point the index is -1 and the test is skipped.
  if (point >= 0 && rate.size() - point - 1 > 4) return Rule("汇率的小数位数不能大于4！", Field::Rate);
  if (IsNew(entry) && *sameCode > 0) return Rule("该币种代码已存在，无法添加！", Field::Code);
  if (IsNew(entry) && *sameName > 0) return Rule("该币种名称已存在，无法添加！", Field::Name);
  if (IsEdit(entry)) {
    // Rows with the entry's own code are left out, so saving a currency under its unchanged name
    // is no clash.
    const std::optional<qint64> other = Count(QStringLiteral("Rat_Code <> ? AND RAT_Type = ?"), {code, name});
    if (!other) return Internal();
    if (*other > 0) return Rule("该币种名称已存在，无法修改！", Field::Name);
  }
  // Tested on the parsed value, so "0.00" is refused like "0". Coming last, it lets a name or code
  // clash be told first.
  if (*value == 0) return Rule("汇率不能为0！", Field::Rate);
  return std::nullopt;
}

Save SaveRate(const RateEntry& entry) {
  if (ModMasterData::RefusedToRole()) return {};
  Save save;
  save.refusal = CheckRate(entry);
  if (save.refusal) return save;
  const QString code = entry.code.trimmed();
  const QString name = entry.name.trimmed();
  // CheckRate has already refused text without a value; the 0 merely satisfies the optional.
  const double rate = RateValue(entry.rate).value_or(0);
  int written = 0;
  if (IsEdit(entry)) {
    // Only an edit needs the serial, to find its row; a new currency is inserted without one.
    bool number = false;
    const qint64 serial = entry.serial.trimmed().toLongLong(&number);
    if (!number) {
      ModCommon::ShowInternalError(QStringLiteral("汇率编辑"));
      return save;
    }
    written = ModRate::UpdateRate(serial, code, name, entry.date, rate);
  } else if (IsNew(entry)) {
    written = ModRate::InsertRate(code, name, entry.date, rate);
  } else {
    // A mode that is neither "EDIT" nor "NEW" writes nothing and shows nothing, though the entry
    // has passed the checks.
    return save;
  }
  save.saved = written >= 0;
  return save;
}

DeleteResult DeleteCurrency(const QString& serial) {
  if (ModMasterData::RefusedToRole()) return DeleteResult::Refused;
  // Shared by the first check and the guard's answer, so a currency found in use at either point
  // is told in the same words.
  const auto refuse = [] {
    ModCommon::MsgBox(QStringLiteral("该币种已被使用,不可以删除。"), Msg::OKOnly | Msg::Exclamation,
                      QStringLiteral("提示信息"));
    return DeleteResult::Refused;
  };
  const auto failed = [] {
    const QString where = QStringLiteral("ModRateEntry.DeleteCurrency");
    // A damaged year is told in its own words, not as the program's fault.
    if (!ModCommon::ToldDamage(where))
      ModCommon::ShowMsg(ModCommon::GenericFailureText(QStringLiteral("执行数据库操作时程序发生内部错误！"), where), Msg::OKOnly);
    return DeleteResult::Failed;
  };
  // A use that cannot be read is no use: the delete fails, and says why.
  const std::optional<bool> used = ModRate::ReadCurrencyUse(serial);
  if (!used) return failed();
  // A serial that is no number counts as used and ends here, so the conversion for the delete
  // below only meets text that has already parsed.
  if (*used) return refuse();
  if (ModCommon::MsgBox(QStringLiteral("确定删除这条记录吗？"), Msg::OKCancel | Msg::Question, QStringLiteral("提示信息")) !=
      Msg::OK)
    return DeleteResult::Cancelled;
  // Asked again where it is deleted: an account may have taken the currency since the question.
  switch (ModRate::DeleteRate(serial.trimmed().toLongLong()).step) {
    case ModMasterData::GuardedDelete::Step::Done: return DeleteResult::Deleted;
    // Reached when an account took the currency while the question was open; nothing has been
    // deleted then.
    case ModMasterData::GuardedDelete::Step::InUse: return refuse();
    // Leaves the switch for the shared failure message at the end.
    case ModMasterData::GuardedDelete::Step::Failed: break;
  }
  return failed();
}

}  // namespace ModRateEntry
