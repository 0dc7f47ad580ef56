#pragma once

#include <optional>

#include "masterdata/ClsClerk.h"
#include "masterdata/ui/ItemPickerBase.h"

// "职员选择": picks a clerk.
class frmClerkSelect : public ItemPickerBase {
  Q_OBJECT

 public:
  explicit frmClerkSelect(QWidget* parent = nullptr);

  // Shows the picker modally over the parent (the main window when none is given); the chosen clerk, or nothing.
  static std::optional<ClsClerk> ShowForm(QWidget* parent = nullptr);
  const std::optional<ClsClerk>& Chosen() const { return chosen_; }
  // The list of the clerks whose id and name contain the texts (as typed, blanks included).
  void bindData(const QString& id, const QString& name);

 protected:
  void RefillFromBoxes() override;
  void RefillAll() override { bindData(QString(), QString()); }
  void Take(const QString& id) override;
  std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const override;

 private:
  std::optional<ClsClerk> chosen_;
};
