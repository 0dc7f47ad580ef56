/*
 * Lists the voucher templates under an id and a content filter and opens the editor on them.
 * Loading goes through dgDataBind, whether it follows the query button, cleared filters, an edit
 * or a deletion, and Bind then sets rows and current key together. The editor is found by its
 * registered name and spoken to through dynamic properties: Mode and SendId go in before it runs,
 * SavedId is read afterwards.
 */
#include "entry/frmSummaryInfo.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "app/ui/NoPaste.h"
#include "app/ui/WindowRegistry.h"
#include "entry/VoucherTemplateList.h"
#include "masterdata/ui/RestrictedEdit.h"

namespace {

const QString kEditor = QStringLiteral("frmSummaryEdit");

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
  txtSmr_Id->setMaxLength(50);
  txtSmr_Content = new QLineEdit(fraSearch);
  txtSmr_Content->setObjectName(QStringLiteral("txtSmr_Content"));
  txtSmr_Content->setMaxLength(40);
  ModCommon::RefusePaste(txtSmr_Content);
  AddFilter(QStringLiteral("模板编号："), txtSmr_Id, true);
  AddFilter(QStringLiteral("模板内容："), txtSmr_Content, true);
  // Comes after the filters, since Finish links the tab order and installs the key handling on the
  // controls that exist by then.
  Finish();
  cmdSelect_Click();
}

bool frmSummaryInfo::HasEditor() const { return ModWindows::HasFactory(kEditor); }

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
  // The pointer frees the editor on every way out, and keeps it alive long enough to read SavedId
  // after exec.
  std::unique_ptr<QWidget> editor(ModWindows::Create(kEditor, window()));
  auto* dialog = qobject_cast<QDialog*>(editor.get());
  if (!dialog) return;
  dialog->setProperty("Mode", isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"));
  if (!isNew) dialog->setProperty("SendId", CurrentKey());
  dialog->setWindowTitle(isNew ? QStringLiteral("新增模板") : QStringLiteral("修改模板"));
  if (isNew) {
    if (auto* remove = dialog->findChild<QAbstractButton*>(QStringLiteral("cmdDelete"))) remove->setEnabled(false);
  }
  const bool accepted = dialog->exec() == QDialog::Accepted;
  const QString savedId = dialog->property("SavedId").toString();
  // An editor that was cancelled may have saved before that, so a SavedId alone is enough to
  // reload the list.
  if (!accepted && savedId.isEmpty()) return;
  // The list shows what was saved, with the saved template current.
  const QString current = savedId.isEmpty() ? CurrentKey() : savedId;
  // The key had to be taken before this reload, because Bind makes the first row current and
  // overwrites CurrentKey.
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
  if (ModVoucherTemplates::DeleteAsked(CurrentKey()) == ModVoucherTemplates::DeleteResult::Deleted) cmdSelect_Click();
}
