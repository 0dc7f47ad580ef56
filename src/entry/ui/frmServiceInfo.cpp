/*
 * Keeps the list of stored business definitions in a fixed dialog and hands the work on them to
 * ModService, ModDocument and DefinitionFiles. The constructor builds the controls before it fills
 * the list, since a refill writes into the grid that Build creates. Query and ShowAll each read
 * rows and pass them to ShowRows; when the read fails, the rows already shown stay. Changing and
 * deleting find their definition through ActiveNumber, which reads column 1 of the active row. An
 * accepted edit, a confirmed delete and an import attempt all end in ShowAll, so the result of an
 * earlier query is then replaced by the full list.
 */
#include "entry/ui/frmServiceInfo.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <memory>

#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "entry/DefinitionFiles.h"
#include "entry/Document.h"
#include "entry/Service.h"
#include "entry/ServiceChecks.h"
#include "entry/ServiceQuery.h"
#include "entry/ServiceSheet.h"
#include "entry/ui/frmServiceEdit.h"
#include "entry/ui/ServiceWidgets.h"
#include "grid/ui/SpreadGrid.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"

namespace {

using ServiceWidgets::Button;
using ServiceWidgets::kBackground;
const QString kFileCaption = QStringLiteral("选择路径");
// The last entry of the kind box. Query knows it by its position behind the kind labels, not by
// this text.
const QString kAllKinds = QStringLiteral("全部");

QLabel* ServiceInfoCaption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

void ServiceInfoWarn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

}  // namespace

frmServiceInfo::frmServiceInfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmServiceInfo"));
  setWindowTitle(QStringLiteral("业务定义"));
  ModCommon::MakeFixedDialog(this);
  Build();
  // A failed read shows the error, but construction goes on and the dialog opens with the grid as
  // Build left it.
  ShowAll();
  ModColor::SetFormColor(this);
  // Enter moves on as Tab does (a focused button is pressed); Esc closes.
  ModDialogKeys::Install(this, [this] { reject(); });
  ModWindows::Register(this);
}

const GridModel& frmServiceInfo::List() const { return fpSpread1->Model(); }

