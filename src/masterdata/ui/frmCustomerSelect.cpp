/*
 * Picks one party in a modal dialog, searching by id, name and type together. Typed filters arrive
 * through RefillFromBoxes() and a click on a type option through its own connection, and both end
 * in bindData(). Take() looks the picked id up again, and ShowForm() returns what it found.
 */
#include "masterdata/ui/frmCustomerSelect.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "data/Recordset.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ui/frmCustomerEdit.h"
#include "masterdata/ui/ItemWidgets.h"

frmCustomerSelect::frmCustomerSelect(QWidget* parent)
    : ItemPickerBase({"frmCustomerSelect", QStringLiteral("往来选择"), QStringLiteral("往来编号："), "txtCTM_Id", 10,
                      QStringLiteral("往来名称："), "txtCTM_Name", 12, "dgCustomer",
                      {QStringLiteral("往来编号"), QStringLiteral("往来类型"), QStringLiteral("往来名称")},
                      {0.18, 0.18, 0.62}, QStringLiteral("新增往来")},
                     parent) {
  QButtonGroup* types = ModItemWindows::AddPartyTypeRow(fraSearch, FilterLayout(), optCTM_Type, 1);
  // idClicked comes only from clicks, not from setChecked(), and carries the button's id, which is
  // used directly as the type. The list refills at once and keeps the texts already in both boxes.
  connect(types, &QButtonGroup::idClicked, this, [this](int type) { bindData(idBox->text(), type, nameBox->text()); });
  Finish();
}

// An empty result means that Take() never ran or its lookup found no party; the return value of
// exec() plays no part.
std::optional<clsCustomer> frmCustomerSelect::ShowForm(QWidget* parent) {
  frmCustomerSelect picker(ItemPickerBase::Owner(parent));
  picker.exec();
  return picker.chosen_;
}

void frmCustomerSelect::bindData(const QString& id, int type, const QString& name) {
  Bind(ModCustomer::ListCustomers(id, type, name));
}

void frmCustomerSelect::RefillFromBoxes() {
  bindData(idBox->text(), ModItemWindows::CheckedPartyType(optCTM_Type), nameBox->text());
}

void frmCustomerSelect::Take(const QString& id) { chosen_ = ModCustomer::GetCustomer(id); }

std::unique_ptr<ItemEditBase> frmCustomerSelect::MakeEditor(QWidget* owner) const {
  return std::make_unique<frmCustomerEdit>(owner);
}
