// The grid events of the opening-balance window: typing, leaving a row, losing the focus, tips
// and the double click that opens an account's per-item balances.
#include <QApplication>
#include <algorithm>

#include "widgets/ui/frmLoading.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/ItemRowTakeover.h"
#include "opening/OpeningEdits.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningPeriod.h"
#include "opening/ui/frmCheckAccountBalance.h"
#include "opening/ui/frmInitialData.h"
#include "report/GridModel.h"

using Opening::SheetKind;

namespace {

constexpr Grid::Rgb kInitialDataGridHighlight = Grid::MakeRgb(204, 204, 255);
constexpr Grid::Rgb kParentBack = Grid::MakeRgb(192, 255, 192);

}  // namespace

void frmInitialData::ConnectGrid(Sheet& sheet, SheetKind kind) {
  SpreadGrid* grid = sheet.grid;
  if (kind == SheetKind::TrialBalance) {
    // The trial balance is read only: a click marks its row.
    grid->SetOperationMode(SpreadGrid::OperationMode::RowMode);
    connect(grid, &SpreadGrid::leaveCell, this, [this](int, int, int newRow, int, bool*) {
      Sheet& trial = SheetOf(SheetKind::TrialBalance);
      if (newRow < 1) return;
      GridModel& cells = trial.grid->Model();
      if (trial.highlighted > 0 && trial.highlighted <= cells.RowCount()) {
        cells.SetFont(Grid::CellRange::Row(trial.highlighted), Grid::FontSpec{});
      }
      Grid::FontSpec bold;
      bold.bold = true;
      cells.SetFont(Grid::CellRange::Row(newRow), bold);
      trial.highlighted = newRow;
    });
    return;
  }
  // An accountant types a column of openings: Enter takes the cursor to the next row's figure.
  grid->SetEnterWalk(SpreadGrid::EnterWalk::Down);
  connect(grid, &SpreadGrid::editChange, this,
          [this, grid](int row, int col, const QString& text) { OnEdit(GridKind(grid), row, col, &text); });
  connect(grid, &SpreadGrid::cellChanged, this, [this, grid](int row, int col) { OnEdit(GridKind(grid), row, col, nullptr); });
  connect(grid, &SpreadGrid::leaveCell, this,
          [this, grid](int row, int, int newRow, int, bool* cancel) { OnLeaveCell(GridKind(grid), row, newRow, cancel); });
  connect(grid, &SpreadGrid::focusLost, this, [this, grid] { OnFocusLost(GridKind(grid)); });
  // Enter or Down on the last row asks to leave a row that has no row below to go to: the row is
  // stored as leaving it would store it, so that no figure committed on screen waits unstored.
  connect(grid, &SpreadGrid::movedPastEnd, this, [this, grid](bool forward) {
    const SheetKind kind = GridKind(grid);
    Sheet& sheet = SheetOf(kind);
    if (forward && kind != SheetKind::Combined && sheet.pendingRow > 0 && !summarising_) SaveRow(kind, sheet.pendingRow);
  });
  connect(grid, &SpreadGrid::cellTipRequested, this, [this, grid](int row, int col, QString* tip) {
    *tip = Opening::CellTip(grid->Model(), GridKind(grid), row, col);
  });
  if (kind == SheetKind::Amount || kind == SheetKind::Foreign) {
    connect(grid, &SpreadGrid::cellDoubleClicked, this, [this, grid](int row, int) { OnDoubleClick(GridKind(grid), row); });
  }
  connect(grid, &SpreadGrid::keyPress, this, [this, grid](GridKeyEvent*) {
    OnTypedIntoLocked(GridKind(grid), grid->CurrentRow(), grid->CurrentColumn());
  });
}

void frmInitialData::OnTypedIntoLocked(SheetKind kind, int row, int col) {
  const Sheet& sheet = SheetOf(kind);
  const GridModel& cells = sheet.grid->Model();
  if (row < 1 || row > cells.RowCount() || row > int(sheet.facts.size()) || col < 1 || col > cells.ColumnCount()) return;
  if (!cells.Style(row, col).locked) return;
  const Opening::LockedCell why = Opening::WhyLocked(kind, sheet.facts[size_t(row - 1)], col);
  // Said each time: a key the cell drops without a word is a figure the user believes typed.
  if (why == Opening::LockedCell::None) return;
  ModCommon::ShowMsg(Opening::LockedCellNote(why, Opening::IsJanuaryStart(period_), kind), Msg::OKOnly + Msg::Information);
}

