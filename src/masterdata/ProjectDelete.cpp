#include "masterdata/ProjectDelete.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "masterdata/ModProject.h"

namespace ModProjectDelete {
namespace {

void Inform(const QString& text) { ModCommon::MsgBox(text, Msg::OKOnly | Msg::Information, QStringLiteral("提示信息")); }

Result RefuseSubProjects() {
  Inform(QStringLiteral("该项目存在下级项目，无法删除。"));
  return Result::Refused;
}

}  // namespace

Result DeleteProject(const QString& id, bool hasSubProjects) {
  if (hasSubProjects) return RefuseSubProjects();
  if (ModProject::IsProjectUsed(id)) {
    Inform(QStringLiteral("该项目存已经被使用，无法删除。"));
    return Result::Refused;
  }
  if (ModCommon::MsgBox(QStringLiteral("确定删除这条记录吗？"), Msg::OKCancel | Msg::Question, QStringLiteral("提示信息")) !=
      Msg::OK)
    return Result::Cancelled;
  const int deleted = ModProject::DeleteProject(id);
  if (deleted < 0) {
    Inform(QStringLiteral("记录删除失败！"));
    return Result::Failed;
  }
  // Nothing deleted: a sub-project the window's tree did not show yet holds the project, unless
  // another window took the project away already.
  if (deleted == 0) {
    const ModProject::ProjectRead still = ModProject::ReadProject(id);
    if (!still.ok) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModProjectDelete.DeleteProject"), Database::LastError()));
      Inform(QStringLiteral("记录删除失败！"));
      return Result::Failed;
    }
    if (still.project) return RefuseSubProjects();
  }
  return Result::Deleted;
}

}  // namespace ModProjectDelete
