/*
 * Lists the stored voucher templates, narrowed by two filter boxes, and leaves adding and changing
 * to an editor that is registered separately. The constructor adds the filters to the base frame
 * and runs the first query. After a save or a delete the list is read again under the filters as
 * they then stand, so a row the filters exclude does not show up.
 */
#include "entry/ui/frmSummaryInfo.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "widgets/ui/NoPaste.h"
#include "widgets/ui/TypingLimit.h"
#include "entry/VoucherTemplateList.h"
#include "entry/ui/VoucherTemplateEditor.h"
#include "masterdata/ui/RestrictedEdit.h"

namespace {

EntryListFrame::Names SummaryInfoNames() {
  return {"frmSummaryInfo",
          QStringLiteral("凭证模板"),
          "dgSummary",
          {QStringLiteral("模板编号"), QStringLiteral("模板内容")},
          {0.33, 0.6}};
}

}  // namespace

frmSummaryInfo::frmSummaryInfo(QWidget* parent) : EntryListFrame(SummaryInfoNames(), parent) {
  txtSmr_Id = new RestrictedEdit(RestrictedEdit::Keys::AlphaNum, fraSearch);
  txtSmr_Id->setObjectName(QStringLiteral("txtSmr_Id"));
  ModCommon::LimitTyping(txtSmr_Id, 50);
  txtSmr_Content = new QLineEdit(fraSearch);
  txtSmr_Content->setObjectName(QStringLiteral("txtSmr_Content"));
  ModCommon::LimitTyping(txtSmr_Content, 40);
  ModCommon::RefusePaste(txtSmr_Content);
  AddFilter(QStringLiteral("模板编号："), txtSmr_Id, true);
  AddFilter(QStringLiteral("模板内容："), txtSmr_Content, true);
  Finish();
  // Both boxes are still empty here, so the first list is unfiltered.
  cmdSelect_Click();
}

bool frmSummaryInfo::HasEditor() const { return VoucherTemplateEditor::Available(); }

// Availability is asked again at each show, so an editor registered after this window was built
// still enables the buttons.
void frmSummaryInfo::showEvent(QShowEvent* event) {
  // The editor is registered on its own; without it there is nothing to add or change with.
  cmdAddNew->setEnabled(HasEditor());
  cmdUpdate->setEnabled(HasEditor());
  EntryListFrame::showEvent(event);
}

void frmSummaryInfo::cmdSelect_Click() { dgDataBind(txtSmr_Id->text().trimmed(), txtSmr_Content->text().trimmed()); }

void frmSummaryInfo::dgDataBind(const QString& id, const QString& content) {
  Bind(ModVoucherTemplates::ListTemplates(id, content));
}

void frmSummaryInfo::ClearQuery() {
  txtSmr_Id->clear();
  txtSmr_Content->clear();
  dgDataBind(QString(), QString());
}

void frmSummaryInfo::RunEditor(bool isNew) {
  const VoucherTemplateEditor::Outcome outcome =
      isNew ? VoucherTemplateEditor::Run(window(), QStringLiteral("NEW"), QString(), QStringLiteral("新增模板"))
            : VoucherTemplateEditor::Run(window(), QStringLiteral("EDIT"), CurrentKey(), QStringLiteral("修改模板"));
  // A closed editor counts as a save when it reports an id, even if it was not accepted; only
  // without both does the list stay untouched.
  if (!outcome.accepted && outcome.savedId.isEmpty()) return;
  // The list shows what was saved, with the saved template current.
  const QString current = outcome.savedId.isEmpty() ? CurrentKey() : outcome.savedId;
  // The key to return to has to be read before this query, because binding replaces the rows
  // CurrentKey reads from.
  cmdSelect_Click();
  SelectKey(current);
}

void frmSummaryInfo::AddNew() {
  if (!HasEditor()) return;
  RunEditor(true);
}

void frmSummaryInfo::Modify() {
  if (!HasEditor() || CurrentKey().isEmpty()) return;
  RunEditor(false);
  grid->setFocus();
}

void frmSummaryInfo::Delete() {
  if (CurrentKey().isEmpty()) return;
  // Any result other than Deleted keeps the list and its current row.
  if (ModVoucherTemplates::DeleteAsked(CurrentKey()) == ModVoucherTemplates::DeleteResult::Deleted) cmdSelect_Click();
}
