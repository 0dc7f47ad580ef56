/*
 * Lets the user pick one voucher template and returns it loaded. Typing in a filter queries the
 * list again, and every rebind resets what clicks and row changes had remembered. Double click,
 * second click, Enter and the OK button all end in Choose, which loads the template and closes the
 * dialog, while Cancel closes it with nothing chosen. closing_ lets just one of these endings run,
 * and chosen_ carries the result to ShowForm.
 */
#include "entry/ui/frmSummarySelect.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "entry/SummaryStore.h"
#include "entry/VoucherTemplateList.h"
#include "entry/ui/VoucherTemplateEditor.h"
#include "masterdata/ui/ItemPickerBase.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

QLineEdit* FilterBox(QWidget* parent, const char* name, int length) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  ModCommon::LimitTyping(box, length);
  return box;
}

}  // namespace

frmSummarySelect::frmSummarySelect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSummarySelect"));
  setWindowTitle(QStringLiteral("模板选择"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ModCommon::GetIcon());
  ModItemWindows::Paint(this);

  auto* fraSearch = new QGroupBox(QStringLiteral("查询条件"), this);
  fraSearch->setObjectName(QStringLiteral("fraSearch"));
  txtSmr_Id = FilterBox(fraSearch, "txtSmr_Id", 50);
  txtSmr_Content = FilterBox(fraSearch, "txtSmr_Content", 40);
  auto* lblSmr_Id = new QLabel(QStringLiteral("模板编号："), fraSearch);
  lblSmr_Id->setObjectName(QStringLiteral("lblSmr_Id"));
  auto* lblSmr_Content = new QLabel(QStringLiteral("模板内容："), fraSearch);
  lblSmr_Content->setObjectName(QStringLiteral("lblSmr_Content"));
  auto* filters = new QGridLayout(fraSearch);
  filters->addWidget(lblSmr_Id, 0, 0);
  filters->addWidget(txtSmr_Id, 0, 1);
  filters->addWidget(lblSmr_Content, 1, 0);
  filters->addWidget(txtSmr_Content, 1, 1);
  filters->setColumnStretch(1, 1);

  auto* fraResult = new QGroupBox(QStringLiteral("结果列表"), this);
  fraResult->setObjectName(QStringLiteral("fraResult"));
  model_ = new ItemListModel({QStringLiteral("模板编号"), QStringLiteral("模板内容")}, this);
  dgSummary = ModItemWindows::MakeGrid(fraResult, "dgSummary", model_, {0.35, 0.6});
  dgSummary->setMinimumSize(480, 260);
  auto* resultLayout = new QVBoxLayout(fraResult);
  resultLayout->addWidget(dgSummary);

  cmdNew = ModItemWindows::MakeButton(this, "cmdNew", QStringLiteral("新增(F2)"));
  cmdOK = ModItemWindows::MakeButton(this, "cmdOK", QStringLiteral("确定(&N)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  // The editor is registered on its own; without it nothing can be created here.
  cmdNew->setEnabled(VoucherTemplateEditor::Available());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraSearch);
  layout->addWidget(fraResult, 1);
  layout->addLayout(ModItemWindows::ButtonRow({cmdNew}, {cmdOK, cmdCancel}));

  connect(cmdNew, &QPushButton::clicked, this, &frmSummarySelect::AddNew);
  connect(cmdOK, &QPushButton::clicked, this, &frmSummarySelect::Submit);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSummarySelect::Cancel);
  connect(txtSmr_Id, &QLineEdit::textChanged, this, &frmSummarySelect::Refilter);
  connect(txtSmr_Content, &QLineEdit::textChanged, this, &frmSummarySelect::Refilter);
  // A view gets a new selection model whenever its model is replaced, so calling setModel on this
  // grid later would silently lose this connection.
  connect(dgSummary->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmSummarySelect::Remember);
  connect(dgSummary, &QTableView::clicked, this, &frmSummarySelect::Clicked);
  connect(dgSummary, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { Choose(model_->Text(index.row(), 0)); });

  // Runs after all the widgets are built, since it reaches only children that exist now. With the
  // filter in place, Enter, Esc, F2 and the arrows get to Key before the focused box, grid or
  // button handles them.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
  ModWindows::Register(this);
  dgDataBind(QString(), QString());
}

// The exec() result is not needed: chosen_ is empty after a cancel, an empty id or a failed load,
// and it is copied out before the local picker is destroyed.
std::optional<clsSummary> frmSummarySelect::ShowForm(QWidget* parent) {
  frmSummarySelect picker(ItemPickerBase::Owner(parent));
  picker.exec();
  return picker.chosen_;
}

