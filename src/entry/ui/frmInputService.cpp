// The smart entry window: the kinds, the tree of businesses, the grid of the chosen business's
// rows, and the save, change and delete of a journal record through the journal core.

#include "entry/ui/frmInputService.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/ui/ClickLabel.h"
#include "widgets/ui/DateBoxes.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "entry/ServiceEntryGrid.h"
#include "entry/ServiceJournal.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

namespace InputServiceCol = ServiceEntryGrid::Col;
using InputServiceOutcome = ServiceEntry::Sheet::Outcome;

// mode_ holds one of these two words or is empty. Save and DeleteRecord branch on it, so a new
// mode needs a case in both.
const QString kAddNew = QStringLiteral("AddNew");
const QString kUpdate = QStringLiteral("Update");

// How one kind looks. Kinds are numbered from 1 and kKinds from 0, so kind 2 reads kKinds[1]. The
// texts are UTF-8 bytes and have to pass through QString::fromUtf8.
struct KindLook {
  const char* label;
  const char* caption;  // of the tree's frame once the kind is chosen
  QColor color;         // of the label once chosen
};
const KindLook kKinds[3] = {
    {"我要收款", "收款", QColor(0, 128, 0)},
    {"我要付款", "付款", QColor(192, 0, 0)},
    {"我要转账", "转账", QColor(176, 128, 0)},  // a yellow dark enough to read on the paper
};

QFont SongTi(double points, bool bold) {
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void InputServiceWarn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

}  // namespace

// The order matters: Build creates the widgets that Connect wires and that the date line then
// fills. mode_ stays empty here, so Save asks for a business until one is chosen or a record is
// opened.
frmInputService::frmInputService(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmInputService"));
  setWindowTitle(QStringLiteral("智能输入"));
  setWindowIcon(ModCommon::GetIcon());
  Build();
  Connect();
  DTPickerEnterDate->setDate(ServiceEntry::ProposedEnterDate());
  ModColor::SetFormColor(this);
  // The filter sits on the application, so the function keys are caught whichever child has the
  // focus. The price is that eventFilter sees the events of every widget in the program and must
  // sort out its own.
  qApp->installEventFilter(this);
  ModWindows::Register(this);
}

// The filter goes before the members and child widgets are destroyed, so eventFilter is not
// entered while they are being taken down.
frmInputService::~frmInputService() { qApp->removeEventFilter(this); }

// --- building -----------------------------------------------------------------------------------

void frmInputService::Build() {
  setAutoFillBackground(true);
  Paper::Paint(this, Qt::white);
  setMinimumSize(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6800));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  layout->addWidget(BuildLeftColumn());
  layout->addWidget(BuildDetail(), 1);
  // SetEditing(true) opens the grid, the date and the save button but leaves the row buttons
  // alone. Those two and the delete button are shut here by hand until there are rows or a stored
  // record for them to act on.
  SetEditing(true);
  cmdInsertRow->setEnabled(false);
  cmdDeleteRow->setEnabled(false);
  cmdDelete->setEnabled(false);
}