// Typing recalculates at once: the text in the editor is the cell's figure for the rules, the
// year opening and, on the first sheet, every parent above follow while the user types. The row
// is the user's to store once the figure is committed: Esc in the editor takes the typing and all
// that followed from it back, and leaves nothing to store.
void frmInitialData::OnEdit(SheetKind kind, int row, int col, const QString* typed) {
  if (kind == SheetKind::Combined || kind == SheetKind::TrialBalance || summarising_) return;
  Sheet& sheet = SheetOf(kind);
  GridModel& cells = sheet.grid->Model();
  if (row < 1 || row > cells.RowCount()) return;
  if (typed) cells.SetText(row, col, *typed);
  Opening::ApplyEdit(cells, kind, row, col, rate_, levelLengths_);
  if (typed) return;
  sheet.pendingRow = row;
  // Leaving the row stores it, but its parents on screen wait for the summarise.
  summaryDue_ = true;
}

void frmInitialData::OnLeaveCell(SheetKind kind, int row, int newRow, bool* cancel) {
  if (kind == SheetKind::TrialBalance) return;
  Sheet& sheet = SheetOf(kind);
  if (row > 0 && row == sheet.pendingRow && (newRow != row || summarising_) && kind != SheetKind::Combined) {
    if (!SaveRow(kind, row)) {
      // The figures stay on screen as typed, and the cursor with them.
      *cancel = true;
      return;
    }
  }
  if (newRow < 1 || newRow == row) return;
  if (kind == SheetKind::Amount || kind == SheetKind::Combined) {
    const auto& facts = sheet.facts;
    if (newRow <= int(facts.size())) {
      const Opening::SheetRowFacts& fact = facts[size_t(newRow - 1)];
      if (fact.assetAccount || fact.hasItems) return;
    }
  }
  MoveHighlight(sheet, newRow);
}

bool frmInitialData::SaveRow(SheetKind kind, int row) {
  Sheet& sheet = SheetOf(kind);
  if (!Opening::SaveSheetRow(sheet.grid->Model(), kind, row, period_)) {
    sheet.pendingRow = row;
    ModCommon::ShowMsg(Opening::SaveFailedText(QStringLiteral("保存出错！"), QStringLiteral("frmInitialData")));
    return false;
  }
  if (sheet.pendingRow == row) sheet.pendingRow = 0;
  return true;
}

bool frmInitialData::CommitPending() {
  const SheetKind kind = ShownKind();
  if (kind == SheetKind::Combined || kind == SheetKind::TrialBalance) return true;
  Sheet& sheet = SheetOf(kind);
  // The editor's text is the cell's; one the cell refused keeps the window where it is.
  if (!sheet.grid->CommitEdit()) return false;
  if (sheet.pendingRow < 1) return true;
  return SaveRow(kind, sheet.pendingRow);
}

// The foreign and quantity sheets keep no figure unsaved once the user turns elsewhere; the first
// sheet summarises.
void frmInitialData::OnFocusLost(SheetKind kind) {
  Sheet& sheet = SheetOf(kind);
  PlainRow(sheet, sheet.highlighted);
  // A message box of the window's own (a refused save) is no reason to store again.
  if (closed_ || switching_ || summarising_ || !isVisible() || QApplication::activeModalWidget()) return;
  if (kind == SheetKind::Amount) {
    DoSummary(false);
  } else if (kind != SheetKind::Combined && sheet.pendingRow > 0) {
    SaveRow(kind, sheet.pendingRow);
  }
}

void frmInitialData::PlainRow(Sheet& sheet, int row) {
  GridModel& cells = sheet.grid->Model();
  if (row < 1 || row > cells.RowCount()) return;
  const bool parent = row <= int(sheet.facts.size()) && !sheet.facts[size_t(row - 1)].leaf;
  const Grid::CellRange whole = Grid::CellRange::Block(row, 1, row, cells.ColumnCount());
  if (parent) {
    cells.SetBackColor(whole, kParentBack);
  } else {
    cells.ClearBackColor(whole);
  }
  cells.SetFont(whole, Grid::FontSpec{});
}

