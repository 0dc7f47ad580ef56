#pragma once

#include "masterdata/DepartmentEntry.h"
#include "masterdata/ui/ItemEditBase.h"

class ItemLineEdit;

// "新增部门信息" / "修改部门信息": adds a department or changes the name and memo of SendId's.
class frmDepartmentEdit : public ItemEditBase {
  Q_OBJECT

 public:
  explicit frmDepartmentEdit(QWidget* parent = nullptr);

  bool IsDSB() const { return FromPicker(); }
  void SetIsDSB(bool on) { SetFromPicker(on); }
  DepartmentEntry Entry() const;

 protected:
  void Fill() override;
  ModMasterData::SaveOutcome Write() override;
  QWidget* Box(ModMasterData::Field field) const override;

 private:
  ItemLineEdit* txtDpt_Id = nullptr;
  ItemLineEdit* txtDpt_Name = nullptr;
  ItemLineEdit* txtDpt_Mome = nullptr;
};
