#include "masterdata/ProjectDelete.h"

#include "data/Messages.h"
#include "masterdata/ModProject.h"

namespace ModProjectDelete {
namespace {

void Inform(const QString& text) { ModCommon::MsgBox(text, Msg::OKOnly | Msg::Information, QStringLiteral("提示信息")); }

}  // namespace

Result DeleteProject(const QString& id, bool hasSubProjects) {
  if (hasSubProjects) {
    Inform(QStringLiteral("该项目存在下级项目，无法删除。"));
    return Result::Refused;
  }
  if (ModProject::IsProjectUsed(id)) {
    Inform(QStringLiteral("该项目存已经被使用，无法删除。"));
    return Result::Refused;
  }
  if (ModCommon::MsgBox(QStringLiteral("确定删除这条记录吗？"), Msg::OKCancel | Msg::Question, QStringLiteral("提示信息")) !=
      Msg::OK)
    return Result::Cancelled;
  if (ModProject::DeleteProject(id) < 0) {
    Inform(QStringLiteral("记录删除失败！"));
    return Result::Failed;
  }
  return Result::Deleted;
}

}  // namespace ModProjectDelete
