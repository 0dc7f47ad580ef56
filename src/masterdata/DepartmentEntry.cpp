/*
 * Carries a department from the dialog's boxes to its table and handles the list window's delete.
 * SaveDepartment stops at the first obstacle: the role, then a broken rule from CheckDepartment,
 * then the write itself. CheckDepartment shows nothing; its refusal is told by SaveDepartment,
 * which also returns the field for the focus.
 */
#include "masterdata/DepartmentEntry.h"

#include "data/Messages.h"
#include "masterdata/ModDepartment.h"

namespace ModDepartment {

using ModMasterData::Field;
using ModMasterData::Refusal;

clsDepartment RecordOf(const DepartmentEntry& entry) {
  clsDepartment d;
  d.SetDepartmentID(entry.id.trimmed());
  d.SetDepartmentName(entry.name.trimmed());
  d.SetDepartmentMome(entry.memo.trimmed());
  return d;
}

std::optional<Refusal> CheckDepartment(const DepartmentEntry& entry, bool isNew) {
  const QString caption = QStringLiteral("提示信息");
  if (entry.id.trimmed().isEmpty()) return Refusal{QStringLiteral("请输入部门编号！"), Msg::Exclamation, caption, Field::Id};
  if (entry.name.trimmed().isEmpty()) {
    return Refusal{QStringLiteral("请输入部门名称 ！"), Msg::Exclamation, caption, Field::Name};
  }
  // An existing department skips the duplicate test, because its own row would be found and every
  // edit refused.
  if (!isNew) return std::nullopt;
  const std::optional<bool> taken = DepartmentExists(entry.id.trimmed());
  // An unanswered lookup is kept apart from "not taken"; it points at no box, as nothing typed is
  // at fault.
  if (!taken) return Refusal{QStringLiteral("程序发生内部错误！"), Msg::Information, caption, Field::None};
  if (*taken) return Refusal{QStringLiteral("部门编号已存在 ！"), Msg::Information, caption, Field::Id};
  return std::nullopt;
}

ModMasterData::SaveOutcome SaveDepartment(const DepartmentEntry& entry, bool isNew) {
  if (ModMasterData::RefusedToRole()) return {ModMasterData::SaveResult::Refused};
  if (const std::optional<Refusal> refusal = CheckDepartment(entry, isNew)) {
    ModMasterData::Tell(*refusal);
    return {ModMasterData::SaveResult::Refused, refusal->field};
  }
  const clsDepartment department = RecordOf(entry);
  // Only the chosen branch of the conditional runs, so one save makes one write.
  if (isNew ? InsertDepartment(department) : UpdateDepartment(department)) return {ModMasterData::SaveResult::Saved};
  ModCommon::MsgBox(QStringLiteral("保存失败 ！"), Msg::Exclamation, QStringLiteral("错误提示"));
  return {ModMasterData::SaveResult::Failed};
}

ModMasterData::DeleteResult DeleteAfterChecks(const QString& id) {
  // The id is captured by reference, which holds because DeleteAsked calls the lambda before it
  // returns.
  return ModMasterData::DeleteAsked(
      ModMasterData::ItemKind::Department, id,
      {QStringLiteral("该部门已被使用，不能被删除。"), QStringLiteral("确定删除 ") + id + QStringLiteral(" 这条记录吗 ？"),
       QStringLiteral("删除失败 ！"), Msg::Exclamation, QStringLiteral("提示信息"),
       QStringLiteral("ModDepartment.DeleteAfterChecks")},
      [&id] { return DeleteDepartment(id); });
}

}  // namespace ModDepartment
