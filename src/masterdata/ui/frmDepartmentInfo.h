#pragma once

#include "masterdata/ui/ItemListBase.h"

// "部门信息": the departments of the open set, narrowed by id and name on 查询, added, changed
// and deleted through the department dialog and the delete guard.
class frmDepartmentInfo : public ItemListBase {
  Q_OBJECT

 public:
  explicit frmDepartmentInfo(QWidget* parent = nullptr);

  // 查询(&F), also run by the department dialog's save.
  void cmdSelect_Click() { Query(); }
  // The list of the departments whose id and name contain the texts (trimmed).
  void dgDataBind(const QString& id, const QString& name);

 protected:
  void QueryFromBoxes() override;
  std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const override;
  ModMasterData::DeleteResult DeleteChecked(const QString& id) const override;
};
