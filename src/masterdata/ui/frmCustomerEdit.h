#pragma once

#include "masterdata/CustomerEntry.h"
#include "masterdata/ui/ItemEditBase.h"

class ItemLineEdit;
class QRadioButton;

// "新增往来" / "修改往来信息": adds a current-account party or changes the type and name of
// SendId's. The name box holds the name without its type word.
class frmCustomerEdit : public ItemEditBase {
  Q_OBJECT

 public:
  explicit frmCustomerEdit(QWidget* parent = nullptr);

  bool IsConSA() const { return FromPicker(); }
  void SetIsConSA(bool on) { SetFromPicker(on); }
  CustomerEntry Entry() const;

 protected:
  void Fill() override;
  ModMasterData::SaveOutcome Write() override;
  QWidget* Box(ModMasterData::Field field) const override;
  QWidget* EnterTarget(QWidget* from) const override;

 private:
  ItemLineEdit* txtCTM_Id = nullptr;
  ItemLineEdit* txtCTM_Name = nullptr;
  QRadioButton* optCTM_Type[3] = {};
};
