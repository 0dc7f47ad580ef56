/*
 * Lists the current user's memos in a grid and starts adding, changing and deleting from there.
 * MemoryBind does the filling: the constructor and a successful delete call it directly, other
 * windows through the static Refresh. Each memo's key travels as text in the hidden column, where
 * ActiveKey reads it back for the editor and for DeleteMemory. Adding and changing only open
 * frmMemoryEdit, which calls Refresh after a save, so those two handlers do not read the list
 * again.
 */
#include "desk/ui/frmMemory.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "widgets/ui/ChildCloseKeys.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/DateText.h"
#include "desk/Memos.h"
#include "desk/ui/frmMemoryEdit.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

frmMemory::frmMemory(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMemory"));
  setWindowTitle(QStringLiteral("备忘录"));
  // A window of its own beside the main window, whoever opens it: closing it unloads it.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  ModDialogKeys::CloseKeys(this, [this] { ModWindows::Unload(this); });
  ModChildKeys::CloseOwnWindowOnCtrlF4(this);
  // Comes before MemoryBind, InitGrid and SetButtons, which all use the grid or the buttons made
  // here.
  Build();
  MemoryBind();
  InitGrid();
  setWindowIcon(ModCommon::GetIcon());
  SetButtons();
  ModColor::SetFormColor(this);
  Paper::Paint(this);
  // A twip is 1/1440 inch, so at 96 dots per inch 7860 by 6720 twips are 524 by 448 pixels.
  resize(ModCommon::TwipsToPixels(7860), ModCommon::TwipsToPixels(6720));
  // Centring depends on the size, so it follows the resize.
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

void frmMemory::Build() {
  std::tie(lblTitle, Line1) = ModCommon::MakePageHeading(this, QStringLiteral("lblTitle"), QStringLiteral("备忘录信息"));
  Paper::Paint(lblTitle);

  fraResult = Paper::Named(new QGroupBox(QStringLiteral("结果列表"), this), "fraResult");
  Paper::Paint(fraResult);
  fpSpreadMemory = Paper::Named(new SpreadGrid(fraResult), "fpSpreadMemory");
  fpSpreadMemory->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  fpSpreadMemory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Nothing is typed into the list, so nothing can be pasted into it either.
  ModCommon::RefusePaste(fpSpreadMemory);
  auto* result = new QVBoxLayout(fraResult);
  result->setContentsMargins(8, 6, 8, 8);
  result->addWidget(fpSpreadMemory);
  GridModel& grid = fpSpreadMemory->Model();
  // The key column is the last one, so its number, 4, is also the column count. A column placed
  // after it would need a count of its own.
  grid.SetColumnCount(kColId);
  grid.SetColumnHeaderRows(1);
  grid.SetColumnWidth(kColStartDay, 12);
  grid.SetColumnWidth(kColContent, 37);
  grid.SetColumnWidth(kColDays, 8);
  grid.SetColumnHidden(kColId, true);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = Paper::Named(new QPushButton(caption, this), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(1300));
    return b;
  };
  cmdAdd = button("cmdAdd", QStringLiteral("新增(F2)"));
  cmdUpdate = button("cmdUpdate", QStringLiteral("修改(&E)"));
  cmdDelete = button("cmdDelete", QStringLiteral("删除(F4)"));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch(1);
  for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(6);
  layout->addWidget(lblTitle, 0, Qt::AlignLeft);
  layout->addWidget(Line1);
  layout->addWidget(fraResult, 1);
  layout->addLayout(buttons);

  connect(cmdAdd, &QPushButton::clicked, this, &frmMemory::cmdAdd_Click);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmMemory::cmdUpdate_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmMemory::cmdDelete_Click);
  // Memo rows count from 1, so a lower row number is no memo and opens nothing.
  connect(fpSpreadMemory, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) {
    if (row >= 1 && fpSpreadMemory->Model().RowCount() > 0) cmdUpdate_Click();
  });

  installEventFilter(this);
  // Stays last in Build, because findChildren returns only the widgets made so far. With the
  // filter on each of them, F2 and F4 work wherever in the window the focus is.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void frmMemory::InitGrid() {
  fpSpreadMemory->Model().SetHeaderTexts(1, {QStringLiteral("开始日期"), QStringLiteral("内容"),
                                             QStringLiteral("执行天数"), QStringLiteral("备忘录ID")});
}

