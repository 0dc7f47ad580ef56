/*
 * Shows the stored transfer schemes in a grid, one row each, and runs, edits or deletes them. The
 * constructor builds the controls before it fills the list, and a first fill that fails keeps exec
 * from showing the window. A hidden column holds the scheme's ID, which the actions read back to
 * reach the store. Generating works on the ticked rows, while editing and deleting work on the
 * cursor's row. After a save in the editor the list is filled again from the store, and the
 * buttons follow its row count and ticks.
 */
#include "transfers/ui/frmAutoBill.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/DamagedSet.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "transfers/AutoBillStore.h"
#include "transfers/TransferGeneration.h"
#include "transfers/ui/frmAutoBillEdit.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherNotice.h"

namespace {

using Grid::CellRange;

// Auto-default is switched off because a push button in a QDialog has it by default, and Enter
// would then press one of them.
QPushButton* AutoBillButton(const char* name, const QString& text, const QString& tip, QWidget* parent) {
  auto* button = Paper::Named(new QPushButton(text, parent), name);
  button->setAutoDefault(false);
  button->setToolTip(tip);
  return button;
}

}  // namespace

frmAutoBill::frmAutoBill(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAutoBill"));
  setWindowTitle(QStringLiteral("自动转账"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  FillSchemeList();
  ModColor::SetFormColor(this);
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

const GridModel& frmAutoBill::List() const { return fpSpread1->Model(); }

// listRead_ turns true at the end of the first fill that succeeds and stays so. A later failed
// refill therefore does not keep the window from being shown.
int frmAutoBill::exec() { return listRead_ ? QDialog::exec() : QDialog::Rejected; }

void frmAutoBill::Build() {
  auto* frame = Paper::Named(new QGroupBox(QStringLiteral("自动转帐列表"), this), "Frame1");
  Paper::Paint(frame);
  fpSpread1 = Paper::Named(new SpreadGrid(frame), "fpSpread1");
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  (new QVBoxLayout(frame))->addWidget(fpSpread1);

  GridModel& grid = fpSpread1->Model();
  // kColId is the last column, so its number, 5, is also the column count.
  grid.SetColumnCount(kColId);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("选择"), QStringLiteral("期间"), QStringLiteral("名称"), QStringLiteral("凭证字"),
                          QStringLiteral("AotoBillID")});
  // Widths of the four visible columns. Columns count from 1 and the array from 0, so column 4
  // takes widths[3], 9.62.
  const double widths[] = {6, 20.37, 35.85, 9.62};
  for (int col = kColMark; col <= kColType; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  // The ID stays in the row though the user never sees it: Generate, EditScheme and DeleteScheme
  // turn its text back into the number they pass on.
  grid.SetColumnHidden(kColId, true);
  // The marks change by a click or Space in their cells; nothing is typed into the list.
  grid.SetCellType(CellRange::Column(kColMark), Grid::CellType::Check);
  grid.SetLocked(CellRange::Columns(kColRanges, kColType), true);
  grid.SetAlignment(CellRange::Column(kColType), Grid::HAlign::Center);

  chkSelectAll = Paper::Named(new QCheckBox(QStringLiteral("全部选中"), this), "chkSelectAll");
  chkSelectAll->setToolTip(QStringLiteral("全部选中或取消全部选中"));
  chkAutoPostBill = Paper::Named(new QCheckBox(QStringLiteral("将自动转账生成的凭证自动过账"), this), "chkAutoPostBill");
  chkAutoPostBill->setChecked(true);
  for (QCheckBox* box : {chkSelectAll, chkAutoPostBill}) Paper::Paint(box);
  auto* checks = new QHBoxLayout;
  checks->addWidget(chkSelectAll);
  checks->addSpacing(40);
  checks->addWidget(chkAutoPostBill);
  checks->addStretch(1);

  cmdCreate = AutoBillButton("cmdCreate", QStringLiteral("生成(&C)"), QStringLiteral("生成自动转帐凭证"), this);
  cmdNew = AutoBillButton("cmdNew", QStringLiteral("新增(F2)"), QStringLiteral("新增自动转帐定义"), this);
  cmdUpdate = AutoBillButton("cmdUpdate", QStringLiteral("修改(&E)"), QStringLiteral("修改自动转帐定义"), this);
  cmdDelete = AutoBillButton("cmdDelete", QStringLiteral("删除(F9)"), QStringLiteral("删除自动转帐定义"), this);
  cmdExit = AutoBillButton("cmdExit", QStringLiteral("关闭(F12)"), QStringLiteral("关闭本窗口"), this);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  for (QPushButton* button : {cmdCreate, cmdNew, cmdUpdate, cmdDelete, cmdExit}) {
    button->setFixedWidth(ModCommon::TwipsToPixels(1005));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  layout->addWidget(frame, 1);
  layout->addLayout(checks);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(9945), ModCommon::TwipsToPixels(4860));

  connect(cmdCreate, &QPushButton::clicked, this, &frmAutoBill::Generate);
  connect(cmdNew, &QPushButton::clicked, this, &frmAutoBill::NewScheme);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmAutoBill::EditScheme);
  connect(cmdDelete, &QPushButton::clicked, this, &frmAutoBill::DeleteScheme);
  connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
  // Only the user's own click sets or clears every mark; the window unticks the box when a single
  // mark changes and leaves the marks as they are.
  connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool all) {
    GridModel& list = fpSpread1->Model();
    for (int row = 1; row <= list.RowCount(); ++row) list.SetChecked(row, kColMark, all);
    // The button is set here directly, from the marks as they stand after the loop; on an empty
    // list it stays disabled.
    cmdCreate->setEnabled(AnyMarked());
  });
  connect(fpSpread1, &SpreadGrid::cellChanged, this, [this](int, int col) {
    if (col == kColMark) OnMarkChanged();
  });
  connect(fpSpread1, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) {
    // A double click on the heading has no scheme to open, hence the test for row 1 or higher.
    if (row >= 1 && List().RowCount() > 0) EditScheme();
  });
  // The keys go through the buttons, so a key does nothing while its button is disabled: F9 on an
  // empty list asks nothing.
  const auto key = [this](Qt::Key k, QPushButton* button) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [button] {
      if (button->isEnabled()) button->click();
    });
  };
  key(Qt::Key_F2, cmdNew);
  key(Qt::Key_F9, cmdDelete);
  key(Qt::Key_F12, cmdExit);
}