void frmServiceInfo::Build() {
  auto [Label1, Line1] = ModCommon::MakePageHeading(this, QStringLiteral("Label1"), QStringLiteral("业务定义"));
  // The heading sets a white page; this dialog is drawn on its own colour.
  Paper::Paint(this, kBackground);

  Frame1 = Paper::Named(new QGroupBox(QStringLiteral("查询条件"), this), "Frame1");
  txtSvcID = Paper::Named(new QLineEdit(Frame1), "txtSvcID");
  txtSvcContent = Paper::Named(new QLineEdit(Frame1), "txtSvcContent");
  ComboBillType = Paper::Named(new QComboBox(Frame1), "ComboBillType");
  // The kinds come first and 全部 last, so an entry's index plus 1 is its kind number. Query depends
  // on this order; an entry put in front would shift each kind by one.
  ComboBillType->addItems(ServiceChecks::KindLabels());
  ComboBillType->addItem(kAllKinds);
  // 全部 is picked at the start, so a first query by number or content is not narrowed by kind.
  ComboBillType->setCurrentIndex(ComboBillType->count() - 1);
  cmdSelect = Button("cmdSelect", QStringLiteral("查询(&F)"), Frame1);
  cmdSelectAll = Button("cmdSelectAll", QStringLiteral("取消查询(&C)"), Frame1);
  auto* filters = new QGridLayout(Frame1);
  filters->setHorizontalSpacing(6);
  filters->addWidget(ServiceInfoCaption(QStringLiteral("业务编号："), txtSvcID, Frame1), 0, 0);
  filters->addWidget(txtSvcID, 0, 1);
  filters->addWidget(ServiceInfoCaption(QStringLiteral("业务类型："), ComboBillType, Frame1), 0, 3);
  filters->addWidget(ComboBillType, 0, 4);
  filters->addWidget(ServiceInfoCaption(QStringLiteral("业务内容："), txtSvcContent, Frame1), 1, 0);
  // The content box runs over columns 1 to 4 and so ends flush with the kind box above it.
  filters->addWidget(txtSvcContent, 1, 1, 1, 4);
  filters->addWidget(cmdSelect, 0, 6);
  filters->addWidget(cmdSelectAll, 1, 6);
  filters->setColumnStretch(1, 2);
  // Columns 2 and 5 hold no widget of their own; their minimum widths are the gaps between the
  // filters and before the buttons.
  filters->setColumnMinimumWidth(2, 12);
  filters->setColumnStretch(4, 1);
  filters->setColumnMinimumWidth(5, 18);

  Frame2 = Paper::Named(new QGroupBox(QStringLiteral("结果列表"), this), "Frame2");
  fpSpread1 = Paper::Named(new SpreadGrid(Frame2), "fpSpread1");
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  ServiceSheet::SetUpList(fpSpread1->Model());
  // Header sections count from 0 and grid columns from 1, so section 1 is the grid's column 2; it
  // takes the width the others leave.
  fpSpread1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  cmdAddNew = Button("cmdAddNew", QStringLiteral("新增(F2)"), Frame2);
  cmdUpdate = Button("cmdUpdate", QStringLiteral("修改(&E)"), Frame2);
  cmdDelete = Button("cmdDelete", QStringLiteral("删除(F4)"), Frame2);
  cmdInport = Button("cmdInport", QStringLiteral("导入(&I)"), Frame2);
  cmdExport = Button("cmdExport", QStringLiteral("导出(&O)"), Frame2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {cmdAddNew, cmdUpdate, cmdDelete}) buttons->addWidget(button);
  // The stretch keeps the record buttons at the left edge and the two file buttons at the right.
  buttons->addStretch(1);
  for (QPushButton* button : {cmdInport, cmdExport}) buttons->addWidget(button);
  auto* results = new QVBoxLayout(Frame2);
  results->addWidget(fpSpread1, 1);
  results->addLayout(buttons);
  for (QWidget* frame : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2)}) Paper::Paint(frame, kBackground);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(8);
  layout->addWidget(Label1);
  layout->addWidget(Line1);
  layout->addWidget(Frame1);
  layout->addWidget(Frame2, 1);
  setFixedSize(ModCommon::TwipsToPixels(9000), ModCommon::TwipsToPixels(7200));

  // Each call hangs its second widget behind its first, so the chain has to be built from front to
  // back. The kind is visited before the content, as it stands in the first line, although it was
  // created later.
  setTabOrder(txtSvcID, ComboBillType);
  setTabOrder(ComboBillType, txtSvcContent);
  setTabOrder(txtSvcContent, cmdSelect);
  setTabOrder(cmdSelect, cmdSelectAll);
  setTabOrder(cmdSelectAll, fpSpread1);
  setTabOrder(fpSpread1, cmdAddNew);
  setTabOrder(cmdAddNew, cmdUpdate);
  setTabOrder(cmdUpdate, cmdDelete);
  setTabOrder(cmdDelete, cmdInport);
  setTabOrder(cmdInport, cmdExport);

  connect(cmdSelect, &QPushButton::clicked, this, &frmServiceInfo::Query);
  connect(cmdSelectAll, &QPushButton::clicked, this, &frmServiceInfo::ShowAll);
  connect(cmdAddNew, &QPushButton::clicked, this, &frmServiceInfo::AddNew);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmServiceInfo::doUpdate);
  connect(cmdDelete, &QPushButton::clicked, this, &frmServiceInfo::Delete);
  connect(cmdInport, &QPushButton::clicked, this, &frmServiceInfo::Import);
  connect(cmdExport, &QPushButton::clicked, this, &frmServiceInfo::Export);
  // Rows count from 1, so a smaller number is no definition. The row is only tested here; doUpdate
  // works on the grid's current row.
  connect(fpSpread1, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) {
    if (row >= 1) doUpdate();
  });
  // The shortcuts belong to the dialog and are deleted with it. With the window context they work
  // whichever control of the dialog has the focus.
  const auto key = [this](Qt::Key k, void (frmServiceInfo::*slot)()) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  key(Qt::Key_F2, &frmServiceInfo::AddNew);
  key(Qt::Key_F4, &frmServiceInfo::Delete);
}

// --- the list --------------------------------------------------------------------------------------

void frmServiceInfo::Query() {
  // Turns the box position into a kind number, with 0 for no particular kind. With three labels,
  // positions 0 to 2 give 1 to 3, while 全部 at position 3 and an empty selection at -1 both give 0.
  const int index = ComboBillType->currentIndex();
  const int kind = index >= 0 && index < ServiceChecks::KindLabels().size() ? index + 1 : 0;
  const auto rows = ModService::QueryServices(txtSvcID->text().trimmed(), txtSvcContent->text().trimmed(), kind);
  // No value means the read failed; a query that matches nothing still has a value, an empty list,
  // and goes on to ShowRows.
  if (!rows) {
    ModCommon::ShowInternalError();
    return;
  }
  ShowRows(*rows);
}

