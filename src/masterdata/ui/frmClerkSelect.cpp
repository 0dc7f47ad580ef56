/*
 * Searches clerks by id and name in a modal picker: the box texts go to ModClerk::ListClerks, its
 * result to Bind(), and the id taken is looked up again to get the whole clerk.
 */
#include "masterdata/ui/frmClerkSelect.h"

#include "data/Recordset.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ui/frmClerkEdit.h"
#include "masterdata/ui/ItemWidgets.h"

frmClerkSelect::frmClerkSelect(QWidget* parent)
    : ItemPickerBase({"frmClerkSelect", QStringLiteral("职员选择"), QStringLiteral("职员编号："), "txtClkId", 20,
                      QStringLiteral("职员姓名："), "txtClkName", 20, "dgClerk",
                      {QStringLiteral("职员编号"), QStringLiteral("职员姓名"), QStringLiteral("职员说明")},
                      {0.25, 0.3, 0.43}, QStringLiteral("新增职员")},
                     parent) {
  Finish();
}

// The result of exec() isn't used. Only chosen_ counts, and it stays empty unless Take() ran and
// found the clerk. It is returned by value because the picker is a local that ends with this call.
std::optional<ClsClerk> frmClerkSelect::ShowForm(QWidget* parent) {
  frmClerkSelect picker(ItemPickerBase::Owner(parent));
  picker.exec();
  return picker.chosen_;
}

void frmClerkSelect::bindData(const QString& id, const QString& name) { Bind(ModClerk::ListClerks(id, name)); }

void frmClerkSelect::RefillFromBoxes() { bindData(idBox->text(), nameBox->text()); }

void frmClerkSelect::Take(const QString& id) { chosen_ = ModClerk::GetClerk(id); }

std::unique_ptr<ItemEditBase> frmClerkSelect::MakeEditor(QWidget* owner) const {
  return std::make_unique<frmClerkEdit>(owner);
}
