/*
 * Builds a dialog of three text boxes and fills in the steps ItemEditBase leaves to its editors.
 * Fill() loads the record SendId() names, Entry() gathers the texts as typed, and Write() passes
 * them with IsNew() to ModClerk and returns its outcome unchanged. Box() maps a field to its
 * widget, and EnterTarget() one widget to the next.
 */
#include "masterdata/ui/frmClerkEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ui/TypingLimit.h"
#include "masterdata/ModClerk.h"
#include "masterdata/ui/ItemWidgets.h"

frmClerkEdit::frmClerkEdit(QWidget* parent) : ItemEditBase(parent) {
  setObjectName(QStringLiteral("frmClerkEdit"));
  setWindowTitle(QStringLiteral("新增职员"));
  auto* frame = new QGroupBox(QStringLiteral("编辑"), this);
  // Each box is a child of the frame, which deletes it along with the dialog. The length is the
  // typing limit, so the id takes 10, the name 30 and the description 50.
  const auto box = [frame](const char* name, int length) {
    auto* edit = new ItemLineEdit(ItemLineEdit::Accept::NoApostrophe, true, frame);
    edit->setObjectName(QString::fromLatin1(name));
    ModCommon::LimitTyping(edit, length);
    edit->setMinimumWidth(260);
    return edit;
  };
  txtClkId = box("txtClkId", 10);
  txtClkName = box("txtClkName", 30);
  txtClkDesc = box("txtClkDesc", 50);
  auto* form = new QFormLayout(frame);
  form->addRow(new QLabel(QStringLiteral("职员编号："), frame), txtClkId);
  form->addRow(new QLabel(QStringLiteral("职员姓名："), frame), txtClkName);
  form->addRow(new QLabel(QStringLiteral("职员说明："), frame), txtClkDesc);
  auto* fields = new QVBoxLayout;
  fields->addWidget(frame);
  Finish(fields);
}

void frmClerkEdit::SetIdEnabled(bool on) { txtClkId->setEnabled(on); }

ClerkEntry frmClerkEdit::Entry() const { return {txtClkId->text(), txtClkName->text(), txtClkDesc->text()}; }

// The id is shown even when no clerk is found for it, and the other two boxes then keep their
// contents. The id box stays as enabled as it was, so locking it is left to SetIdEnabled().
void frmClerkEdit::Fill() {
  txtClkId->setText(SendId());
  if (const std::optional<ClsClerk> c = ModClerk::GetClerk(SendId())) {
    txtClkName->setText(c->ClerkName());
    txtClkDesc->setText(c->ClerkDesc());
  }
}

ModMasterData::SaveOutcome frmClerkEdit::Write() { return ModClerk::SaveClerk(Entry(), IsNew()); }

QWidget* frmClerkEdit::Box(ModMasterData::Field field) const {
  switch (field) {
    case ModMasterData::Field::Id: return txtClkId;
    case ModMasterData::Field::Name: return txtClkName;
    case ModMasterData::Field::Third: return txtClkDesc;
    case ModMasterData::Field::None: return nullptr;
  }
  return nullptr;
}

// Gives null for a widget outside the chain of id, name, description and save button.
QWidget* frmClerkEdit::EnterTarget(QWidget* from) const {
  if (from == txtClkId) return txtClkName;
  if (from == txtClkName) return txtClkDesc;
  if (from == txtClkDesc) return cmdSave;
  return nullptr;
}
