/*
 * Shows a GridModel in a Qt table view and keeps the two in step. Attach binds a model and
 * subscribes to its signals, and the Sync methods answer them by copying sizes, hidden state,
 * spans and fonts into the view. Grid rows and columns count from 1 and Qt's from 0, so nearly
 * every crossing adds or subtracts one. Keyboard, mouse and focus events go the other way, out as
 * signals, and listeners can swallow a key or refuse a cursor move. Frozen rows are drawn by an
 * overlay that copies its sizes from this view, so it has to be synced after them.
 */
#include "grid/SpreadGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "grid/DesktopServices.h"
#include "grid/GridDelegate.h"
#include "grid/GridHeaderView.h"
#include "grid/GridQt.h"
#include "report/GridModel.h"

using Grid::CellRange;

SpreadGrid::SpreadGrid(QWidget* parent) : QTableView(parent) {
  DesktopServices::InstallIfMissing();
  header_ = new GridHeaderView(this);
  setHorizontalHeader(header_);
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setWordWrap(true);
  setCornerButtonEnabled(false);
  // A double click on a column header is reported as row 0 of that column.
  connect(header_, &QHeaderView::sectionDoubleClicked, this,
          [this](int logical) { Q_EMIT cellDoubleClicked(0, logical + 1); });
  // This model stands in whenever no other is given, so grid_ is not null after construction.
  // Attach uses header_, which is why the header is created first.
  owned_ = new GridModel(this);
  Attach(owned_);
  SetOperationMode(OperationMode::Normal);
}

// Qt cuts a connection by itself only in the QObject base destructor, when the members used by the
// handlers are already gone. Cutting them here keeps a late model signal from reaching them.
SpreadGrid::~SpreadGrid() {
  for (const auto& connection : connections_) disconnect(connection);
}

void SpreadGrid::SetModel(GridModel* grid) { Attach(grid != nullptr ? grid : owned_); }

// Switches the view to another model. The old model's connections go first, or it would keep
// driving this view. setModel comes before the new connections and before SyncAll, because the
// header sections must exist before they can be sized.
void SpreadGrid::Attach(GridModel* grid) {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  grid_ = grid;
  setModel(grid);
  header_->SetGrid(grid);
  connections_ << connect(grid, &GridModel::rowFormatChanged, this, [this](int row) {
    // A negative row means that everything may have changed, so spans, header and font are synced
    // as well as the rows.
    if (row < 0) {
      SyncAll();
    } else {
      SyncRow(row);
    }
  });
  connections_ << connect(grid, &GridModel::columnFormatChanged, this, [this](int col) {
    if (col < 0) {
      for (int c = 1; c <= grid_->ColumnCount(); ++c) SyncColumn(c);
    } else {
      SyncColumn(col);
    }
  });
  connections_ << connect(grid, &GridModel::spansChanged, this, &SpreadGrid::SyncSpans);
  connections_ << connect(grid, &GridModel::columnHeaderChanged, this, &SpreadGrid::SyncHeader);
  connections_ << connect(grid, &GridModel::frozenRowsChanged, this, &SpreadGrid::SyncFrozen);
  connections_ << connect(grid, &GridModel::gridFontChanged, this, &SpreadGrid::SyncFont);
  // Slots run in the order they were connected, so the headers, connected in setModel, have
  // already added their sections when these rows are sized. Qt's first = 4, last = 6 are grid rows
  // 5 to 7. With redraw off the rows are left alone; a rowFormatChanged with a negative row syncs
  // them all.
  connections_ << connect(grid, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    if (!grid_->Redraw()) return;
    for (int r = first + 1; r <= last + 1; ++r) SyncRow(r);
  });
  connections_ << connect(grid, &QAbstractItemModel::columnsInserted, this,
                          [this](const QModelIndex&, int first, int last) {
                            for (int c = first + 1; c <= last + 1; ++c) SyncColumn(c);
                            SyncSpans();
                          });
  // Section sizes disappear with their rows, but spans are clipped to the grid's bounds and have
  // to be laid out again.
  connections_ << connect(grid, &QAbstractItemModel::rowsRemoved, this, [this] { SyncSpans(); });
  connections_ << connect(grid, &QAbstractItemModel::columnsRemoved, this, [this] { SyncSpans(); });
  if (frozen_ != nullptr) frozen_->setModel(grid);
  SyncAll();
}

// Widths are kept in characters and become points, then pixels of this widget's screen.
int SpreadGrid::ColumnPixels(double characters) const {
  return int(std::lround(characters * GridModel::kPointsPerCharacter * GridQt::PixelsPerPoint(this)));
}

