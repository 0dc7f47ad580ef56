/*
 * Picks one department in a modal dialog: the filter texts go through bindData() to
 * ModDepartment::ListDepartments, and the picked id is looked up again for the full record.
 */
#include "masterdata/ui/frmDepartmentSelect.h"

#include "data/Recordset.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ui/frmDepartmentEdit.h"
#include "masterdata/ui/ItemWidgets.h"

frmDepartmentSelect::frmDepartmentSelect(QWidget* parent)
    : ItemPickerBase({"frmDepartmentSelect", QStringLiteral("部门选择"), QStringLiteral("部门编号："), "txtDpt_Id", 10,
                      QStringLiteral("部门名称："), "txtDpt_Name", 12, "dgDepartment",
                      {QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("备注")},
                      {0.25, 0.35, 0.38}, QStringLiteral("新增部门信息")},
                     parent) {
  Finish();
}

// exec() blocks until the picker closes, and its return value is ignored. The caller gets a value
// only if Take() stored one, returned by value because the picker is destroyed here.
std::optional<clsDepartment> frmDepartmentSelect::ShowForm(QWidget* parent) {
  frmDepartmentSelect picker(ItemPickerBase::Owner(parent));
  picker.exec();
  return picker.chosen_;
}

void frmDepartmentSelect::bindData(const QString& id, const QString& name) {
  Bind(ModDepartment::ListDepartments(id, name));
}

void frmDepartmentSelect::RefillFromBoxes() { bindData(idBox->text(), nameBox->text()); }

// A lookup that finds nothing leaves chosen_ empty, which ShowForm() returns just like a picker
// closed without a choice.
void frmDepartmentSelect::Take(const QString& id) { chosen_ = ModDepartment::GetDepartment(id); }

std::unique_ptr<ItemEditBase> frmDepartmentSelect::MakeEditor(QWidget* owner) const {
  return std::make_unique<frmDepartmentEdit>(owner);
}
