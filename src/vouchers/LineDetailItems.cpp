/*
 * Ties each of the four id boxes to its name label, its message and its master data. Each function
 * is a plain switch on the box and keeps no state, so a new id box needs a case in all four. The
 * name lookup has two answers, found or not, while the on-file check has three, because a failed
 * read must stay apart from a missing item.
 */
#include "vouchers/LineDetailItems.h"

#include "masterdata/ModClerk.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ModProject.h"

namespace LineDetail {

Label NameLabelOf(Control idBox) {
  switch (idBox) {
    case Control::DepartmentId: return Label::DepartmentName;
    case Control::ClerkId: return Label::ClerkName;
    case Control::ProjectId: return Label::ProjectName;
    // The customer box has no case of its own and lands here, as would a control that is no id
    // box.
    default: return Label::CustomerName;
  }
}

QString NotFoundMessage(Control idBox) {
  switch (idBox) {
    case Control::DepartmentId: return QStringLiteral("部门不存在！");
    case Control::ClerkId: return QStringLiteral("职员不存在!");
    case Control::ProjectId: return QStringLiteral("项目不存在！");
    default: return QStringLiteral("往来单位或个人不存在!");
  }
}

std::optional<QString> ItemName(Control idBox, const QString& id) {
  switch (idBox) {
    case Control::CustomerId:
      if (const auto party = ModCustomer::GetCustomer(id)) return party->CustomerName();
      break;
    case Control::DepartmentId:
      if (const auto department = ModDepartment::GetDepartment(id)) return department->DepartmentName();
      break;
    case Control::ClerkId:
      if (const auto clerk = ModClerk::GetClerk(id)) return clerk->ClerkName();
      break;
    case Control::ProjectId:
      if (const auto project = ModProject::GetProject(id)) return project->ProjectName();
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::optional<bool> ItemOnFile(Control idBox, const QString& id) {
  switch (idBox) {
    case Control::CustomerId: return ModCustomer::CustomerExists(id);
    case Control::DepartmentId: return ModDepartment::DepartmentExists(id);
    case Control::ClerkId: {
      const std::optional<int> clerks = ModClerk::CountClerks(id);
      if (!clerks) return std::nullopt;
      return *clerks > 0;
    }
    case Control::ProjectId: {
      const ModProject::ProjectRead read = ModProject::ReadProject(id);
      // A read that worked but brought no project gives false; a failed read gives no answer.
      if (!read.ok) return std::nullopt;
      return read.project.has_value();
    }
    default: return false;
  }
}

}  // namespace LineDetail