// At 96 dpi, 15 points give 20 pixels and 14 points give 18.67, rounded to 19.
int SpreadGrid::RowPixels(double points) const { return int(std::lround(points * GridQt::PixelsPerPoint(this))); }

// The order matters: setting the default height can resize existing rows, so each row's own height
// follows it, and the overlay comes last because it copies the finished sizes.
void SpreadGrid::SyncAll() {
  SyncFont();
  verticalHeader()->setDefaultSectionSize(RowPixels(grid_->DefaultRowHeight()));
  for (int r = 1; r <= grid_->RowCount(); ++r) SyncRow(r);
  for (int c = 1; c <= grid_->ColumnCount(); ++c) SyncColumn(c);
  SyncSpans();
  SyncHeader();
  SyncFrozen();
}

void SpreadGrid::SyncRow(int row) {
  if (row < 1 || row > grid_->RowCount()) return;
  const double height = grid_->RowHeight(row);
  // A height of zero or less hides the row instead of giving it a section without size. State and
  // height are set only when they differ, which spares needless layout work.
  const bool hidden = grid_->IsRowHidden(row) || height <= 0;
  if (isRowHidden(row - 1) != hidden) setRowHidden(row - 1, hidden);
  if (!hidden) {
    const int pixels = RowPixels(height);
    if (rowHeight(row - 1) != pixels) setRowHeight(row - 1, pixels);
  }
  // The overlay holds copies of the frozen rows' heights, so a change to one of them must be
  // passed on.
  if (frozen_ != nullptr && row <= grid_->FrozenRows()) SyncFrozen();
}

void SpreadGrid::SyncColumn(int col) {
  if (col < 1 || col > grid_->ColumnCount()) return;
  const bool hidden = grid_->IsColumnHidden(col) || grid_->ColumnWidth(col) <= 0;
  setColumnHidden(col - 1, hidden);
  if (!hidden) setColumnWidth(col - 1, ColumnPixels(grid_->ColumnWidth(col)));
  if (frozen_ != nullptr) {
    frozen_->setColumnHidden(col - 1, hidden);
    if (!hidden) frozen_->setColumnWidth(col - 1, columnWidth(col - 1));
  }
}

// Rebuilds the spans from nothing, each cut to the rows and columns that exist. In a grid of 5
// rows a span over rows 2 to 9 becomes rows 2 to 5, set as Qt row 1 with a height of 4. Spans that
// start outside the grid are dropped, and so are those cut down to one cell, which Qt refuses with
// a warning.
void SpreadGrid::SyncSpans() {
  clearSpans();
  for (const CellRange& span : grid_->Spans()) {
    const int row2 = std::min(span.row2, grid_->RowCount());
    const int col2 = std::min(span.col2, grid_->ColumnCount());
    if (span.row1 > row2 || span.col1 > col2) continue;
    if (row2 == span.row1 && col2 == span.col1) continue;
    setSpan(span.row1 - 1, span.col1 - 1, row2 - span.row1 + 1, col2 - span.col1 + 1);
  }
}

void SpreadGrid::SyncHeader() {
  header_->Refresh();
  // The header's height may have changed, and the viewport below it has to move accordingly.
  updateGeometries();
}

void SpreadGrid::SyncFont() {
  const QFont font = GridQt::ToFont({}, grid_->Font());
  setFont(font);
  header_->Refresh();
}

// Row mode selects one whole row and bars editing. Normal mode selects a single contiguous block,
// so the rectangle from SelectedBlock matches what is selected.
void SpreadGrid::SetOperationMode(OperationMode mode) {
  mode_ = mode;
  if (mode == OperationMode::RowMode) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  } else {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
  }
}

void SpreadGrid::SetRowHeadersVisible(bool visible) { verticalHeader()->setVisible(visible); }

// Zero means that there is no current cell.
int SpreadGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

int SpreadGrid::CurrentColumn() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

// A cell outside the grid gives an invalid index and is ignored. The move passes through
// currentChanged, so a leaveCell listener can still refuse it.
void SpreadGrid::SetCurrentCell(int row, int col) {
  const QModelIndex target = grid_->index(row - 1, col - 1);
  if (!target.isValid()) return;
  setCurrentIndex(target);
  scrollTo(target);
}

void SpreadGrid::EditCurrentCell() {
  if (currentIndex().isValid()) edit(currentIndex());
}