QWidget* frmInputService::BuildLeftColumn() {
  auto* column = new QWidget(this);
  column->setFixedWidth(ModCommon::TwipsToPixels(3600));
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(10);

  Frame1 = Paper::Named(new QGroupBox(QStringLiteral("请选择"), column), "Frame1");
  Paper::Paint(Frame1);
  auto* kinds = new QVBoxLayout(Frame1);
  kinds->setContentsMargins(16, 14, 16, 12);
  kinds->setSpacing(10);
  for (int i = 0; i < 3; ++i) {
    auto* label = new ClickLabel(QString::fromUtf8(kKinds[i].label), Frame1);
    // The object names end in 0 to 2, one less than the kind each label stands for.
    label->setObjectName(QStringLiteral("LabelServiceType%1").arg(i));
    label->setFont(SongTi(12, false));
    label->setCursor(Qt::PointingHandCursor);
    LabelServiceType[i] = label;
    kinds->addWidget(label);
  }
  cmdServiceInfo = ModCommon::MakeRowButton("cmdServiceInfo", QStringLiteral("业务定义(&B)"), Frame1, ModCommon::TwipsToPixels(1215));
  kinds->addSpacing(4);
  kinds->addWidget(cmdServiceInfo, 0, Qt::AlignLeft);

  Frame2 = Paper::Named(new QGroupBox(QStringLiteral("业务"), column), "Frame2");
  Paper::Paint(Frame2);
  TreeViewService = Paper::Named(new QTreeWidget(Frame2), "TreeViewService");
  TreeViewService->setHeaderHidden(true);
  TreeViewService->setRootIsDecorated(false);
  auto* tree = new QVBoxLayout(Frame2);
  tree->setContentsMargins(8, 12, 8, 8);
  tree->addWidget(TreeViewService);

  stack->addWidget(Frame1);
  stack->addWidget(Frame2, 1);
  return column;
}

