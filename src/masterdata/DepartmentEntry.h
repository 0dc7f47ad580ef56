#pragma once

#include <QString>
#include <optional>

#include "masterdata/ItemRules.h"
#include "masterdata/clsDepartment.h"

// What the department dialog holds when the user saves: the boxes as typed.
struct DepartmentEntry {
  QString id;
  QString name;
  QString memo;
};

namespace ModDepartment {

// The record the entry stores: each text trimmed, otherwise as typed.
clsDepartment RecordOf(const DepartmentEntry& entry);
// The first rule the entry breaks: an empty id, an empty name, and for a new department an id
// that is taken. A duplicate test that cannot be run refuses too.
std::optional<ModMasterData::Refusal> CheckDepartment(const DepartmentEntry& entry, bool isNew);
// 保存: the checks (told), then the insert or update; "保存失败 ！" when nothing was written.
ModMasterData::SaveOutcome SaveDepartment(const DepartmentEntry& entry, bool isNew);
// 删除 of the list window: the delete guard, the confirmation, the delete, each told to the user.
ModMasterData::DeleteResult DeleteAfterChecks(const QString& id);

}  // namespace ModDepartment
