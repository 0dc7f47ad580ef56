/*
 * Lists departments by id and name on top of ItemListBase, with both filter texts going to
 * ModDepartment::ListDepartments and its result to Bind(). Adding and changing use a
 * frmDepartmentEdit, and deleting goes through ModDepartment::DeleteAfterChecks.
 */
#include "masterdata/ui/frmDepartmentInfo.h"

#include "data/Recordset.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ui/frmDepartmentEdit.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

// Matched by position: the headings and the numbers below them each follow the grid's column
// order, so a new column needs an entry in both.
ItemListBase::Names DepartmentNames() {
  return {"frmDepartmentInfo",
          QStringLiteral("部门信息"),
          QStringLiteral("部门管理"),
          QStringLiteral("部门编号："),
          "txtDpt_Id",
          25,
          QStringLiteral("部门名称："),
          "txtDpt_Name",
          25,
          "cmdSelect",
          "cmdSelectAll",
          "cmdAddNew",
          "dgDepartment",
          {QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("备注")},
          {0.22, 0.22, 0.5},
          QStringLiteral("新增部门信息"),
          QStringLiteral("修改部门信息")};
}

}  // namespace

frmDepartmentInfo::frmDepartmentInfo(QWidget* parent) : ItemListBase(DepartmentNames(), parent) { Finish(); }

void frmDepartmentInfo::dgDataBind(const QString& id, const QString& name) {
  Bind(ModDepartment::ListDepartments(id, name));
}

void frmDepartmentInfo::QueryFromBoxes() { dgDataBind(idBox->text(), nameBox->text()); }

// The caller owns the editor through the unique_ptr although it also has a Qt parent; deleting it
// first removes it from that parent, so it isn't deleted twice.
std::unique_ptr<ItemEditBase> frmDepartmentInfo::MakeEditor(QWidget* owner) const {
  return std::make_unique<frmDepartmentEdit>(owner);
}

ModMasterData::DeleteResult frmDepartmentInfo::DeleteChecked(const QString& id) const {
  return ModDepartment::DeleteAfterChecks(id);
}
