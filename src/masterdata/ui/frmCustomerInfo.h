#pragma once

#include "masterdata/ui/ItemListBase.h"

class QRadioButton;

// "往来设置": the current-account parties of the open set, narrowed by id, type and name on 查询,
// added, changed and deleted through the party dialog and the delete guard.
class frmCustomerInfo : public ItemListBase {
  Q_OBJECT

 public:
  explicit frmCustomerInfo(QWidget* parent = nullptr);

  // 查询(&F), also run by the party dialog's save.
  void cmdSelect_Click() { Query(); }
  // The list of the parties whose id and name contain the texts (trimmed), of the type 1-3 or of
  // every type (0).
  void dgDataBind(const QString& id, int type, const QString& name);

 protected:
  void QueryFromBoxes() override;
  void ClearExtraFilters() override;
  std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const override;
  ModMasterData::DeleteResult DeleteChecked(const QString& id) const override;
  bool Enter(QWidget* from) override;
  bool ArrowsToGrid(QWidget* from) const override;

 private:
  bool IsTypeOption(const QWidget* widget) const;

  QRadioButton* optCTM_Type[4] = {};
};
