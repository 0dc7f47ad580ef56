/*
 * Runs the clerk list on top of ItemListBase. A query sends the texts of both filter boxes to
 * ModClerk::ListClerks and binds the result, while adding and changing go through a frmClerkEdit
 * and deleting through ModClerk::DeleteAfterChecks. The remaining overrides steer the keyboard
 * between filters, query button and grid.
 */
#include "masterdata/ui/frmClerkShow.h"

#include <QPushButton>
#include <QTableView>

#include "data/Recordset.h"
#include "masterdata/ClerkEntry.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ui/frmClerkEdit.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

// The values are matched by position, so the three headings and the three numbers after them must
// stay in the same column order.
ItemListBase::Names ClerkNames() {
  return {"frmClerkShow",
          QStringLiteral("职员信息"),
          QStringLiteral("职员信息"),
          QStringLiteral("职员编号："),
          "txtClkId",
          0,
          QStringLiteral("职员姓名："),
          "txtClkName",
          20,
          "cmdSearch",
          "cmdClear",
          "cmdAdd",
          "dgClerk",
          {QStringLiteral("职员编号"), QStringLiteral("职员姓名"), QStringLiteral("职员说明")},
          {0.32, 0.32, 0.32},
          QStringLiteral("新增职员"),
          QStringLiteral("修改职员")};
}

}  // namespace

frmClerkShow::frmClerkShow(QWidget* parent) : ItemListBase(ClerkNames(), parent) { Finish(); }

void frmClerkShow::bindData(const QString& id, const QString& name) { Bind(ModClerk::ListClerks(id, name)); }

void frmClerkShow::QueryFromBoxes() { bindData(idBox->text(), nameBox->text()); }

std::unique_ptr<ItemEditBase> frmClerkShow::MakeEditor(QWidget* owner) const { return std::make_unique<frmClerkEdit>(owner); }

// The cast relies on MakeEditor() creating nothing but frmClerkEdit. The id is locked for a change
// because it is the key the clerk is found by.
void frmClerkShow::PrepareEditor(ItemEditBase& editor, bool isNew) const {
  if (!isNew) static_cast<frmClerkEdit&>(editor).SetIdEnabled(false);
}

ModMasterData::DeleteResult frmClerkShow::DeleteChecked(const QString& id) const { return ModClerk::DeleteAfterChecks(id); }

// Asks for a current cell, which in Qt is separate from the selection.
bool frmClerkShow::HasChoice() const { return grid->currentIndex().isValid(); }

// The id is taken from the grid before Change() runs, and without a current row no editor opens.
// True is returned even for a widget that no branch handles.
bool frmClerkShow::Enter(QWidget* from) {
  if (from == idBox) {
    nameBox->setFocus();
  } else if (from == nameBox) {
    queryButton->setFocus();
  } else if (from == grid) {
    TakeSelectedId();
    if (grid->currentIndex().isValid()) Change();
  }
  return true;
}

bool frmClerkShow::ArrowsToGrid(QWidget* from) const { return from == idBox || from == nameBox; }