void frmInitialData::MoveHighlight(Sheet& sheet, int newRow) {
  if (newRow == sheet.highlighted && !summarising_) return;
  PlainRow(sheet, sheet.highlighted);
  sheet.highlighted = newRow;
  if (summarising_) return;
  GridModel& cells = sheet.grid->Model();
  if (newRow < 1 || newRow > cells.RowCount()) return;
  const Grid::CellRange whole = Grid::CellRange::Block(newRow, 1, newRow, cells.ColumnCount());
  cells.SetBackColor(whole, kInitialDataGridHighlight);
  Grid::FontSpec bold;
  bold.bold = true;
  cells.SetFont(whole, bold);
}

// An account kept by items has its opening typed per item, in the per-item window, which hands
// back the items' subtotal when it closes: from the first currency's sheet, or from the sheet of
// the account's own currency, where each item's foreign opening stands beside its base one.
void frmInitialData::OnDoubleClick(SheetKind kind, int row) {
  if ((kind != SheetKind::Amount && kind != SheetKind::Foreign) || ShownKind() != kind || checkWindowOpen_) return;
  const Sheet& sheet = SheetOf(kind);
  if (row < 1 || row > int(sheet.facts.size())) return;
  const Opening::SheetRowFacts& fact = sheet.facts[size_t(row - 1)];
  if (!fact.TypedPerItem()) return;
  if (!ModWindows::HasFactory(QStringLiteral("frmCheckAccountBalance"))) return;
  checkWindowOpen_ = true;
  QWidget* window = nullptr;
  frmLoading::ShowForm(
      [&window] { window = ModWindows::Create(QStringLiteral("frmCheckAccountBalance"), nullptr); },
      QStringLiteral("正在加载数据．．．．．．"));
  if (!window) {
    checkWindowOpen_ = false;
    return;
  }
  if (auto* items = qobject_cast<frmCheckAccountBalance*>(window)) {
    connect(items, &frmCheckAccountBalance::itemsClosed, this,
            [this, kind, code = fact.code](const Opening::ItemsOutcome& outcome) { ApplyItemsOutcome(kind, code, outcome); });
  }
  const int sideColumn = kind == SheetKind::Foreign ? Opening::ForeignCol::Side : Opening::AmountCol::Side;
  window->setProperty("CurAcc_NO", fact.code);
  window->setProperty("DebitOrCredit", sheet.grid->Model().Text(row, sideColumn));
  window->setWindowModality(Qt::ApplicationModal);
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &QObject::destroyed, this, [this] { checkWindowOpen_ = false; });
  if (QMetaObject::invokeMethod(window, "exec")) return;
  window->show();
}

// The per-item window closed: agreeing items fill the account's row (and on the first sheet its
// parents), and the row is stored at once; a total typed before the account was kept by items is
// replaced only when the user says so. Whatever the row now holds, the warning line follows the
// check the end of initialisation makes.
void frmInitialData::ApplyItemsOutcome(SheetKind kind, const QString& code, const Opening::ItemsOutcome& outcome) {
  Sheet& sheet = SheetOf(kind);
  GridModel& cells = sheet.grid->Model();
  int row = 0;
  for (int r = 1; r <= int(sheet.facts.size()); ++r) {
    if (sheet.facts[size_t(r - 1)].code == code) row = r;
  }
  if (row >= 1 && row <= cells.RowCount()) {
    Opening::RowTakeover takeover = Opening::ItemsIntoRow(Opening::RowFigures(cells, kind, row), outcome);
    if (takeover == Opening::RowTakeover::Ask) {
      takeover = ModCommon::ShowMsg(Opening::ReplaceRowQuestion(code), Msg::YesNo + Msg::Question) == Msg::Yes
                     ? Opening::RowTakeover::Take
                     : Opening::RowTakeover::Keep;
    }
    if (takeover == Opening::RowTakeover::Take) {
      Opening::PutItemSums(cells, kind, row, outcome.subtotal, rate_, levelLengths_);
      summaryDue_ = true;
      SaveRow(kind, row);
    }
  }
  ShowItemCheck();
}
