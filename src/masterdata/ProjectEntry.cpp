/*
 * Checks and saves what the project editor holds. SaveProject first runs CheckProject and hands a
 * broken rule back to the caller; then it either builds a full record for a new project or changes
 * just the name of an existing one. Ids and names are trimmed for both the checks and the writes.
 * A new project's parent arrives as a name and is resolved to an id and a level here.
 */
#include "masterdata/ProjectEntry.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "masterdata/ClsProject.h"
#include "masterdata/ItemRules.h"
#include "masterdata/ModProject.h"

namespace ModProjectEntry {
namespace {

const QString kInternal = QStringLiteral("程序发生内部错误！");

Refusal Rule(const char* message, Field field) { return Refusal{QString::fromUtf8(message), field, false}; }
Refusal Internal() { return Refusal{kInternal, Field::None, true}; }

bool IsNew(const ProjectEntry& entry) { return entry.mode == QLatin1String("NEW"); }
bool IsEdit(const ProjectEntry& entry) { return entry.mode == QLatin1String("EDIT"); }

}  // namespace

// Both lookups run before any rule is tested, so a table that cannot be read is reported as an
// internal error even when the id or name is also empty. The clash tests further down reuse these
// two results.
std::optional<Refusal> CheckProject(const ProjectEntry& entry) {
  const QString id = entry.id.trimmed();
  const QString name = entry.name.trimmed();
  const ModProject::ProjectRead byId = ModProject::ReadProject(id);
  const ModProject::ProjectRead byName = ModProject::ReadProjectByName(name);
  if (!byId.ok || !byName.ok) return Internal();
  if (id.isEmpty()) return Rule("项目编号不能为空！", Field::Id);
  if (name.isEmpty()) return Rule("项目名称不能为空！", Field::Name);
  if (id.size() > 20) return Rule("项目编号长度不能超过20！", Field::Id);
  if (name.size() > 30) return Rule("项目名称长度不能超过30！", Field::Name);
  if (IsNew(entry) && byId.project) return Rule("该项目编号已存在，无法添加！", Field::Id);
  if (IsNew(entry) && byName.project) return Rule("该项目名称已存在，无法添加！", Field::Name);
  // An edit finds the project itself under an unchanged name; only a match with a different id is
  // a clash.
  if (IsEdit(entry) && byName.project && byName.project->ProjectID() != entry.id)
    return Rule("该项目名称已存在，无法保存！", Field::Name);
  return std::nullopt;
}

std::optional<QStringList> ParentNames() {
  // Level 3 is left out because a child takes its parent's level plus one: a parent on level 2
  // already gives a project on level 3.
  const std::optional<Recordset> rs =
      Database::GetRecordset(QStringLiteral("SELECT PRJ_Name FROM TBL_Project WHERE PRJ_Layer < 3"));
  if (!rs) return std::nullopt;
  QStringList names;
  for (int row = 0; row < rs->RecordCount(); ++row) names << rs->Value(row, 0).ToString();
  return names;
}

Save SaveProject(const ProjectEntry& entry) {
  if (ModMasterData::RefusedToRole()) return {};
  Save save;
  // An unknown mode ends with neither a refusal nor a message; the caller sees only that saved is
  // false.
  if (!IsNew(entry) && !IsEdit(entry)) return save;
  save.refusal = CheckProject(entry);
  if (save.refusal) return save;
  const QString id = entry.id.trimmed();
  const QString name = entry.name.trimmed();
  int written = 0;
  if (IsNew(entry)) {
    ClsProject project;
    project.SetProjectID(id);
    project.SetProjectName(name);
    // Level 1 and parent "0" describe a top project and stand unless a parent is named below.
    project.SetProjectLayer(1);
    project.SetParentId(QStringLiteral("0"));
    const QString parentName = entry.parentName.trimmed();
    if (!parentName.isEmpty() && parentName != kNoParent) {
      const ModProject::ProjectRead parent = ModProject::ReadProjectByName(parentName);
      if (!parent.ok || !parent.project) {
        ModCommon::ShowInternalError();
        return save;
      }
      // With a parent "01" on level 2, the new project gets parent id "01" and level 3. The parent
      // is read at save time, so one that has since gone stops the save.
      project.SetParentId(parent.project->ProjectID());
      project.SetProjectLayer(parent.project->ProjectLayer() + 1);
    }
    // CheckProject has already tested the id, but another user may have added it since, so it is
    // read again right before the insert.
    const ModProject::ProjectRead taken = ModProject::ReadProject(id);
    if (!taken.ok) {
      ModCommon::ShowInternalError();
      return save;
    }
    if (taken.project) {
      ModCommon::MsgBox(QStringLiteral("项目编号已存在，请另取编号！"), Msg::OKOnly, QStringLiteral("提示！"));
      return save;
    }
    written = ModProject::InsertProject(project);
  } else {
    // An edit writes the name alone; the project's level and parent stay as they are.
    written = ModProject::UpdateProjectName(id, name);
  }
  if (written < 0) {
    ModCommon::MsgBox(QStringLiteral("数据库错误。"), Msg::OKOnly | Msg::Exclamation, QStringLiteral("错误提示"));
    return save;
  }
  save.saved = true;
  save.id = id;
  return save;
}

}  // namespace ModProjectEntry
