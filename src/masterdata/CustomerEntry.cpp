/*
 * Checks, saves and deletes parties for their dialog and list window. SaveCustomer runs the role
 * test first, then CheckData, and only an entry that passes both becomes a record through RecordOf
 * and is written. The checks look at the typed texts, trimmed, and not at the finished record.
 */
#include "masterdata/CustomerEntry.h"

#include "data/Messages.h"
#include "masterdata/ModCustomer.h"

namespace ModCustomer {

using ModMasterData::Field;
using ModMasterData::Refusal;

clsCustomer RecordOf(const CustomerEntry& entry) {
  // The digit is settled first because both the type column and the name's type word come from it,
  // which keeps them in step: option 3 with " ABC " stores "3" and "其他:ABC".
  const QString type = entry.type == 1 ? QStringLiteral("1") : entry.type == 3 ? QStringLiteral("3") : QStringLiteral("2");
  clsCustomer c;
  c.SetCustomerID(entry.id.trimmed());
  c.SetCustomerType(type);
  c.SetCustomerName(StoredName(type, entry.name.trimmed()));
  return c;
}

std::optional<Refusal> CheckData(const CustomerEntry& entry, bool isNew) {
  const QString caption = QStringLiteral("提示信息");
  if (entry.id.trimmed().isEmpty()) return Refusal{QStringLiteral("请输入往来编号。"), Msg::Exclamation, caption, Field::Id};
  // Tested on the typed name, since the stored form has a type word and colon and would not be
  // empty even for a blank name.
  if (entry.name.trimmed().isEmpty()) {
    return Refusal{QStringLiteral("请输入往来名称。"), Msg::Exclamation, caption, Field::Name};
  }
  if (!isNew) return std::nullopt;
  const std::optional<bool> taken = CustomerExists(entry.id.trimmed());
  if (!taken) return Refusal{QStringLiteral("往来编辑程序发生内部错误！"), Msg::Information, caption, Field::None};
  if (*taken) return Refusal{QStringLiteral("往来编号已存在。"), Msg::Exclamation, caption, Field::Id};
  return std::nullopt;
}

ModMasterData::SaveOutcome SaveCustomer(const CustomerEntry& entry, bool isNew) {
  if (ModMasterData::RefusedToRole()) return {ModMasterData::SaveResult::Refused};
  if (const std::optional<Refusal> refusal = CheckData(entry, isNew)) {
    ModMasterData::Tell(*refusal);
    return {ModMasterData::SaveResult::Refused, refusal->field};
  }
  const clsCustomer customer = RecordOf(entry);
  // The writers answer true only when a row was written, so updating a party deleted meanwhile
  // ends as Failed.
  const bool written = isNew ? InsertCustomer(customer) : UpdateCustomer(customer);
  return {written ? ModMasterData::SaveResult::Saved : ModMasterData::SaveResult::Failed};
}

ModMasterData::DeleteResult DeleteAfterChecks(const QString& id) {
  return ModMasterData::DeleteAsked(
      ModMasterData::ItemKind::Customer, id,
      {QStringLiteral("该客户已被使用，不能被删除。"), QStringLiteral("确定删除") + id + QStringLiteral("这条记录吗 ？"),
       QStringLiteral("删除失败 ！"), Msg::Exclamation, QStringLiteral("错误提示"),
       QStringLiteral("ModCustomer.DeleteAfterChecks")},
      [&id] { return DeleteCustomer(id); });
}

}  // namespace ModCustomer