void frmSummarySelect::dgDataBind(const QString& id, const QString& content) {
  const std::optional<Recordset> rows = ModVoucherTemplates::ListTemplates(id, content);
  // A failed query keeps the old rows together with the remembered id, so the two still match.
  if (!rows) {
    ModCommon::ShowInternalError();
    return;
  }
  model_->SetRows(*rows);
  // What was remembered on the old list may not be listed any more, and a row position may stand
  // for another template now: 确定 takes only a template the user can see.
  lastClickRow_ = -1;
  ModItemWindows::SelectFirstRow(dgSummary);
  // Remember skips an invalid index, so when the new list is empty only this assignment replaces
  // the id kept from the old one.
  rememberedId_ = CurrentRowId();
}

void frmSummarySelect::Refilter() { dgDataBind(txtSmr_Id->text().trimmed(), txtSmr_Content->text().trimmed()); }

QString frmSummarySelect::CurrentRowId() const { return ModItemWindows::CurrentId(dgSummary); }

void frmSummarySelect::Remember() {
  if (dgSummary->currentIndex().isValid()) rememberedId_ = CurrentRowId();
}

// Takes a template on the second click in the same row. Clicking row 3 first stores 3 in
// lastClickRow_, and clicking it again chooses it; clicking 3, then 5, then 3 chooses nothing,
// because 5 was stored in between. A rebind sets the row back to -1, so clicks on either side of a
// filter change never pair up.
void frmSummarySelect::Clicked(const QModelIndex& index) {
  if (index.row() == lastClickRow_ && !rememberedId_.isEmpty()) {
    Choose(rememberedId_);
    return;
  }
  if (!dgSummary->currentIndex().isValid()) return;
  rememberedId_ = CurrentRowId();
  lastClickRow_ = dgSummary->currentIndex().row();
}

void frmSummarySelect::Submit() {
  dgSummary->setFocus();
  if (rememberedId_.isEmpty() && dgSummary->currentIndex().isValid()) rememberedId_ = CurrentRowId();
  Choose(rememberedId_);
}

// Accepted is returned exactly when chosen_ holds a template. An empty id, an unknown one and a
// failed lookup all close the dialog as rejected, the last after a message.
void frmSummarySelect::Choose(const QString& id) {
  if (closing_) return;
  // Set before the lookup and its message, so a further click or key that arrives meanwhile cannot
  // load or close a second time.
  closing_ = true;
  chosen_.reset();
  if (!id.isEmpty()) {
    const StoreLookup<clsSummary> lookup = ModSummary::GetSummary(id);
    if (lookup.failed) {
      ModCommon::ShowInternalError();
    } else {
      chosen_ = lookup.found;
    }
  }
  rememberedId_.clear();
  done(chosen_ ? QDialog::Accepted : QDialog::Rejected);
}

void frmSummarySelect::Cancel() {
  if (closing_) return;
  closing_ = true;
  chosen_.reset();
  rememberedId_.clear();
  reject();
}

// The list is queried again even when nothing was saved, which puts the selection back on the
// first row.
void frmSummarySelect::AddNew() {
  if (!VoucherTemplateEditor::Available()) return;
  const QString savedId =
      VoucherTemplateEditor::Run(this, QStringLiteral("select"), QString(), QStringLiteral("新增模板")).savedId;
  Refilter();
  // The new template, when the filters let it through, is the one Enter or 确定 takes.
  if (savedId.isEmpty()) return;
  ModItemWindows::SelectRowOf(dgSummary, savedId);
  dgSummary->setFocus();
}

// Returns true when the key is used up here. Enter is used up even without a current row, so it
// cannot go on to a button of the dialog. An arrow pressed outside the grid only moves the focus
// there; the next one changes the row.
bool frmSummarySelect::Key(const QKeyEvent* key) {
  if (!ModCommon::IsPlainKey(key)) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      dgSummary->setFocus();
      if (dgSummary->currentIndex().isValid()) Choose(CurrentRowId());
      return true;
    case Qt::Key_Escape:
      Cancel();
      return true;
    case Qt::Key_F2:
      AddNew();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (dgSummary->hasFocus()) return false;
      dgSummary->setFocus();
      return true;
    default:
      return false;
  }
}

bool frmSummarySelect::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && Key(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

// Handles keys that reach the dialog itself, for instance when no child has the focus.
void frmSummarySelect::keyPressEvent(QKeyEvent* event) {
  if (Key(event)) return;
  QDialog::keyPressEvent(event);
}

void frmSummarySelect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show puts the cursor into the id filter; showing the window again leaves the
  // focus where it was.
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (txtSmr_Id->isEnabled() && txtSmr_Id->isVisible()) txtSmr_Id->setFocus();
}