void frmMemory::MemoryBind() {
  GridModel& grid = fpSpreadMemory->Model();
  // A refresh (a reminder, a save elsewhere) keeps the user's row: F4 must not find another memo
  // under the cursor than the one chosen.
  const QString chosen = ActiveKey();
  // The chosen key has to be read before this line: with no rows left, ActiveKey returns an empty
  // text.
  grid.SetRowCount(0);
  // A configuration database that cannot be read lists nothing (the failure is in the error log).
  const auto memos = ModMemory::UserMemos();
  if (memos && !memos->empty()) {
    grid.SetRowCount(static_cast<int>(memos->size()));
    int row = 1;
    // Row 1 is the fallback when nothing was chosen or the chosen memo is gone, as after its
    // deletion. With the keys 12, 9 and 7 listed and 9 chosen, the cursor returns to row 2.
    int current = 1;
    for (const ModMemory::Memo& memo : *memos) {
      const QString key = QString::number(memo.id);
      grid.SetText(row, kColStartDay, memo.startDay.isValid() ? DateText::Iso(memo.startDay) : QString());
      grid.SetText(row, kColContent, memo.content);
      grid.SetText(row, kColDays, QString::number(memo.exeDays));
      grid.SetText(row, kColId, key);
      if (key == chosen) current = row;
      ++row;
    }
    grid.SetAlignment(Grid::CellRange::Columns(kColDays, kColDays), Grid::HAlign::Right);
    grid.SetLocked(Grid::CellRange::All(), true);
    fpSpreadMemory->SetCurrentCell(current, kColStartDay);
  }
  // Decided anew at each fill: 14 memos leave the bar to Qt's as-needed rule, 15 keep it on show.
  fpSpreadMemory->setVerticalScrollBarPolicy(grid.RowCount() > kRowsWithoutScrollBar ? Qt::ScrollBarAlwaysOn
                                                                                     : Qt::ScrollBarAsNeeded);
  // Runs after an empty or failed read too, so that changing and deleting are switched off with no
  // row to act on.
  SetButtons();
}

// Does nothing when no list window is loaded; the next one to open reads the memos in its
// constructor.
void frmMemory::Refresh() {
  if (auto* list = qobject_cast<frmMemory*>(ModWindows::FindLoaded(QStringLiteral("frmMemory")))) list->MemoryBind();
}

void frmMemory::SetButtons() {
  // Covers a call before Build has made the buttons. cmdUpdate and cmdDelete are made together
  // there, so one test stands for both.
  if (!cmdUpdate) return;
  const bool rows = fpSpreadMemory->Model().RowCount() > 0;
  cmdUpdate->setEnabled(rows);
  cmdDelete->setEnabled(rows);
}

QString frmMemory::ActiveKey() const {
  const GridModel& grid = fpSpreadMemory->Model();
  const int row = fpSpreadMemory->CurrentRow();
  // With an empty grid RowCount is 0 and no row number passes, so the callers get an empty key and
  // stop.
  if (row < 1 || row > grid.RowCount()) return QString();
  return grid.Text(row, kColId).trimmed();
}

void frmMemory::cmdAdd_Click() {
  frmMemoryEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增备忘录"));
}

void frmMemory::cmdUpdate_Click() {
  const QString key = ActiveKey();
  if (key.isEmpty()) return;
  // The mode text must match the editor's own constant exactly; any text it does not know opens
  // the memo for reading only.
  frmMemoryEdit::Open(QStringLiteral("Modify"), key, QStringLiteral("修改备忘录"));
}

void frmMemory::cmdDelete_Click() {
  const QString key = ActiveKey();
  if (key.isEmpty()) return;
  // DeleteMemory asks and reports by itself. After a cancelled or failed delete the rows and the
  // cursor stay as they are.
  if (ModMemory::DeleteMemory(key) == ModMemory::DeleteResult::Deleted) MemoryBind();
}

bool frmMemory::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride before it looks for a matching shortcut; once accepted, the key
  // comes back as an ordinary KeyPress, which the branch below handles.
  if (event->type() == QEvent::ShortcutOverride) {
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F2, Qt::Key_F4})) return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers matter here because the constructor sets up Ctrl+F4 to close the window, while
    // F4 alone deletes.
    if (ModCommon::IsPlainKey(key)) {
      switch (key->key()) {
        case Qt::Key_F2: cmdAdd_Click(); return true;
        case Qt::Key_F4:
          // The key does not go through the button, so the button's state is tested by hand. F4 is
          // used up either way.
          if (cmdDelete->isEnabled()) cmdDelete_Click();
          return true;
        default: break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