// No value from the store means the read failed, while an empty vector is a set without schemes
// and empties the grid. Only the first case leaves the rows and listRead_ as they were.
void frmAutoBill::FillSchemeList() {
  const std::optional<std::vector<ClsAutoBillMaster>> schemes = ModAutoBill::GetAutoBillMasters();
  if (!schemes) {
    // Read again after the list was shown, it stays as shown: emptied, it would read as a set
    // without schemes. Unread as the window opens, the window is not shown (exec).
    ModCommon::ShowInternalError(QStringLiteral("自动转账"));
    return;
  }
  GridModel& list = fpSpread1->Model();
  list.SetRedraw(false);
  list.SetRowCount(static_cast<int>(schemes->size()));
  int row = 1;
  for (const ClsAutoBillMaster& scheme : *schemes) {
    // Each row is unmarked explicitly, so a mark set before the refill cannot pass to whichever
    // scheme now stands in that row.
    list.SetChecked(row, kColMark, false);
    list.SetText(row, kColRanges, scheme.Ranges);
    list.SetText(row, kColName, scheme.Name);
    list.SetText(row, kColType, ModBillType::GetBillTypeName(scheme.BillType));
    list.SetText(row, kColId, QString::number(scheme.ID));
    ++row;
  }
  list.SetRedraw(true);
  // This comes after the rows are written, because the states are worked out from the row count
  // and the marks.
  RefreshButtons();
  listRead_ = true;
}

bool frmAutoBill::AnyMarked() const {
  const GridModel& list = List();
  for (int row = 1; row <= list.RowCount(); ++row) {
    if (list.IsChecked(row, kColMark)) return true;
  }
  return false;
}

