#pragma once

#include "masterdata/ClerkEntry.h"
#include "masterdata/ui/ItemEditBase.h"

class ItemLineEdit;

// "新增职员" / "修改职员": adds a clerk or changes the name and description of SendId's.
class frmClerkEdit : public ItemEditBase {
  Q_OBJECT

 public:
  explicit frmClerkEdit(QWidget* parent = nullptr);

  bool IsCSM() const { return FromPicker(); }
  void SetIsCSM(bool on) { SetFromPicker(on); }
  // The clerk list disables the id box when it opens a clerk for a change.
  void SetIdEnabled(bool on);
  ClerkEntry Entry() const;

 protected:
  void Fill() override;
  ModMasterData::SaveOutcome Write() override;
  QWidget* Box(ModMasterData::Field field) const override;
  QWidget* EnterTarget(QWidget* from) const override;

 private:
  ItemLineEdit* txtClkId = nullptr;
  ItemLineEdit* txtClkName = nullptr;
  ItemLineEdit* txtClkDesc = nullptr;
};
