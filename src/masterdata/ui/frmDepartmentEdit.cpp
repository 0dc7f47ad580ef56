/*
 * Edits a department through three text boxes: id, name and memo. Fill() loads the department
 * SendId() names, Entry() collects the texts without trimming them, and Write() lets ModDepartment
 * save them as new or changed according to IsNew(). Box() maps a field of the save outcome's type
 * family to its widget.
 */
#include "masterdata/ui/frmDepartmentEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/ui/TypingLimit.h"
#include "masterdata/ModDepartment.h"
#include "masterdata/ui/ItemWidgets.h"

frmDepartmentEdit::frmDepartmentEdit(QWidget* parent) : ItemEditBase(parent) {
  setObjectName(QStringLiteral("frmDepartmentEdit"));
  setWindowTitle(QStringLiteral("新增部门信息"));
  auto* frame = new QGroupBox(QStringLiteral("编辑"), this);
  // Creates a box inside the frame, which owns it. The accepted characters differ by box: the id
  // takes the AlphaNum rule, name and memo the NoApostrophe rule.
  const auto box = [frame](const char* name, ItemLineEdit::Accept accept, int length) {
    auto* edit = new ItemLineEdit(accept, true, frame);
    edit->setObjectName(QString::fromLatin1(name));
    ModCommon::LimitTyping(edit, length);
    edit->setMinimumWidth(260);
    return edit;
  };
  txtDpt_Id = box("txtDpt_Id", ItemLineEdit::Accept::AlphaNum, 10);
  txtDpt_Name = box("txtDpt_Name", ItemLineEdit::Accept::NoApostrophe, 30);
  txtDpt_Mome = box("txtDpt_Mome", ItemLineEdit::Accept::NoApostrophe, 50);
  auto* form = new QFormLayout(frame);
  form->addRow(new QLabel(QStringLiteral("部门编号："), frame), txtDpt_Id);
  form->addRow(new QLabel(QStringLiteral("部门名称："), frame), txtDpt_Name);
  form->addRow(new QLabel(QStringLiteral("部门备注："), frame), txtDpt_Mome);
  auto* fields = new QVBoxLayout;
  fields->addWidget(frame);
  Finish(fields);
}

DepartmentEntry frmDepartmentEdit::Entry() const {
  return {txtDpt_Id->text(), txtDpt_Name->text(), txtDpt_Mome->text()};
}

// Locks the id box itself, since the id is the key the department is looked up by. If nothing is
// found, the id still shows and the name and memo keep their contents.
void frmDepartmentEdit::Fill() {
  txtDpt_Id->setText(SendId());
  txtDpt_Id->setEnabled(false);
  if (const std::optional<clsDepartment> d = ModDepartment::GetDepartment(SendId())) {
    txtDpt_Name->setText(d->DepartmentName());
    txtDpt_Mome->setText(d->DepartmentMome());
  }
}

ModMasterData::SaveOutcome frmDepartmentEdit::Write() { return ModDepartment::SaveDepartment(Entry(), IsNew()); }

QWidget* frmDepartmentEdit::Box(ModMasterData::Field field) const {
  switch (field) {
    case ModMasterData::Field::Id: return txtDpt_Id;
    case ModMasterData::Field::Name: return txtDpt_Name;
    // The third field is the memo here. None has no box, so a caller must be ready for null.
    case ModMasterData::Field::Third: return txtDpt_Mome;
    case ModMasterData::Field::None: return nullptr;
  }
  return nullptr;
}
