/*
 * Holds the rules for editing and deleting entries of four code lists that fixed-asset cards refer
 * to. A constant table ties a list's key and number to its captions and to the card column that
 * uses it; the usage check builds its query from that table, and deletion relies on the check. An
 * edit is first judged by CheckData and then turned into a record by Applied, which checks nothing
 * itself. The text helpers shape what the rate and years boxes show.
 */
#include "assets/KindChecks.h"

#include <QRegularExpression>
#include <array>

#include "widgets/NumberBox.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/VbFormat.h"

namespace ModKindChecks {
namespace {

// The table is built on the first call and lives until the program ends, so the pointers ListOfKey
// and ListOfIndex hand out stay valid and need no release.
const std::array<KindListInfo, 4>& Lists() {
  static const std::array<KindListInfo, 4> lists{{
      {QStringLiteral("GDZCType"), ClsCommonKind::AssetCategories, QStringLiteral("固定资产类别"),
       QStringLiteral("新增固定资产类别"), QStringLiteral("修改固定资产类别"), QStringLiteral("GLI_GDZCType")},
      {QStringLiteral("GDZCAddType"), ClsCommonKind::AcquisitionMethods, QStringLiteral("固定资产增加方式"),
       QStringLiteral("新增固定资产增加方式"), QStringLiteral("修改固定资产增加方式"),
       QStringLiteral("GLI_GDZCAddType")},
      {QStringLiteral("GDZCUseType"), ClsCommonKind::UseStates, QStringLiteral("使用状况"),
       QStringLiteral("新增使用状况"), QStringLiteral("修改使用状况"), QStringLiteral("GLI_GDZCUseType")},
      {QStringLiteral("GDZCCutType"), ClsCommonKind::DisposalMethods, QStringLiteral("固定资产减少方式"),
       QStringLiteral("新增固定资产减少方式"), QStringLiteral("修改固定资产减少方式"),
       QStringLiteral("GLI_GDZCCutType")},
  }};
  return lists;
}

const QString kYearsPattern = QStringLiteral("############");
const QString kNumberMessage = QStringLiteral("请输入数字!");

// What the rate box's keys can build: digits with at most one point.
bool IsRateText(const QString& text) {
  // Both digit runs are optional, so "", "5.", ".5" and "12.5" match while "1.2.3", "-1" and "1,5"
  // do not. A lone point would match too, hence the separate test below. An empty rate is
  // accepted.
  static const QRegularExpression rate(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
  return rate.match(text).hasMatch() && text != QStringLiteral(".");
}

bool IsDigits(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return digits.match(text).hasMatch();
}

}  // namespace

const KindListInfo* ListOfKey(const QString& key) {
  for (const KindListInfo& list : Lists()) {
    if (list.key == key) return &list;
  }
  return nullptr;
}

const KindListInfo* ListOfIndex(int index) {
  for (const KindListInfo& list : Lists()) {
    if (list.index == index) return &list;
  }
  return nullptr;
}

std::optional<bool> CheckUsedKind(int index, int kindId) {
  const KindListInfo* list = ListOfIndex(index);
  // The column comes from the fixed table above, never from the user.
  const QString sql = list ? QStringLiteral("select count(*) from TBL_GLInfo where %1 = ?").arg(list->usedColumn)
                           : QStringLiteral("select count(*) from TBL_GLInfo");
  // The entry's ID is bound as a value, but a column name cannot be bound, which is why it is put
  // into the SQL text. Without a list there is no placeholder and so no parameter.
  const std::optional<DbValue> count =
      list ? Database::GetValue(sql, {DbValue(kindId)}) : Database::GetValue(sql);
  if (!count || !count->HasValue()) return std::nullopt;
  return count->ToInt() > 0;
}

// For "  a b " first stops at 2 and last at 5, giving "a b". A text of spaces alone ends with
// first equal to last and gives an empty text. Unlike QString::trimmed, tabs and other white space
// stay.
QString TrimSpaces(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
  while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
  return text.mid(first, last - first);
}

// An entry being edited finds itself in the list, so its original name is let through: "Cars"
// retyped as "Cars " trims to "Cars" and is not taken.
bool IsNameTaken(const QString& name, const QString& originalName, const ModCommonKind::KindList& coll) {
  const QString trimmed = TrimSpaces(name);
  return ModCommonKind::FindKindByName(trimmed, coll) != nullptr && trimmed != originalName;
}

std::optional<Refusal> CheckData(const KindInput& input, bool category, const QString& originalName,
                                 const ModCommonKind::KindList& coll) {
  const int exclamation = Msg::OKOnly + Msg::Exclamation;
  if (TrimSpaces(input.name).isEmpty()) return Refusal{QStringLiteral("请输入名称。"), Field::Name, exclamation, true};
  if (IsNameTaken(input.name, originalName, coll)) {
    return Refusal{QStringLiteral("已存在相同名称，请重新输入名称。"), Field::Name, exclamation, true};
  }
  if (!category) return std::nullopt;
  // A text pasted past the boxes' key rules is refused as the boxes themselves refuse one.
  if (!IsRateText(TrimSpaces(input.rate))) return Refusal{kNumberMessage, Field::Rate, exclamation, true};
  const QString years = TrimSpaces(input.years);
  // Tested before IsDigits, which also fails on an empty text and would give the less fitting
  // number message.
  if (years.isEmpty()) return Refusal{QStringLiteral("使用年限不能为空！"), Field::Years, Msg::OKOnly, false};
  if (!IsDigits(years)) return Refusal{kNumberMessage, Field::Years, exclamation, true};
  // Leading zeros pass, "010" counting as 10, while "000" is refused. A digit run too long for 64
  // bits converts to 0 and is refused here as well.
  if (years.toLongLong() <= 0) {
    return Refusal{QStringLiteral("使用年限应该要大于0！"), Field::Years, Msg::OKOnly, false};
  }
  return std::nullopt;
}

// Works on a copy, so the caller's entry is unchanged if the later save fails. For a list other
// than categories, VALUE and Ext keep what they held.
ClsCommonKind Applied(const ClsCommonKind& kind, int index, const KindInput& input, bool category) {
  ClsCommonKind applied = kind;
  applied.Index = index;
  applied.KeyName = TrimSpaces(input.name);
  if (category) {
    applied.VALUE = TrimSpaces(input.rate);
    applied.Ext = TrimSpaces(input.years);
  }
  return applied;
}

QString RateText(const QString& text) {
  const QString trimmed = TrimSpaces(text);
  // The number filter's Enter compares the box with exactly this text to clear it on focus, so the
  // two must change together; the same holds for the "0" of YearsText.
  if (trimmed.isEmpty()) return QStringLiteral("0.0000");
  return ModFormat::FormatNumber(ModCommon::BoxValue(trimmed).value_or(0.0), QStringLiteral("#0.#000"));
}

QString YearsTyped(const QString& text) { return ModCommon::FormatNumberBlank(text, kYearsPattern); }

QString YearsText(const QString& text) {
  const QString years = YearsTyped(text);
  return years.isEmpty() ? QStringLiteral("0") : years;
}

DeleteOutcome DeleteKind(const QString& selectedName, const ModCommonKind::KindList& coll, int index,
                         const QString& frameCaption) {
  if (selectedName.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要删除的记录。"), Msg::OKOnly + Msg::Information);
    return DeleteOutcome::NoSelection;
  }
  const ClsCommonKind* kind = ModCommonKind::FindKindByName(selectedName, coll);
  if (!kind) return DeleteOutcome::NoSelection;
  const std::optional<bool> used = CheckUsedKind(index, kind->ID);
  if (!used) {
    // Without an answer the entry may be in use: deleting it could leave cards pointing at nothing.
    ModCommon::ShowInternalError();
    return DeleteOutcome::CheckFailed;
  }
  if (*used) {
    ModCommon::ShowMsg(QStringLiteral("该") + frameCaption + QStringLiteral("已被使用，不能删除。"),
                       Msg::OKOnly + Msg::Exclamation);
    return DeleteOutcome::Used;
  }
  // Asked only after the usage check has passed, so the user never confirms a deletion that is
  // then refused as in use.
  if (ModCommon::ShowMsg(QStringLiteral("确定删除该记录吗？"), Msg::OKCancel + Msg::Question) != Msg::OK) {
    return DeleteOutcome::Cancelled;
  }
  return kind->Delete() ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
}

}  // namespace ModKindChecks