// Selects the part of the range that exists, or clears the selection if none does. The current
// cell stays where it is, so no leaveCell is sent.
void SpreadGrid::SelectBlock(const CellRange& range) {
  const int row2 = std::min(range.row2, grid_->RowCount());
  const int col2 = std::min(range.col2, grid_->ColumnCount());
  if (range.row1 > row2 || range.col1 > col2) {
    clearSelection();
    return;
  }
  const QItemSelection block(grid_->index(range.row1 - 1, range.col1 - 1), grid_->index(row2 - 1, col2 - 1));
  selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

std::optional<CellRange> SpreadGrid::SelectedBlock() const {
  const QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return std::nullopt;
  // The first cell seeds both corners; the loop then widens them, since the order of the selected
  // indexes is not fixed.
  CellRange block{cells.first().row() + 1, cells.first().column() + 1, cells.first().row() + 1,
                  cells.first().column() + 1};
  for (const QModelIndex& cell : cells) {
    block.row1 = std::min(block.row1, cell.row() + 1);
    block.col1 = std::min(block.col1, cell.column() + 1);
    block.row2 = std::max(block.row2, cell.row() + 1);
    block.col2 = std::max(block.col2, cell.column() + 1);
  }
  return block;
}

// With nothing selected the clipboard keeps its contents and the result is empty.
QString SpreadGrid::CopySelection() {
  const std::optional<CellRange> block = SelectedBlock();
  if (!block) return QString();
  const QString text = grid_->BlockText(*block);
  QApplication::clipboard()->setText(text);
  return text;
}

// --- events -------------------------------------------------------------------------------------

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Moving back after a refusal enters this method again; reverting_ keeps that second pass from
  // asking the listeners once more. Without a valid previous cell there is nothing to leave.
  if (!reverting_ && previous.isValid() && current != previous) {
    // The cell's own edit is committed before the window hears that the cursor leaves it.
    if (state() == QAbstractItemView::EditingState) {
      QWidget* editor = QApplication::focusWidget();
      // Only a focused widget inside this grid can be its editor; focus may be anywhere else in
      // the program.
      if (editor != nullptr && editor != this && isAncestorOf(editor)) commitData(editor);
    }
    bool cancel = false;
    // The listener answers through a pointer to a local variable, so it must be connected
    // directly, not queued. A target of 0, 0 means that no cell becomes current.
    Q_EMIT leaveCell(previous.row() + 1, previous.column() + 1, current.isValid() ? current.row() + 1 : 0,
                     current.isValid() ? current.column() + 1 : 0, &cancel);
    if (cancel) {
      reverting_ = true;
      // The selection model knows nothing of the view's selection behavior, so row mode has to ask
      // for whole rows or only one cell would be selected.
      const auto flags = mode_ == OperationMode::RowMode
                             ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                             : QItemSelectionModel::ClearAndSelect;
      selectionModel()->setCurrentIndex(previous, flags);
      reverting_ = false;
      return;
    }
  }
  QTableView::currentChanged(current, previous);
}

// Offers a key to the listeners and tells whether one swallowed it. The letter a sends keyDown and
// then keyPress; an arrow key has no text and Enter no printable one, so they send keyDown alone.
// A key swallowed in keyDown sends no keyPress.
bool SpreadGrid::FilterKey(QKeyEvent* event, bool inEditor) {
  GridKeyEvent key{event->key(), event->modifiers(), event->text(), false};
  if (!inEditor) Q_EMIT keyDown(&key);
  const bool types = !key.text.isEmpty() && key.text.at(0).isPrint();
  if (!key.swallow && types) Q_EMIT keyPress(&key);
  return key.swallow;
}

void SpreadGrid::keyPressEvent(QKeyEvent* event) {
  // A swallowed key is accepted, so it neither moves the cursor, starts an edit nor travels on to
  // the parent widget.
  if (FilterKey(event, false)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

// Gives keys typed in a cell editor the same two signals as keys typed in the grid. Returning true
// keeps a swallowed key from the editor.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
    // While an editor has the focus, the grid's own focusOutEvent does not fire when the focus
    // leaves.
    CheckFocusLeft();
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      isAncestorOf(static_cast<QWidget*>(watched))) {
    auto* key = static_cast<QKeyEvent*>(event);
    GridKeyEvent down{key->key(), key->modifiers(), key->text(), false};
    Q_EMIT keyDown(&down);
    if (down.swallow) return true;
    const bool types = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (types) {
      GridKeyEvent typed{key->key(), key->modifiers(), key->text(), false};
      Q_EMIT keyPress(&typed);
      if (typed.swallow) return true;
    }
  }
  return QTableView::eventFilter(watched, event);
}