QWidget* frmInputService::BuildDetail() {
  Frame3 = Paper::Named(new QGroupBox(QStringLiteral("业务明细"), this), "Frame3");
  Paper::Paint(Frame3);

  LabelServiceName = Paper::Named(new QLabel(QStringLiteral("选择业务"), Frame3), "LabelServiceName");
  LabelServiceName->setFont(SongTi(10.5, true));
  LabelMode = Paper::Named(new QLabel(QStringLiteral("[新建]"), Frame3), "LabelMode");
  LabelMode->setFont(SongTi(10.5, true));
  QPalette blue = LabelMode->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  LabelMode->setPalette(blue);
  auto* heading = new QHBoxLayout;
  heading->addWidget(LabelServiceName, 1);
  heading->addWidget(LabelMode);

  Line1 = Paper::Named(new QFrame(Frame3), "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  Label1 = Paper::Named(new QLabel(QStringLiteral("日期："), Frame3), "Label1");
  DTPickerEnterDate = Paper::Named(new QDateEdit(Frame3), "DTPickerEnterDate");
  DTPickerEnterDate->setCalendarPopup(true);
  DTPickerEnterDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPickerEnterDate->setMinimumWidth(130);
  auto* date = new QHBoxLayout;
  date->addWidget(Label1);
  date->addWidget(DTPickerEnterDate);
  date->addStretch(1);

  fpSpread1 = Paper::Named(new SpreadGrid(Frame3), "fpSpread1");
  ServiceEntryGrid::SetUp(fpSpread1->Model());
  fpSpread1->SetRowHeadersVisible(true);
  // Grid columns count from 1 but header sections from 0, hence the minus one. The account column
  // takes the width left over by the others.
  fpSpread1->horizontalHeader()->setSectionResizeMode(InputServiceCol::kAccount - 1, QHeaderView::Stretch);
  // A click on the current cell opens its list, as a double click or typing does.
  fpSpread1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  fpSpread1->setContextMenuPolicy(Qt::NoContextMenu);

  PicCommand = Paper::Named(new QWidget(Frame3), "PicCommand");
  cmdInsertRow = ModCommon::MakeRowButton("cmdInsertRow", QStringLiteral("插行(F9)"), PicCommand, ModCommon::TwipsToPixels(1215));
  cmdDeleteRow = ModCommon::MakeRowButton("cmdDeleteRow", QStringLiteral("删行(F10)"), PicCommand, ModCommon::TwipsToPixels(1215));
  cmdSave = ModCommon::MakeRowButton("cmdSave", QStringLiteral("保存(F3)"), PicCommand, ModCommon::TwipsToPixels(1215));
  cmdDelete = ModCommon::MakeRowButton("cmdDelete", QStringLiteral("删除(F4)"), PicCommand, ModCommon::TwipsToPixels(1215));
  cmdClose = ModCommon::MakeRowButton("cmdClose", QStringLiteral("关闭(F12)"), PicCommand, ModCommon::TwipsToPixels(1215));
  auto* buttons = new QHBoxLayout(PicCommand);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(10);
  for (QPushButton* button : {cmdInsertRow, cmdDeleteRow, cmdSave, cmdDelete, cmdClose}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* inside = new QVBoxLayout(Frame3);
  inside->setContentsMargins(12, 14, 12, 10);
  inside->setSpacing(8);
  inside->addLayout(heading);
  inside->addWidget(Line1);
  inside->addLayout(date);
  inside->addWidget(fpSpread1, 1);
  inside->addWidget(PicCommand);
  return Frame3;
}

void frmInputService::Connect() {
  for (int i = 0; i < 3; ++i) {
    // The look changes as soon as the left button goes down, while the list is loaded only on the
    // full click. ChooseKind marks the kind again, so a direct call to it gives the same look.
    connect(LabelServiceType[i], &ClickLabel::pressed, this, [this, i](Qt::MouseButton button) {
      if (button == Qt::LeftButton) MarkKind(i + 1);
    });
    connect(LabelServiceType[i], &ClickLabel::clicked, this, [this, i] { ChooseKind(i + 1); });
  }
  connect(cmdServiceInfo, &QPushButton::clicked, this, &frmInputService::OpenDefinitions);
  connect(TreeViewService, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { ChooseBusiness(node); });
  connect(fpSpread1, &SpreadGrid::cellChanged, this, &frmInputService::OnCellChanged);
  connect(cmdInsertRow, &QPushButton::clicked, this, &frmInputService::InsertRow);
  connect(cmdDeleteRow, &QPushButton::clicked, this, &frmInputService::DeleteRow);
  connect(cmdSave, &QPushButton::clicked, this, &frmInputService::Save);
  connect(cmdDelete, &QPushButton::clicked, this, &frmInputService::DeleteRecord);
  connect(cmdClose, &QPushButton::clicked, this, &frmInputService::CloseLater);
}

// --- kinds and businesses -----------------------------------------------------------------------

void frmInputService::MarkKind(int kind) {
  // Every label is set again, not just the chosen one, so the earlier choice loses its bold and
  // colour. For kind 2, LabelServiceType[1] turns bold and red, the other two plain black, and the
  // frame reads 付款. The kind must be 1 to 3, because kKinds is indexed below without a check.
  for (int i = 0; i < 3; ++i) {
    const bool chosen = i + 1 == kind;
    QLabel* label = LabelServiceType[i];
    label->setFont(SongTi(12, chosen));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, chosen ? kKinds[i].color : QColor(Qt::black));
    label->setPalette(palette);
  }
  Frame2->setTitle(QString::fromUtf8(kKinds[kind - 1].caption));
}

void frmInputService::ChooseKind(int kind) {
  // This guards the array index in MarkKind and has to stay ahead of it.
  if (kind < 1 || kind > 3) return;
  MarkKind(kind);
  // The tree is emptied before the query, so a failed query leaves it empty rather than listing
  // the businesses of another kind under the new caption.
  TreeViewService->clear();
  const auto services = ServiceEntry::ServicesOfKind(kind);
  if (!services) {
    ModCommon::ShowInternalError();
    return;
  }
  for (const ModService::ServiceListRow& service : *services) {
    auto* node = new QTreeWidgetItem(TreeViewService, QStringList{service.content});
    // The id travels with the node; ChooseBusiness reads it back from the same role to load the
    // definition.
    node->setData(0, Qt::UserRole, service.id);
    node->setToolTip(0, service.content);
  }
}

// Starts a new record from the clicked node. The definition is loaded and accepted by sheet_
// before any label, mode or button changes, so both early exits keep the record that was on view,
// along with its mode.
void frmInputService::ChooseBusiness(QTreeWidgetItem* node) {
  if (!node) return;
  const std::optional<ClsService> service = ModService::LoadService(node->data(0, Qt::UserRole).toString());
  if (!service) {
    ModCommon::ShowInternalError();
    return;
  }
  // A business that cannot be entered leaves the window as it was.
  if (sheet_.Start(*service) != InputServiceOutcome::Done) return;
  // The kind comes from the loaded definition and not from the label clicked. Save hands it on to
  // Build.
  kind_ = static_cast<qint16>(service->BillType);
  LabelServiceName->setText(node->text(0));
  ShowRows();
  mode_ = kAddNew;
  // No stored record stands behind a new one. Leaving the old number here would tie the window to
  // the record opened before.
  masterId_ = 0;
  LabelMode->setText(QStringLiteral("[新建]"));
  cmdDelete->setEnabled(false);
  // A saved new record shuts the grid, the date and the save button. Choosing a business is one of
  // the two ways to open them again; OpenRecord is the other.
  SetEditing(true);
  cmdInsertRow->setEnabled(true);
  cmdDeleteRow->setEnabled(true);
}

void frmInputService::OpenRecord(qint32 masterId) {
  const std::optional<ClsServiceMaster> record = ModInputService::LoadServiceMaster(masterId);
  if (!record) {
    ModCommon::ShowInternalError();
    return;
  }
  if (sheet_.Load(*record) != InputServiceOutcome::Done) return;
  // This label is more than a heading: Save passes its text to Build as the name of the record, so
  // whatever is shown here is also what gets stored.
  LabelServiceName->setText(record->Exp);
  DTPickerEnterDate->setDate(record->EnterDate);
  ShowRows();
  SetEditing(true);
  cmdDelete->setEnabled(true);
  cmdInsertRow->setEnabled(true);
  cmdDeleteRow->setEnabled(true);
  LabelMode->setText(QStringLiteral("[修改]"));
  masterId_ = masterId;
  mode_ = kUpdate;
  // kind_ is for new records only, so a change passes 0 to Build. It is reset because the value of
  // a business chosen earlier could still be in it.
  kind_ = 0;
  if (ModWindows::IsChild(this)) ModWindows::ShowChildFront(objectName());
}

// Runs the definitions window as a modal dialog. The tree is filled in ChooseKind alone, so
// changes made there show once a kind is clicked again.
void frmInputService::OpenDefinitions() {
  ModCommon::ShowModalAndUnload(
      ModWindows::Create(QStringLiteral("frmServiceInfo"), ModWindows::FindLoaded(QStringLiteral("frmMain"))));
}

// --- the grid -----------------------------------------------------------------------------------

void frmInputService::ShowRows() {
  // While writing_ is set, OnCellChanged returns at once, so values coming from sheet_ are not
  // taken for typing and sent back into it. The flag is a plain bool and not a counter: a nested
  // fill would clear it too early.
  writing_ = true;
  ServiceEntryGrid::Fill(fpSpread1->Model(), sheet_);
  writing_ = false;
}

void frmInputService::ShowRow(int row) {
  writing_ = true;
  ServiceEntryGrid::ShowRow(fpSpread1->Model(), sheet_, row);
  writing_ = false;
}

// Not symmetric: switching off also shuts the two row buttons, while switching on leaves them to
// the caller, who knows whether there are rows. The delete button is never touched here.
void frmInputService::SetEditing(bool on) {
  fpSpread1->setEnabled(on);
  DTPickerEnterDate->setEnabled(on);
  cmdSave->setEnabled(on);
  if (!on) {
    cmdInsertRow->setEnabled(false);
    cmdDeleteRow->setEnabled(false);
  }
}

// Carries a user's edit from the grid into sheet_, which owns the data. Grid rows count from 1 and
// sheet rows from 0, so an edit in grid row 3 goes to index 2.
void frmInputService::OnCellChanged(int row, int col) {
  if (writing_ || !sheet_.IsValid(row - 1)) return;
  const GridModel& grid = fpSpread1->Model();
  if (col == InputServiceCol::kAccount) {
    sheet_.ChooseText(row - 1, grid.Text(row, col));
  } else if (col == InputServiceCol::kAmount) {
    // An emptied cell and a typed zero differ: the first stores no amount, the second stores 0.0.
    // The raw text is tested because the numeric value alone could not tell them apart.
    const bool empty = grid.RawText(row, col).isEmpty();
    sheet_.SetAmount(row - 1, empty ? std::nullopt : std::optional<double>(grid.Value(row, col)));
  } else {
    return;
  }
  // The row is drawn again from sheet_, so the cell ends up showing what the sheet holds, not
  // simply what was typed.
  ShowRow(row);
}

// Text in an open editor is not yet in sheet_. Inserting, deleting and saving call this first, so
// they work on the last thing typed. Focus then returns to the grid.
void frmInputService::CommitOpenEditor() {
  if (!fpSpread1->IsEditing()) return;
  fpSpread1->CommitEdit();
  fpSpread1->setFocus();
}

// Takes a sheet index, counted from 0. When the refusal names no row or no field, the grid as a
// whole gets the focus and the current cell stays where it is.
void frmInputService::FocusCell(int index, ServiceEntry::Field field) {
  if (!sheet_.IsValid(index) || field == ServiceEntry::Field::None) {
    if (fpSpread1->isEnabled()) fpSpread1->setFocus();
    return;
  }
  fpSpread1->SetCurrentCell(
      index + 1, field == ServiceEntry::Field::Account ? InputServiceCol::kAccount : InputServiceCol::kAmount);
  fpSpread1->setFocus();
}

void frmInputService::InsertRow() {
  CommitOpenEditor();
  const int row = fpSpread1->CurrentRow();
  // The new row goes below the current one. With grid row 2 current, InsertBelow gets index 1 and
  // the cursor moves to grid row 3. With no current row, nothing happens.
  if (row < 1 || sheet_.InsertBelow(row - 1) != InputServiceOutcome::Done) return;
  ShowRows();
  fpSpread1->SetCurrentCell(row + 1, InputServiceCol::kAccount);
}

void frmInputService::DeleteRow() {
  CommitOpenEditor();
  const int row = fpSpread1->CurrentRow();
  if (row < 1 || !sheet_.Remove(row - 1)) return;
  ShowRows();
  // The cursor keeps its row number unless the last row went. Of 5 rows, deleting row 2 leaves it
  // on row 2, now the former row 3, while deleting row 5 moves it to row 4. An emptied grid gets
  // no cursor.
  if (sheet_.Count() > 0) fpSpread1->SetCurrentCell(std::min(row, sheet_.Count()), InputServiceCol::kAccount);
}

// --- save and delete ----------------------------------------------------------------------------

void frmInputService::Save() {
  // This must come before the checks, or a value still in the editor would be missing from both
  // the check and the stored record.
  CommitOpenEditor();
  if (mode_.isEmpty()) {
    InputServiceWarn(QStringLiteral("请选择业务。"));
    return;
  }
  const QDate date = DTPickerEnterDate->date();
  if (!ServiceEntry::CheckBillDate(date)) {
    DTPickerEnterDate->setFocus();
    return;
  }
  const std::optional<ServiceEntry::Refusal> refusal = sheet_.Check();
  // The grid is drawn again whether or not the check refused, so it agrees with sheet_ before the
  // focus moves or the record is built.
  ShowRows();
  if (refusal) {
    FocusCell(refusal->row, refusal->field);
    return;
  }
  const ClsServiceMaster record = sheet_.Build(kind_, LabelServiceName->text(), date);
  if (mode_ == kAddNew) {
    const ModInputService::InsertResult result = ModInputService::InsertServiceMaster(record);
    // mode_ is still AddNew at this exit, so the next Save tries the insert again with the same
    // rows.
    if (result.outcome != ModInputService::Outcome::Written) return;
    ModCommon::ShowMsg(QStringLiteral("业务（流水账号：") + QString::number(result.recordId) +
                           QStringLiteral("）新建保存成功。"),
                       Msg::OKOnly + Msg::Information);
    SetEditing(false);
    // Clearing the mode keeps the record from being inserted twice: F3 calls Save even with the
    // button disabled, and Save then stops at the empty mode. The window stays open for the next
    // business, whereas a saved change closes it.
    mode_.clear();
    return;
  }
  if (ModInputService::UpdateServiceMaster(masterId_, record) != ModInputService::Outcome::Written) return;
  ModCommon::ShowMsg(QStringLiteral("业务（流水账号：") + QString::number(masterId_) + QStringLiteral("）修改保存成功。"),
                     Msg::OKOnly + Msg::Information);
  CloseLater();
}

void frmInputService::DeleteRecord() {
  // The method is public and can be called without the button or F4, so it tests the state itself.
  if (mode_ != kUpdate || !cmdDelete->isEnabled()) return;
  const QString question = QStringLiteral("业务流水账号：") + QString::number(masterId_) +
                           QStringLiteral("\n业务删除后将无法恢复，确定删除么？");
  if (ModCommon::ShowMsg(question, Msg::OKCancel) != Msg::OK) return;
  const ModInputService::Outcome outcome = ModInputService::DeleteServiceMaster(masterId_);
  // A record another copy deleted first is gone all the same: the window leaves as after a delete.
  if (outcome == ModInputService::Outcome::Gone) CloseLater();
  // Gone leaves here too, with its close already queued, so the success message appears only for a
  // record this window deleted.
  if (outcome != ModInputService::Outcome::Written) return;
  ModCommon::ShowMsg(QStringLiteral("删除成功。"), Msg::OKOnly + Msg::Information);
  CloseLater();
}

void frmInputService::CloseLater() {
  // A zero timer fires once control is back in the event loop, so the window is not unloaded
  // inside its own click handler or event filter. With this as the context, the call is dropped if
  // the window is destroyed first.
  QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
}

// --- keys ---------------------------------------------------------------------------------------

bool frmInputService::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // One key stroke can arrive twice, first as ShortcutOverride and then as KeyPress. Other events
  // leave at once, which matters because the filter sees the whole program's traffic.
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // Only the key's first receiver counts, and only inside this window (its dialogs are windows of
  // their own).
  if (widget != QApplication::focusWidget() || (widget != this && !isAncestorOf(widget))) return false;
  // A command key in a date box acts on its date: one typed on its way is judged first.
  if (ModDateBoxes::RefusesCommandKey(watched, event)) return true;
  // The cast holds because both event types let through above carry a QKeyEvent.
  auto* key = static_cast<QKeyEvent*>(event);
  if (!ModCommon::IsPlainKey(key)) return false;
  static constexpr int kKeys[] = {Qt::Key_F3, Qt::Key_F4, Qt::Key_F9, Qt::Key_F10, Qt::Key_F12};
  if (std::find(std::begin(kKeys), std::end(kKeys), key->key()) == std::end(kKeys)) return false;
  // Accepting the override tells Qt to deliver the key as an ordinary KeyPress instead of matching
  // it to a shortcut. The action waits for that KeyPress, so it runs once per stroke.
  if (type == QEvent::ShortcutOverride) {
    key->accept();
    return true;
  }
  return HandleKey(key->key());
}

// A known key returns true even when its button is disabled and nothing is done, so the focused
// widget does not get to interpret it.
bool frmInputService::HandleKey(int key) {
  switch (key) {
    case Qt::Key_F3:
      // Also after a save has closed the record, to say that a business must be chosen.
      Save();
      return true;
    case Qt::Key_F4:
      if (cmdDelete->isEnabled()) DeleteRecord();
      return true;
    case Qt::Key_F9:
      if (cmdInsertRow->isEnabled()) InsertRow();
      return true;
    case Qt::Key_F10:
      if (cmdDeleteRow->isEnabled()) DeleteRow();
      return true;
    case Qt::Key_F12:
      CloseLater();
      return true;
    default:
      return false;
  }
}
