/*
 * Puts the simple templates into the shared list frame and sends changes to the template editor
 * and to SimpleTemplateList. The constructor adds the filters and fills the type box before the
 * first dgDataBind, which reads both, and calls Finish last. The type travels as a position in the
 * box, not as a text. Adding and modifying run AfterChange whenever the editor closes, a delete
 * only when a template was really deleted.
 */
#include "entry/ui/frmSummary.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <memory>

#include "widgets/ui/NoPaste.h"
#include "widgets/ui/TypingLimit.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "entry/SimpleTemplateChecks.h"
#include "entry/SimpleTemplateList.h"
#include "entry/ui/frmSummaryUpdate.h"
#include "entry/ui/TemplateNotice.h"

frmSummary::frmSummary(QWidget* parent)
    : EntryListFrame({"frmSummary",
                      QStringLiteral("简易模板"),
                      "dgSummary",
                      {QStringLiteral("模板内容"), QStringLiteral("业务字号")},
                      {0.6, 0.35}},
                     parent) {
  txtSmr_Content = new QLineEdit(fraSearch);
  txtSmr_Content->setObjectName(QStringLiteral("txtSmr_Content"));
  ModCommon::LimitTyping(txtSmr_Content, 50);
  ModCommon::RefusePaste(txtSmr_Content);
  cmbBillType = new QComboBox(fraSearch);
  cmbBillType->setObjectName(QStringLiteral("cmbBillType"));
  AddFilter(QStringLiteral("模板内容："), txtSmr_Content, true);
  AddFilter(QStringLiteral("凭证字："), cmbBillType, false);
  FillTypes();
  dgDataBind(txtSmr_Content->text().trimmed(), cmbBillType->currentIndex());
  Finish();
}

// The names keep the order they are read in and 全部 comes last, so a position in the box is also
// the position of the type. If the names cannot be read, 全部 is still there to pick.
void frmSummary::FillTypes() {
  if (const std::optional<QStringList> names = SimpleTemplateList::TypeNames()) {
    cmbBillType->addItems(*names);
  } else {
    ModCommon::ShowInternalError();
  }
  cmbBillType->addItem(QStringLiteral("全部"));
  cmbBillType->setCurrentIndex(cmbBillType->count() - 1);
}

void frmSummary::dgDataBind(const QString& content, int typeIndex) {
  Bind(SimpleTemplateList::Query(content, typeIndex));
}

void frmSummary::Query() { dgDataBind(txtSmr_Content->text().trimmed(), cmbBillType->currentIndex()); }

void frmSummary::ClearQuery() {
  txtSmr_Content->clear();
  cmbBillType->setCurrentIndex(cmbBillType->count() - 1);
  // Passes -1 for no type, whereas Query passes the position of 全部, which equals the number of
  // types: 3 after three names.
  dgDataBind(QString(), -1);
}

void frmSummary::OpenEditor(bool isNew) {
  const auto editor = std::make_unique<frmSummaryUpdate>(window());
  editor->SetMode(isNew ? SimpleTemplateChecks::kNew : SimpleTemplateChecks::kEdit);
  if (!isNew) editor->SetSendId(CurrentKey());
  editor->setWindowTitle(isNew ? QStringLiteral("新增模板") : QStringLiteral("修改模板"));
  editor->Load();
  // The answer of the dialog is not used, so the callers refresh after a cancelled edit as well.
  editor->exec();
}

void frmSummary::AfterChange() {
  Query();
  TemplateNotice::RefreshSimpleEntry();
}

void frmSummary::AddNew() {
  OpenEditor(true);
  AfterChange();
}

void frmSummary::Modify() {
  if (CurrentKey().isEmpty()) return;
  OpenEditor(false);
  AfterChange();
  // Gives the focus back to the list, so the keyboard works on the rows again.
  grid->setFocus();
}

void frmSummary::Delete() {
  if (CurrentKey().isEmpty()) return;
  if (SimpleTemplateList::DeleteAsked(CurrentKey()) == SimpleTemplateList::DeleteResult::Deleted) AfterChange();
}
