#pragma once

#include <optional>

#include "masterdata/clsCustomer.h"
#include "masterdata/ui/ItemPickerBase.h"

class QRadioButton;

// "往来选择": picks a current-account party, narrowed also by its type.
class frmCustomerSelect : public ItemPickerBase {
  Q_OBJECT

 public:
  explicit frmCustomerSelect(QWidget* parent = nullptr);

  // Shows the picker modally over the parent (the main window when none is given); the chosen party, or nothing.
  static std::optional<clsCustomer> ShowForm(QWidget* parent = nullptr);
  const std::optional<clsCustomer>& Chosen() const { return chosen_; }
  // The list of the parties whose id and name contain the texts (trimmed), of the type 1-3 or of
  // every type (0).
  void bindData(const QString& id, int type, const QString& name);

 protected:
  void RefillFromBoxes() override;
  void RefillAll() override { bindData(QString(), 0, QString()); }
  void Take(const QString& id) override;
  std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const override;

 private:

  QRadioButton* optCTM_Type[4] = {};
  std::optional<clsCustomer> chosen_;
};
