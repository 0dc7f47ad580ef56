/*
 * Lists parties filtered by id, type and name. QueryFromBoxes() reads the two boxes and the
 * checked type option, and dgDataBind() passes all three to ModCustomer::ListCustomers and binds
 * the result. Adding and changing use a frmCustomerEdit, and deleting goes through
 * ModCustomer::DeleteAfterChecks. The type options are this list's own addition to the base's
 * filters, so clearing and keyboard handling cover them too.
 */
#include "masterdata/ui/frmCustomerInfo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "data/Recordset.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ui/frmCustomerEdit.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

ItemListBase::Names CustomerNames() {
  return {"frmCustomerInfo",
          QStringLiteral("往来设置"),
          QStringLiteral("往来设置"),
          QStringLiteral("往来编号："),
          "txtCTM_Id",
          25,
          QStringLiteral("往来名称："),
          "txtCTM_Name",
          50,
          "cmdSelect",
          "cmdSelectAll",
          "cmdAddNew",
          "dgCustomer",
          {QStringLiteral("往来编号"), QStringLiteral("往来类型"), QStringLiteral("往来名称")},
          {0.22, 0.22, 0.5},
          QStringLiteral("新增往来"),
          QStringLiteral("修改往来信息")};
}

}  // namespace

frmCustomerInfo::frmCustomerInfo(QWidget* parent) : ItemListBase(CustomerNames(), parent) {
  // Hands over optCTM_Type to be filled with the option buttons. QueryFromBoxes(),
  // ClearExtraFilters() and Enter() all use those pointers, so the row has to exist before any of
  // them runs.
  ModItemWindows::AddPartyTypeRow(fraSearch, FilterLayout(), optCTM_Type, 3);
  Finish();
}

void frmCustomerInfo::dgDataBind(const QString& id, int type, const QString& name) {
  Bind(ModCustomer::ListCustomers(id, type, name));
}

void frmCustomerInfo::QueryFromBoxes() {
  dgDataBind(idBox->text(), ModItemWindows::CheckedPartyType(optCTM_Type), nameBox->text());
}

// Covers only the type row, by going back to its first option; checking a button in code sends no
// click.
void frmCustomerInfo::ClearExtraFilters() { optCTM_Type[0]->setChecked(true); }

std::unique_ptr<ItemEditBase> frmCustomerInfo::MakeEditor(QWidget* owner) const {
  return std::make_unique<frmCustomerEdit>(owner);
}

ModMasterData::DeleteResult frmCustomerInfo::DeleteChecked(const QString& id) const {
  return ModCustomer::DeleteAfterChecks(id);
}

bool frmCustomerInfo::IsTypeOption(const QWidget* widget) const {
  for (const QRadioButton* option : optCTM_Type) {
    if (widget == option) return true;
  }
  return false;
}

// Enter walks from id to name, to the first type option, then to the query button. In the grid it
// starts a change, and the focus is put back on the grid afterwards so that the keyboard stays in
// the list. True is returned for other widgets as well.
bool frmCustomerInfo::Enter(QWidget* from) {
  if (from == idBox) {
    nameBox->setFocus();
  } else if (from == nameBox) {
    optCTM_Type[0]->setFocus();
  } else if (IsTypeOption(from)) {
    queryButton->setFocus();
  } else if (from == grid) {
    Change();
    grid->setFocus();
  }
  return true;
}

bool frmCustomerInfo::ArrowsToGrid(QWidget* from) const { return from == idBox || from == nameBox || IsTypeOption(from); }
