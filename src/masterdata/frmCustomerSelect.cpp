/*
 * Lets the user pick one current-account party and returns it as an optional record. The
 * constructor adds four type options to the shared filter frame, and each change of a box or click
 * on an option lists again through bindData and ModCustomer. Submitting in the base calls Take,
 * which looks the record up into chosen_, and ShowForm returns that once the dialog has closed.
 */
#include "masterdata/frmCustomerSelect.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "data/Recordset.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/frmCustomerEdit.h"
#include "masterdata/ui/ItemWidgets.h"

frmCustomerSelect::frmCustomerSelect(QWidget* parent)
    : ItemPickerBase({"frmCustomerSelect", QStringLiteral("往来选择"), QStringLiteral("往来编号："), "txtCTM_Id", 10,
                      QStringLiteral("往来名称："), "txtCTM_Name", 12, "dgCustomer",
                      {QStringLiteral("往来编号"), QStringLiteral("往来类型"), QStringLiteral("往来名称")},
                      {0.18, 0.18, 0.62}, QStringLiteral("新增往来")},
                     parent) {
  auto* types = new QButtonGroup(this);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  const QString captions[4] = {QStringLiteral("全部"), QStringLiteral("客户"), QStringLiteral("供应商"),
                               QStringLiteral("其他")};
  for (int i = 0; i < 4; ++i) {
    optCTM_Type[i] = new QRadioButton(captions[i], fraSearch);
    optCTM_Type[i]->setObjectName(QStringLiteral("optCTM_Type%1").arg(i));
    types->addButton(optCTM_Type[i], i);
    row->addWidget(optCTM_Type[i]);
  }
  row->addStretch(1);
  optCTM_Type[0]->setChecked(true);
  FilterLayout()->addWidget(new QLabel(QStringLiteral("往来类型："), fraSearch), 2, 0);
  FilterLayout()->addLayout(row, 2, 1);
  // idClicked answers to clicks only, not to setChecked. The clicked id is the type itself, so 客户
  // lists with type 1.
  connect(types, &QButtonGroup::idClicked, this, [this](int type) { bindData(idBox->text(), type, nameBox->text()); });
  Finish();
}

std::optional<clsCustomer> frmCustomerSelect::ShowForm(QWidget* parent) {
  frmCustomerSelect picker(ItemPickerBase::Owner(parent));
  picker.exec();
  // The result code of exec isn't needed: chosen_ is set only by Take, which a cancelled picker
  // never reaches.
  return picker.chosen_;
}

void frmCustomerSelect::bindData(const QString& id, int type, const QString& name) {
  Bind(ModCustomer::ListCustomers(id, type, name));
}

// Gives 0, the 全部 option, when none of the three types is checked.
int frmCustomerSelect::SelectedType() const {
  for (int i = 1; i < 4; ++i) {
    if (optCTM_Type[i]->isChecked()) return i;
  }
  return 0;
}

void frmCustomerSelect::RefillFromBoxes() { bindData(idBox->text(), SelectedType(), nameBox->text()); }

void frmCustomerSelect::Take(const QString& id) { chosen_ = ModCustomer::GetCustomer(id); }

std::unique_ptr<ItemEditBase> frmCustomerSelect::MakeEditor(QWidget* owner) const {
  return std::make_unique<frmCustomerEdit>(owner);
}
