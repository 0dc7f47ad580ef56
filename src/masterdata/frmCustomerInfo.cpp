/*
 * Supplies what the shared list window leaves open for current-account parties: the column names,
 * a third filter row of four type options, the list query, the editor and the delete. The base
 * calls in through its virtual methods; a query reads the boxes and options, goes through
 * dgDataBind to ModCustomer, and Bind puts the rows into the grid. The index of a type option is
 * also the type number passed to the query.
 */
#include "masterdata/frmCustomerInfo.h"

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
#include "masterdata/frmCustomerEdit.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

ItemListBase::Names CustomerNames() {
  // The values are positional and must follow the member order of ItemListBase::Names. Three
  // headings go with three width shares.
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
  FilterLayout()->addLayout(row, 2, 1, 1, 3);
  // Finish runs the first query through QueryFromBoxes, which reads all the options, so they must
  // exist by now.
  Finish();
}

void frmCustomerInfo::dgDataBind(const QString& id, int type, const QString& name) {
  Bind(ModCustomer::ListCustomers(id, type, name));
}

void frmCustomerInfo::QueryFromBoxes() {
  // Type 0 stands when none of options 1 to 3 is checked; with 供应商 checked the loop gives 2.
  chosenType_ = 0;
  for (int i = 1; i < 4; ++i) {
    if (optCTM_Type[i]->isChecked()) chosenType_ = i;
  }
  dgDataBind(idBox->text(), chosenType_, nameBox->text());
}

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

bool frmCustomerInfo::Enter(QWidget* from) {
  if (from == idBox) {
    nameBox->setFocus();
  } else if (from == nameBox) {
    optCTM_Type[0]->setFocus();
  } else if (IsTypeOption(from)) {
    // Enter leaves the whole option group at once instead of stepping through its buttons.
    queryButton->setFocus();
  } else if (from == grid) {
    Change();
    grid->setFocus();
  }
  return true;
}

// Up and Down on a type option go to the grid too, so they don't switch the type.
bool frmCustomerInfo::ArrowsToGrid(QWidget* from) const { return from == idBox || from == nameBox || IsTypeOption(from); }