// Without this filter, keys typed in the editor would send no signals from eventFilter.
void SpreadGrid::EditorOpened(QWidget* editor) { editor->installEventFilter(this); }

void SpreadGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Sent before the base class handles the press, so listeners still find the old current cell.
    // A click beside the cells gives 0, 0.
    Q_EMIT cellRightClicked(index.isValid() ? index.row() + 1 : 0, index.isValid() ? index.column() + 1 : 0,
                            event->globalPosition().toPoint());
  }
  QTableView::mousePressEvent(event);
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) Q_EMIT cellDoubleClicked(index.row() + 1, index.column() + 1);
  QTableView::mouseDoubleClickEvent(event);
}

void SpreadGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  CheckFocusLeft();
}

// Where the focus went is known once the change is complete; moving between the grid and its
// cell editors does not count, nor does the whole window losing the focus to another program.
void SpreadGrid::CheckFocusLeft() {
  // Several focus changes in one turn of the event loop lead to a single check.
  if (focusCheckPending_) return;
  focusCheckPending_ = true;
  // With this as context, Qt drops the timer if the grid is destroyed first.
  QTimer::singleShot(0, this, [this] {
    focusCheckPending_ = false;
    QWidget* now = QApplication::focusWidget();
    if (now != nullptr && now != this && !isAncestorOf(now)) Q_EMIT focusLost();
  });
}

// --- frozen rows --------------------------------------------------------------------------------

// Frozen rows are a second view over the same cells laid over the top of this one; it shows only
// the frozen rows and scrolls sideways with the grid.
void SpreadGrid::SyncFrozen() {
  const int frozen = std::min(grid_->FrozenRows(), grid_->RowCount());
  if (frozen <= 0) {
    // The overlay is kept for the next time rows are frozen.
    if (frozen_ != nullptr) frozen_->hide();
    return;
  }
  if (frozen_ == nullptr) {
    frozen_ = new QTableView(this);
    frozen_->setModel(grid_);
    frozen_->setItemDelegate(itemDelegate());
    frozen_->horizontalHeader()->hide();
    frozen_->verticalHeader()->hide();
    frozen_->setFocusPolicy(Qt::NoFocus);
    // One shared selection model makes both views show the same selection and current cell.
    frozen_->setSelectionModel(selectionModel());
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border-bottom: 2px solid palette(mid); }"));
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(), &QScrollBar::setValue);
  }
  frozen_->setModel(grid_);
  // A new model brings the overlay a selection model of its own, so the shared one is set again
  // afterwards.
  frozen_->setSelectionModel(selectionModel());
  for (int r = 1; r <= grid_->RowCount(); ++r) {
    // The overlay has all the grid's rows, so those below the frozen ones must be hidden in it.
    frozen_->setRowHidden(r - 1, r > frozen || isRowHidden(r - 1));
    if (r <= frozen) frozen_->setRowHeight(r - 1, rowHeight(r - 1));
  }
  for (int c = 1; c <= grid_->ColumnCount(); ++c) {
    frozen_->setColumnHidden(c - 1, isColumnHidden(c - 1));
    frozen_->setColumnWidth(c - 1, columnWidth(c - 1));
  }
  frozen_->clearSpans();
  for (const CellRange& span : grid_->Spans()) {
    if (span.row1 <= frozen && !(span.row1 == span.row2 && span.col1 == span.col2)) {
      // A span reaching past the frozen rows is cut at the last of them: with 2 frozen rows, one
      // over rows 1 to 4 gets a height of 2.
      frozen_->setSpan(span.row1 - 1, span.col1 - 1, std::min(span.row2, frozen) - span.row1 + 1,
                       std::min(span.col2, grid_->ColumnCount()) - span.col1 + 1);
    }
  }
  frozen_->show();
  // Must follow show, because PlaceFrozen does nothing for a hidden overlay.
  PlaceFrozen();
}

void SpreadGrid::PlaceFrozen() {
  if (frozen_ == nullptr || !frozen_->isVisible()) return;
  int height = 0;
  for (int r = 0; r < std::min(grid_->FrozenRows(), grid_->RowCount()); ++r) {
    if (!isRowHidden(r)) height += rowHeight(r);
  }
  // The 2 extra pixels hold the border line set in the overlay's style sheet.
  frozen_->setGeometry(viewport()->x(), viewport()->y(), viewport()->width(), height + 2);
  // The overlay's scroll range can change with its width, so the position is copied again.
  frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void SpreadGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The viewport has its new size only after the base class has handled the event.
  PlaceFrozen();
}

void SpreadGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  PlaceFrozen();
}