void frmServiceInfo::ShowAll() {
  const auto rows = ModService::GetServiceList();
  if (!rows) {
    ModCommon::ShowInternalError();
    return;
  }
  ShowRows(*rows);
}

// With no rows the cursor is not set, as there is no row 1 to put it on.
void frmServiceInfo::ShowRows(const std::vector<ModService::ServiceListRow>& rows) {
  ServiceSheet::FillList(fpSpread1->Model(), rows);
  // A list filled anew starts at its first row.
  if (!rows.empty()) fpSpread1->SetCurrentCell(1, 1);
}

// Gives an empty text when the cursor is on no listed row, so callers test for that instead of
// checking the row. A current row of 3 in a list of 2 rows, for example, gives an empty text.
QString frmServiceInfo::ActiveNumber() const {
  const int row = fpSpread1->CurrentRow();
  return row >= 1 && row <= List().RowCount() ? List().Text(row, 1) : QString();
}

// --- the editor ------------------------------------------------------------------------------------

void frmServiceInfo::RunEditor(frmServiceEdit* editor) {
  // exec blocks until the editor closes. Any answer but Accepted leaves the list, and with it the
  // result of the last query, as it is.
  if (editor->exec() == QDialog::Accepted) ShowAll();
}

void frmServiceInfo::AddNew() {
  // The parent puts the editor over this dialog, but the unique_ptr owns it: it is destroyed on
  // return and takes itself off the parent's child list, so it is not deleted twice.
  const auto editor = std::make_unique<frmServiceEdit>(this);
  editor->SetMode(QStringLiteral("AddNew"));
  RunEditor(editor.get());
}

void frmServiceInfo::doUpdate() {
  const QString number = ActiveNumber();
  // An empty list, or a definition that is gone, has nothing to edit.
  if (number.isEmpty()) {
    ModCommon::ShowInternalError();
    return;
  }
  // Set before the definition is read, so LastNumber names it even when loading fails and no
  // editor opens.
  lastNumber_ = number;
  const std::optional<ClsService> service = ModService::LoadService(number);
  if (!service) {
    ModCommon::ShowInternalError();
    return;
  }
  const auto editor = std::make_unique<frmServiceEdit>(this);
  // ShowDefinition also switches the editor to mode "Update" and sets its number, which is why
  // SetMode is not called here as in AddNew.
  editor->ShowDefinition(*service);
  RunEditor(editor.get());
}

// --- 删除 ------------------------------------------------------------------------------------------

void frmServiceInfo::Delete() {
  // Read before the question is put, so the answer applies to the row that was active when the
  // user asked for the delete.
  const QString number = ActiveNumber();
  if (ModCommon::ShowMsg(QStringLiteral("确定要删除这条记录吗？"), Msg::OKCancel + Msg::Question) != Msg::OK) return;
  if (!number.isEmpty()) {
    lastNumber_ = number;
    if (!ModService::DeleteService(number)) ServiceInfoWarn(QStringLiteral("删除失败。"));
  }
  // Runs after a failed delete too, so the list shows again what is stored.
  ShowAll();
}

// --- files -----------------------------------------------------------------------------------------

void frmServiceInfo::Export() {
  const QString suggested = QDir(DefinitionFiles::StartFolder()).filePath(QStringLiteral("业务定义.def"));
  const QString path = DesktopPorts::ChooseSaveFile(kFileCaption, suggested, DefinitionFiles::kFilter);
  // Without a path the export ends here, with no message.
  if (path.isEmpty()) return;
  QString refusal;
  if (!ModDocument::ExportDefinitions(path, &refusal)) {
    ServiceInfoWarn(InTheWay::Under(QStringLiteral("导出失败。"), refusal));
    return;
  }
  ModCommon::ShowMsg(QStringLiteral("导出完成。"), Msg::OKOnly + Msg::Information);
}

void frmServiceInfo::Import() {
  const QString path = DesktopPorts::ChooseOpenFile(kFileCaption, DefinitionFiles::StartFolder(), DefinitionFiles::kFilter);
  if (path.isEmpty()) return;
  QString refusal;
  // The outcome is kept until the list has been refilled, so the new rows are already in place
  // when a message appears.
  const bool imported = DefinitionFiles::ImportFile(path, &refusal);
  // What came in before a failure is listed as well.
  ShowAll();
  if (!imported) {
    // The reason given by ImportFile is shown if there is one, the general text only if it is
    // empty.
    ServiceInfoWarn(refusal.isEmpty() ? QStringLiteral("导入失败。") : refusal);
    return;
  }
  ModCommon::ShowMsg(QStringLiteral("导入完成。"), Msg::OKOnly + Msg::Information);
}
