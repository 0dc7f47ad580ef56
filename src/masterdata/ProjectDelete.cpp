#include "masterdata/ProjectDelete.h"

#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "masterdata/ItemRules.h"
#include "masterdata/ModProject.h"

namespace ModProjectDelete {
namespace {

void Inform(const QString& text) { ModCommon::MsgBox(text, Msg::OKOnly | Msg::Information, QStringLiteral("提示信息")); }

Result RefuseSubProjects() {
  Inform(QStringLiteral("该项目存在下级项目，无法删除。"));
  return Result::Refused;
}

Result RefuseUsed() {
  Inform(QStringLiteral("该项目存已经被使用，无法删除。"));
  return Result::Refused;
}

}  // namespace

Result DeleteProject(const QString& id, bool hasSubProjects) {
  if (ModMasterData::RefusedToRole()) return Result::Refused;
  if (hasSubProjects) return RefuseSubProjects();
  const auto failed = [] {
    ModCommon::ShowStatementFailure();
    Inform(ModCommon::FailureText(QStringLiteral("记录删除失败！"), QStringLiteral("ModProjectDelete.DeleteProject")));
    return Result::Failed;
  };
  // A use that cannot be read is no use: the delete fails, and says why.
  const std::optional<bool> used = ModMasterData::ReadItemUse(ModMasterData::ItemKind::Project, id);
  if (!used) return failed();
  if (*used) return RefuseUsed();
  if (ModCommon::MsgBox(QStringLiteral("确定删除这条记录吗？"), Msg::OKCancel | Msg::Question, QStringLiteral("提示信息")) !=
      Msg::OK)
    return Result::Cancelled;
  // Asked again where it is deleted: another copy of the program may have used the project since.
  const ModMasterData::GuardedDelete deleted = ModProject::DeleteProject(id);
  if (deleted.step == ModMasterData::GuardedDelete::Step::InUse) return RefuseUsed();
  if (deleted.step == ModMasterData::GuardedDelete::Step::Failed) return failed();
  // Nothing deleted: a sub-project the window's tree did not show yet holds the project, unless
  // another window took the project away already.
  if (deleted.rows == 0) {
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