// Editing, deleting and the two check boxes need at least one row, and 生成 needs a mark. 新增 and 关闭
// are left alone, so an empty list can still get its first scheme. Unticking chkSelectAll by code
// emits no clicked signal, so its handler does not run and the marks stay.
void frmAutoBill::RefreshButtons() {
  const bool hasRows = List().RowCount() > 0;
  for (QWidget* control : std::initializer_list<QWidget*>{cmdUpdate, cmdDelete, chkSelectAll, chkAutoPostBill}) {
    control->setEnabled(hasRows);
  }
  chkSelectAll->setChecked(false);
  cmdCreate->setEnabled(AnyMarked());
}

// With four schemes marked and one then cleared, "select all" no longer holds and is unticked,
// while the other three marks stay and keep 生成 enabled.
void frmAutoBill::OnMarkChanged() {
  chkSelectAll->setChecked(false);
  cmdCreate->setEnabled(AnyMarked());
}

// Runs the editor modally; an id of 0 opens it for a new scheme. The saved signal is connected
// before exec, so the list is already refilled while the editor is closing. The QPointer turns
// null if the editor is destroyed during exec's event loop, which prevents a second delete.
void frmAutoBill::OpenEditor(const QString& caption, qint32 id) {
  QPointer<frmAutoBillEdit> editor = new frmAutoBillEdit(this);
  editor->InitForm(caption, id);
  connect(editor, &frmAutoBillEdit::saved, this, &frmAutoBill::FillSchemeList);
  editor->exec();
  if (editor) {
    ModWindows::Unregister(editor);
    delete editor.data();
  }
  RefreshButtons();
}

void frmAutoBill::NewScheme() { OpenEditor(QStringLiteral("新增自动转账"), 0); }

// The scheme under the cursor is opened, whatever is ticked. The range check covers an empty list
// and a cursor that stands on no row.
void frmAutoBill::EditScheme() {
  const int row = fpSpread1->CurrentRow();
  if (row < 1 || row > List().RowCount()) return;
  OpenEditor(QStringLiteral("修改自动转账"), List().Text(row, kColId).toInt());
}

// Deletes the scheme under the cursor after a confirmation; answering no leaves the list
// untouched. After a deletion, or a failure told here, the list is read again, which also clears
// the marks.
void frmAutoBill::DeleteScheme() {
  const int row = fpSpread1->CurrentRow();
  if (row >= 1 && row <= List().RowCount()) {
    const QString prompt =
        QStringLiteral("确定要删除自动转账凭证 [") + List().Text(row, kColName) + QStringLiteral("]？");
    if (ModCommon::MsgBox(prompt, Msg::YesNo, QStringLiteral("提示信息")) != Msg::Yes) return;
    if (!ModAutoBill::DeleteAutoBill(List().Text(row, kColId).toInt())) {
      // A damaged year is told once, with its remedy; the list stays as it was shown.
      if (ModCommon::ToldDamage(QStringLiteral("frmAutoBill.DeleteScheme"))) return;
      ModCommon::ShowMsg(QStringLiteral("删除自动转账凭证 [") + List().Text(row, kColName) + QStringLiteral("] 失败。"));
    }
  }
  FillSchemeList();
}

// Each marked scheme is read from the store by its ID, since the grid holds only the columns it
// shows. All of them are collected before the first voucher is made, so one unreadable scheme
// stops the run with nothing generated. They are passed on in list order.
void frmAutoBill::Generate() {
  std::vector<ClsAutoBillMaster> schemes;
  const GridModel& list = List();
  for (int row = 1; row <= list.RowCount(); ++row) {
    if (!list.IsChecked(row, kColMark)) continue;
    std::optional<ClsAutoBillMaster> scheme = ModAutoBill::GetAutoBillMaster(list.Text(row, kColId).toInt());
    if (!scheme) {
      ModCommon::ShowInternalError(QStringLiteral("自动转账"));
      return;
    }
    schemes.push_back(std::move(*scheme));
  }
  if (schemes.empty()) return;
  ModAutoBill::GenerationResult result;
  {
    // The block ends the wait cursor before a message box appears.
    WaitCursor wait;
    result = ModAutoBill::GenerateAutoBills(schemes, chkAutoPostBill->isChecked());
  }
  // Told means the user has already had the message, so neither the result text nor the voucher
  // notice follows.
  if (result.Told) return;
  ModCommon::ShowMsg(result.Text());
  VoucherNotice::Announce();
}
