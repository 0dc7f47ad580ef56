/*
 * Handles the four kinds of item an account can require: which ones it carries, their names and
 * messages, a text summary and the grid columns for their ids. A Dimension value serves as the
 * index into the arrays of Items, which ties the functions together.
 */
#include "masterdata/AssistantItems.h"

#include "accounts/ClsAccount.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ModProject.h"
#include "report/GridModel.h"

namespace ModAssistantItems {

// The positions must follow the values of Dimension, since FirstMissing and WriteRow look up the
// flags by that index.
std::array<bool, kDimensions> CarriedBy(const ClsAccount& account) {
  return {account.IsCustomerCheck(), account.IsDepartmentCheck(), account.IsEmployeeCheck(),
          account.IsProjectCheck()};
}

QString NotFoundMessage(Dimension dimension) {
  switch (dimension) {
    case Party:
      return QStringLiteral("往来单位或个人不存在！");
    case Department:
      return QStringLiteral("部门不存在！");
    case Clerk:
      return QStringLiteral("职员不存在！");
    case Project:
      return QStringLiteral("项目不存在！");
  }
  return QString();
}

QString MissingMessage(Dimension dimension) {
  switch (dimension) {
    case Party:
      return QStringLiteral("请选择往来单位。");
    case Department:
      return QStringLiteral("请选择部门。");
    case Clerk:
      return QStringLiteral("请选择员工。");
    case Project:
      return QStringLiteral("请选择项目。");
  }
  return QString();
}

// No value means that the id was not found, which differs from a record found with an empty name.
std::optional<QString> NameOf(Dimension dimension, const QString& id) {
  switch (dimension) {
    case Party:
      if (const auto party = ModCustomer::GetCustomer(id)) return party->CustomerName();
      break;
    case Department:
      if (const auto department = ModDepartment::GetDepartment(id)) return department->DepartmentName();
      break;
    case Clerk:
      if (const auto clerk = ModClerk::GetClerk(id)) return clerk->ClerkName();
      break;
    case Project:
      if (const auto project = ModProject::GetProject(id)) return project->ProjectName();
      break;
  }
  return std::nullopt;
}

std::optional<Dimension> FirstMissing(const Items& items) {
  // Reports the lowest-valued dimension that is carried but has no name; the cast relies on values
  // running from 0 without gaps.
  for (int d = 0; d < kDimensions; ++d) {
    if (items.carried[d] && items.names[d].isEmpty()) return static_cast<Dimension>(d);
  }
  return std::nullopt;
}

QString Summary(const Items& items) {
  QString summary;
  for (const Dimension d : {Project, Party, Department, Clerk}) {
    const QString& name = items.names[d];
    // Skips a name already contained in the text, even as part of a longer one: after "North
    // Road", "North" adds nothing.
    if (!name.isEmpty() && !summary.contains(name, Qt::CaseSensitive)) summary += QStringLiteral(" ---") + name;
  }
  return summary;
}

int ColumnOf(Dimension dimension) {
  switch (dimension) {
    case Project:
      return 14;
    case Party:
      return 15;
    case Department:
      return 16;
    case Clerk:
      return 17;
  }
  return 0;
}

void WriteRow(const Items& items, GridModel& grid, int row) {
  // Clerk has the highest column, 17, so this one check makes room for all four. The grid only
  // grows here.
  if (grid.ColumnCount() < ColumnOf(Clerk)) grid.SetColumnCount(ColumnOf(Clerk));
  if (grid.RowCount() < row) grid.SetRowCount(row);
  for (const Dimension d : {Project, Party, Clerk, Department}) {
    // A dimension not carried gets an empty cell, so no id from earlier use of the row remains.
    grid.SetText(row, ColumnOf(d), items.carried[d] ? items.ids[d] : QString());
  }
}

}  // namespace ModAssistantItems
