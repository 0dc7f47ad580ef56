/*
 * Edits one party through an id box, a name box and three radio buttons for the type. Types run
 * from 1 to 3 while the buttons sit at indexes 0 to 2, so Entry() and Fill() convert between the
 * two. Fill() loads the party SendId() names, and Write() hands Entry() and IsNew() to ModCustomer
 * and returns its outcome.
 */
#include "masterdata/ui/frmCustomerEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/ui/TypingLimit.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ui/ItemWidgets.h"

frmCustomerEdit::frmCustomerEdit(QWidget* parent) : ItemEditBase(parent) {
  setObjectName(QStringLiteral("frmCustomerEdit"));
  setWindowTitle(QStringLiteral("新增往来"));
  txtCTM_Id = new ItemLineEdit(ItemLineEdit::Accept::AlphaNum, true, this);
  txtCTM_Id->setObjectName(QStringLiteral("txtCTM_Id"));
  ModCommon::LimitTyping(txtCTM_Id, 10);
  txtCTM_Name = new ItemLineEdit(ItemLineEdit::Accept::NoApostrophe, true, this);
  txtCTM_Name->setObjectName(QStringLiteral("txtCTM_Name"));
  ModCommon::LimitTyping(txtCTM_Name, 30);
  txtCTM_Name->setMinimumWidth(260);
  // The group spans the three buttons and is exclusive by default, so checking one clears the
  // others.
  auto* types = new QButtonGroup(this);
  auto* typeRow = new QHBoxLayout;
  typeRow->setSpacing(16);
  const QString captions[3] = {QStringLiteral("客 户"), QStringLiteral("供应商"), QStringLiteral("其 他")};
  for (int i = 0; i < 3; ++i) {
    optCTM_Type[i] = new QRadioButton(captions[i], this);
    optCTM_Type[i]->setObjectName(QStringLiteral("optCTM_Type%1").arg(i + 1));
    // Ids start at 1 to match the party types: the button at index 0 gets id 1 and the object name
    // optCTM_Type1.
    types->addButton(optCTM_Type[i], i + 1);
    typeRow->addWidget(optCTM_Type[i]);
  }
  typeRow->addStretch(1);
  // One option is checked from the start, so a new party has type 1 until the user picks another.
  optCTM_Type[0]->setChecked(true);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("往来编号："), this), 0, 0);
  grid->addWidget(txtCTM_Id, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("往来名称："), this), 1, 0);
  grid->addWidget(txtCTM_Name, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("往来类型："), this), 2, 0);
  grid->addLayout(typeRow, 2, 1);
  Finish(grid);
}

CustomerEntry frmCustomerEdit::Entry() const {
  // Type 2 is the fallback, so the middle button is never asked: with index 1 checked, neither
  // test matches and 2 remains.
  int type = 2;
  if (optCTM_Type[0]->isChecked()) type = 1;
  else if (optCTM_Type[2]->isChecked()) type = 3;
  return {txtCTM_Id->text(), txtCTM_Name->text(), type};
}

// The id is the key of the stored party, so it is locked here, even when the lookup finds nothing.
void frmCustomerEdit::Fill() {
  txtCTM_Id->setText(SendId());
  txtCTM_Id->setEnabled(false);
  if (const std::optional<clsCustomer> c = ModCustomer::GetCustomer(SendId())) {
    const int type = c->CustomerType().toInt();
    // Text that isn't a number converts to 0, and the range check keeps that from becoming index
    // -1. The option checked before then stays. A stored 3 checks index 2.
    if (type >= 1 && type <= 3) optCTM_Type[type - 1]->setChecked(true);
    txtCTM_Name->setText(ModCustomer::NamePart(c->CustomerName()));
  }
}

ModMasterData::SaveOutcome frmCustomerEdit::Write() { return ModCustomer::SaveCustomer(Entry(), IsNew()); }

QWidget* frmCustomerEdit::Box(ModMasterData::Field field) const {
  switch (field) {
    case ModMasterData::Field::Id: return txtCTM_Id;
    case ModMasterData::Field::Name: return txtCTM_Name;
    // The third field is the type, and its first button stands for the whole group.
    case ModMasterData::Field::Third: return optCTM_Type[0];
    case ModMasterData::Field::None: return nullptr;
  }
  return nullptr;
}

// From the name, Enter goes to the first type button, whichever is checked; from any of the three
// it goes on to the save button.
QWidget* frmCustomerEdit::EnterTarget(QWidget* from) const {
  if (from == txtCTM_Id) return txtCTM_Name;
  if (from == txtCTM_Name) return optCTM_Type[0];
  for (QRadioButton* option : optCTM_Type) {
    if (from == option) return cmdSave;
  }
  return nullptr;
}
