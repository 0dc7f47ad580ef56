#include "masterdata/DepartmentEntry.h"

#include "data/BusyText.h"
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
  if (!isNew) return std::nullopt;
  const std::optional<bool> taken = DepartmentExists(entry.id.trimmed());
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
  if (isNew ? InsertDepartment(department) : UpdateDepartment(department)) return {ModMasterData::SaveResult::Saved};
  ModCommon::MsgBox(QStringLiteral("保存失败 ！"), Msg::Exclamation, QStringLiteral("错误提示"));
  return {ModMasterData::SaveResult::Failed};
}

ModMasterData::DeleteResult DeleteAfterChecks(const QString& id) {
  if (ModMasterData::RefusedToRole()) return ModMasterData::DeleteResult::NotAllowed;
  const QString caption = QStringLiteral("提示信息");
  if (IsDepartmentUsed(id)) {
    ModCommon::MsgBox(QStringLiteral("该部门已被使用，不能被删除。"), Msg::Information, caption);
    return ModMasterData::DeleteResult::InUse;
  }
  if (ModCommon::MsgBox(QStringLiteral("确定删除 ") + id + QStringLiteral(" 这条记录吗 ？"),
                        Msg::OKCancel + Msg::Question, caption) != Msg::OK) {
    return ModMasterData::DeleteResult::Declined;
  }
  // Asked again where it is deleted: another copy of the program may have used the department since.
  const ModMasterData::GuardedDelete deleted = DeleteDepartment(id);
  if (deleted.Deleted()) return ModMasterData::DeleteResult::Deleted;
  if (deleted.step == ModMasterData::GuardedDelete::Step::InUse) {
    ModCommon::MsgBox(QStringLiteral("该部门已被使用，不能被删除。"), Msg::Information, caption);
    return ModMasterData::DeleteResult::InUse;
  }
  if (deleted.step == ModMasterData::GuardedDelete::Step::Failed) ModCommon::ShowStatementFailure();
  ModCommon::MsgBox(ModCommon::FailureText(QStringLiteral("删除失败 ！"), QStringLiteral("ModDepartment.DeleteAfterChecks")),
                    Msg::Exclamation, caption);
  return ModMasterData::DeleteResult::Failed;
}

}  // namespace ModDepartment
