#pragma once

#include "masterdata/ui/ItemListBase.h"

// "职员信息": the clerks of the open set, narrowed by id and name on 查询 (the filters as typed,
// blanks included), added, changed and deleted through the clerk dialog and the delete guard.
class frmClerkShow : public ItemListBase {
  Q_OBJECT

 public:
  explicit frmClerkShow(QWidget* parent = nullptr);

  // 查询(&F), also run by the clerk dialog's save.
  void cmdSearch_Click() { Query(); }
  // The list of the clerks whose id and name contain the texts (as typed).
  void bindData(const QString& id, const QString& name);

 protected:
  void QueryFromBoxes() override;
  std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const override;
  void PrepareEditor(ItemEditBase& editor, bool isNew) const override;
  ModMasterData::DeleteResult DeleteChecked(const QString& id) const override;
  bool HasChoice() const override;
  bool Enter(QWidget* from) override;
  bool ArrowsToGrid(QWidget* from) const override;
};
