/*
 * Turns the clerk dialog's entry into a stored row and runs the list window's delete. A save
 * passes the role test, then DataCheck, then one insert or update. DataCheck only returns a
 * refusal; SaveClerk tells it and hands its field back for the focus. Checks and write both build
 * their record through RecordOf, so the text that is measured is the text that is stored.
 */
#include "masterdata/ClerkEntry.h"

#include "data/Messages.h"
#include "masterdata/ModClerk.h"

namespace ModClerk {

using ModMasterData::Field;
using ModMasterData::Refusal;

ClsClerk RecordOf(const ClerkEntry& entry) {
  ClsClerk c;
  c.SetClerkID(entry.id.trimmed());
  c.SetClerkName(entry.name.trimmed());
  c.SetClerkDesc(entry.desc.trimmed());
  return c;
}

std::optional<Refusal> DataCheck(const ClerkEntry& entry, bool isNew) {
  const QString caption = QStringLiteral("提示信息");
  // Rules apply to the trimmed texts: an id of 20 characters typed with a blank on each side
  // passes, and one of blanks alone counts as empty.
  const ClsClerk c = RecordOf(entry);
  const std::optional<int> rows = CountClerks(c.ClerkID());
  if (!rows) return Refusal{QStringLiteral("程序发生内部错误！"), Msg::Information, caption, Field::None};
  const auto refuse = [&](const char16_t* text, Field field) {
    return Refusal{QString::fromUtf16(text), Msg::Exclamation, caption, field};
  };
  if (c.ClerkID().isEmpty()) return refuse(u"职员编号不能为空。", Field::Id);
  if (c.ClerkName().isEmpty()) return refuse(u"职员姓名不能为空。", Field::Name);
  if (c.ClerkID().size() > 20) return refuse(u"职员编号长度不能超过20。", Field::Id);
  if (c.ClerkName().size() > 30) return refuse(u"职员姓名长度不能超过30。", Field::Name);
  if (c.ClerkDesc().size() > 100) return refuse(u"职员说明长度不能超过100。", Field::Third);
  // The count matters only for a new clerk; when an existing one is edited, its own row makes it
  // 1.
  if (isNew && *rows > 0) return refuse(u"该职员编号已存在，无法添加。", Field::Id);
  return std::nullopt;
}

ModMasterData::SaveOutcome SaveClerk(const ClerkEntry& entry, bool isNew) {
  if (ModMasterData::RefusedToRole()) return {ModMasterData::SaveResult::Refused};
  if (const std::optional<Refusal> refusal = DataCheck(entry, isNew)) {
    ModMasterData::Tell(*refusal);
    return {ModMasterData::SaveResult::Refused, refusal->field};
  }
  const ClsClerk clerk = RecordOf(entry);
  const int written = isNew ? InsertClerk(clerk) : UpdateClerk(clerk);
  return {written < 0 ? ModMasterData::SaveResult::Failed : ModMasterData::SaveResult::Saved};
}

ModMasterData::DeleteResult DeleteAfterChecks(const QString& id) {
  return ModMasterData::DeleteAsked(
      ModMasterData::ItemKind::Clerk, id,
      {QStringLiteral("该职员已被使用，不能被删除。"), QStringLiteral("确定删除这条记录吗 ？"), QStringLiteral("记录删除失败！"),
       Msg::Information, QStringLiteral("提示信息"), QStringLiteral("ModClerk.DeleteAfterChecks")},
      [&id] { return DeleteClerk(id); });
}

}  // namespace ModClerk
