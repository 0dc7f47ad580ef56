#pragma once

#include <optional>

#include "masterdata/clsDepartment.h"
#include "masterdata/ui/ItemPickerBase.h"

// "部门选择": picks a department.
class frmDepartmentSelect : public ItemPickerBase {
  Q_OBJECT

 public:
  explicit frmDepartmentSelect(QWidget* parent = nullptr);

  // Shows the picker modally over the parent (the main window when none is given); the chosen department, or nothing.
  static std::optional<clsDepartment> ShowForm(QWidget* parent = nullptr);
  const std::optional<clsDepartment>& Chosen() const { return chosen_; }
  // The list of the departments whose id and name contain the texts (trimmed).
  void bindData(const QString& id, const QString& name);

 protected:
  void RefillFromBoxes() override;
  void RefillAll() override { bindData(QString(), QString()); }
  void Take(const QString& id) override;
  std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const override;

 private:
  std::optional<clsDepartment> chosen_;
};
