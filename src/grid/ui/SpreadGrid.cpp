#include "grid/ui/SpreadGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "grid/ui/ColumnFit.h"
#include "grid/ui/FigureWidths.h"
#include "grid/ui/GridDelegate.h"
#include "grid/ui/GridHeaderView.h"
#include "grid/ui/GridQt.h"
#include "report/GridModel.h"
#include "widgets/ui/DialogKeys.h"

using Grid::CellRange;

struct SpreadGrid::EditStart {
  GridModel::Content content;
  int row = 0;
  int col = 0;
  QString text;  // the cell's own
};

SpreadGrid::SpreadGrid(QWidget* parent) : QTableView(parent) {
  // Esc in an open cell editor is the grid's, not the dialog's; the dialogs' keys lie below the
  // grid and learn of its editors here.
  ModDialogKeys::SetCellEditorTest([](const QWidget* widget) { return EditingGridOf(widget) != nullptr; });
  header_ = new GridHeaderView(this);
  setHorizontalHeader(header_);
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setWordWrap(true);
  setCornerButtonEnabled(false);
  connect(header_, &QHeaderView::sectionDoubleClicked, this,
          [this](int logical) { Q_EMIT cellDoubleClicked(0, logical + 1); });
  fitTimer_ = new QTimer(this);
  fitTimer_->setSingleShot(true);
  fitTimer_->setInterval(0);
  connect(fitTimer_, &QTimer::timeout, this, &SpreadGrid::FitFigures);
  // A column the user drags to a width of his own keeps it. One the header stretches over the
  // room the others leave is sized by the header, not by the user.
  connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (sizingColumns_ || size == 0 || Stretched(logical)) return;
    if (sizedByHand_.size() <= size_t(logical)) sizedByHand_.resize(size_t(logical) + 1, false);
    sizedByHand_[size_t(logical)] = true;
  });
  owned_ = new GridModel(this);
  Attach(owned_);
  SetOperationMode(OperationMode::Normal);
}

SpreadGrid::~SpreadGrid() {
  for (const auto& connection : connections_) disconnect(connection);
}

void SpreadGrid::SetModel(GridModel* grid) { Attach(grid != nullptr ? grid : owned_); }

void SpreadGrid::Attach(GridModel* grid) {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  holdHighlight_ = false;
  grid_ = grid;
  setModel(grid);
  header_->SetGrid(grid);
  connections_ << connect(grid, &GridModel::rowFormatChanged, this, [this](int row) {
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
  connections_ << connect(grid, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    if (!grid_->Redraw()) return;
    for (int r = first + 1; r <= last + 1; ++r) SyncRow(r);
    ScheduleFit(true);
  });
  connections_ << connect(grid, &QAbstractItemModel::columnsInserted, this,
                          [this](const QModelIndex&, int first, int last) {
                            for (int c = first + 1; c <= last + 1; ++c) SyncColumn(c);
                            SyncSpans();
                          });
  connections_ << connect(grid, &QAbstractItemModel::rowsRemoved, this, [this] { SyncSpans(); });
  connections_ << connect(grid, &QAbstractItemModel::modelReset, this, &SpreadGrid::SyncAll);
  connections_ << connect(grid, &QAbstractItemModel::columnsRemoved, this, [this] { SyncSpans(); });
  // Whatever may change a figure, its font, or which cells show: the figures are measured again.
  const auto remeasure = [this] { ScheduleFit(true); };
  connections_ << connect(grid, &QAbstractItemModel::dataChanged, this, remeasure);
  connections_ << connect(grid, &QAbstractItemModel::layoutChanged, this, remeasure);
  connections_ << connect(grid, &QAbstractItemModel::rowsRemoved, this, remeasure);
  connections_ << connect(grid, &QAbstractItemModel::modelReset, this, remeasure);
  connections_ << connect(grid, &QAbstractItemModel::columnsInserted, this, remeasure);
  connections_ << connect(grid, &QAbstractItemModel::columnsRemoved, this, remeasure);
  connections_ << connect(grid, &GridModel::rowFormatChanged, this, remeasure);
  connections_ << connect(grid, &GridModel::spansChanged, this, remeasure);
  connections_ << connect(grid, &GridModel::gridFontChanged, this, remeasure);
  if (frozen_ != nullptr) frozen_->setModel(grid);
  sizedByHand_.clear();
  widened_.clear();
  ScheduleFit(true);
  SyncAll();
}

int SpreadGrid::ColumnPixels(double characters) const {
  return int(std::lround(characters * GridModel::kPointsPerCharacter * GridQt::PixelsPerPoint(this)));
}

int SpreadGrid::RowPixels(double points) const { return int(std::lround(points * GridQt::PixelsPerPoint(this))); }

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
  const bool hidden = grid_->IsRowHidden(row) || height <= 0;
  if (isRowHidden(row - 1) != hidden) setRowHidden(row - 1, hidden);
  if (!hidden) {
    // A row is never lower than the lines its wrapping cells break into: the height a window
    // gives it reckons lines by characters, and would cut the first and last line of a long
    // text in half.
    const int pixels = std::max(RowPixels(height), WrappedTextPixels(row));
    if (rowHeight(row - 1) != pixels) setRowHeight(row - 1, pixels);
  }
  if (frozen_ != nullptr && row <= grid_->FrozenRows()) SyncFrozen();
}

int SpreadGrid::WrappedTextPixels(int row) const {
  if (!grid_->MayWrap() || !grid_->IsRowWritten(row)) return 0;
  const bool spans = !grid_->Spans().empty();
  double needed = 0;
  for (int c = 1; c <= grid_->ColumnCount(); ++c) {
    const Grid::CellStyle& style = grid_->Style(row, c);
    if (!style.multiLine || isColumnHidden(c - 1) || grid_->RawText(row, c).isEmpty()) continue;
    if (spans && grid_->SpanAt(row, c)) continue;
    const int inner = columnWidth(c - 1) - 2 * GridDelegate::kTextMargin;
    needed = std::max(needed, GridQt::TextHeight(GridQt::ToFont(style.font, grid_->Font()), grid_->Text(row, c), inner,
                                                 true, viewport()));
  }
  // The delegate draws the text a pixel inside the cell's top and bottom.
  return needed > 0 ? int(std::ceil(needed)) + 2 : 0;
}

void SpreadGrid::SyncColumn(int col) {
  if (col < 1 || col > grid_->ColumnCount()) return;
  const bool hidden = grid_->IsColumnHidden(col) || grid_->ColumnWidth(col) <= 0;
  // The window's own width for the column wins over one the user dragged.
  if (size_t(col) <= sizedByHand_.size()) sizedByHand_[size_t(col - 1)] = false;
  sizingColumns_ = true;
  setColumnHidden(col - 1, hidden);
  if (!hidden) setColumnWidth(col - 1, DrawnColumnPixels(col));
  sizingColumns_ = false;
  if (frozen_ != nullptr) {
    frozen_->setColumnHidden(col - 1, hidden);
    if (!hidden) frozen_->setColumnWidth(col - 1, columnWidth(col - 1));
  }
  ScheduleFit(false);
}

bool SpreadGrid::Stretched(int logical) const {
  if (header_->sectionResizeMode(logical) == QHeaderView::Stretch) return true;
  return header_->stretchLastSection() && logical == header_->logicalIndex(header_->count() - 1);
}

int SpreadGrid::OwnColumnPixels(int col) const { return ColumnPixels(grid_->ColumnWidth(col)); }

int SpreadGrid::DrawnColumnPixels(int col) const {
  const int widened = size_t(col) <= widened_.size() ? widened_[size_t(col - 1)] : 0;
  return OwnColumnPixels(col) + widened;
}

void SpreadGrid::ScheduleFit(bool cellsChanged) {
  if (cellsChanged) figuresMeasured_ = false;
  if (fitTimer_ != nullptr) fitTimer_->start();
}

void SpreadGrid::SetEmptyColumnsGiveWay(bool on) {
  if (emptyColumnsGiveWay_ == on) return;
  emptyColumnsGiveWay_ = on;
  ScheduleFit(true);
}

int SpreadGrid::HeaderPixels(int col) const {
  const QFontMetrics metrics = header_->fontMetrics();
  int widest = 0;
  for (int hr = 1; hr <= grid_->ColumnHeaderRows(); ++hr) {
    // A header spread over several columns is held by them together.
    const auto span = grid_->HeaderSpanAt(hr, col);
    if (span && span->col1 != span->col2) continue;
    widest = std::max(widest, metrics.horizontalAdvance(grid_->HeaderText(hr, col)));
  }
  return widest + 2 * (GridDelegate::kTextMargin + header_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr,
                                                                                  header_)) + 1;
}

void SpreadGrid::FitFigures() {
  fitTimer_->stop();
  const int columns = grid_->ColumnCount();
  if (!figuresMeasured_ || widestFigures_.size() != size_t(columns)) {
    widestFigures_ = FigureWidths::Widest(*grid_, viewport(), GridDelegate::kTextMargin);
    if (emptyColumnsGiveWay_) {
      contents_ = std::make_unique<ColumnFit::Contents>(
          ColumnFit::Measure(*grid_, viewport(), GridDelegate::kTextMargin));
    } else {
      contents_.reset();
    }
    unwrittenMeasured_ = grid_->UnwrittenRowCount();
    figuresMeasured_ = true;
  }
  sizedByHand_.resize(size_t(columns), false);
  widened_.resize(size_t(columns), 0);
  std::vector<int> own(size_t(columns), 0);
  std::vector<int> header(size_t(columns), 0);
  std::vector<bool> fixed(size_t(columns), false);
  for (int c = 1; c <= columns; ++c) {
    own[size_t(c - 1)] = OwnColumnPixels(c);
    fixed[size_t(c - 1)] = isColumnHidden(c - 1) || Stretched(c - 1) || sizedByHand_[size_t(c - 1)];
    // An empty column reckons with the width it is drawn at: what it gives up is room for others.
    const bool narrowed = contents_ != nullptr && !fixed[size_t(c - 1)] && contents_->empty[size_t(c - 1)];
    if (narrowed) header[size_t(c - 1)] = std::min(own[size_t(c - 1)], HeaderPixels(c));
  }
  std::vector<int> needs(size_t(columns), 0);
  int taken = 0;
  for (int c = 1; c <= columns; ++c) {
    if (isColumnHidden(c - 1)) continue;
    // A stretched column fills whatever the others leave: only its own width is taken from the
    // room, and it gives up the rest to the figures.
    if (Stretched(c - 1)) {
      taken += OwnColumnPixels(c);
      continue;
    }
    if (sizedByHand_[size_t(c - 1)]) {
      taken += columnWidth(c - 1);
      continue;
    }
    taken += header[size_t(c - 1)] > 0 ? header[size_t(c - 1)] : OwnColumnPixels(c);
    needs[size_t(c - 1)] = std::max(0, widestFigures_[size_t(c - 1)] - OwnColumnPixels(c));
  }
  std::vector<int> widened = FigureWidths::Share(needs, viewport()->width() - taken);
  if (contents_ != nullptr && contents_->empty.size() == size_t(columns)) {
    const std::vector<int> change = ColumnFit::GiveWay(*contents_, own, header, fixed, viewport()->width() / 2);
    // A text written as a figure may already have widened into the view's room: the wider wins.
    for (int c = 1; c <= columns; ++c) {
      int& width = widened[size_t(c - 1)];
      width = change[size_t(c - 1)] < 0 ? width + change[size_t(c - 1)] : std::max(width, change[size_t(c - 1)]);
    }
  }
  sizingColumns_ = true;
  for (int c = 1; c <= columns; ++c) {
    if (fixed[size_t(c - 1)]) continue;
    widened_[size_t(c - 1)] = widened[size_t(c - 1)];
    const int width = DrawnColumnPixels(c);
    if (columnWidth(c - 1) == width) continue;
    setColumnWidth(c - 1, width);
    if (frozen_ != nullptr) frozen_->setColumnWidth(c - 1, width);
  }
  sizingColumns_ = false;
  // Wrapping texts break into other lines at the widths the columns now have.
  if (grid_->MayWrap()) {
    for (int r = 1; r <= grid_->RowCount(); ++r) SyncRow(r);
  }
}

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
  updateGeometries();
}

void SpreadGrid::SyncFont() {
  const QFont font = GridQt::ToFont({}, grid_->Font());
  setFont(font);
  header_->Refresh();
}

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

int SpreadGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

int SpreadGrid::CurrentColumn() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

void SpreadGrid::SetCurrentCell(int row, int col) {
  const QModelIndex target = grid_->index(row - 1, col - 1);
  if (!target.isValid()) return;
  holdHighlight_ = false;
  setCurrentIndex(target);
  scrollTo(target);
}

void SpreadGrid::EditCurrentCell() {
  if (currentIndex().isValid()) edit(currentIndex());
}

bool SpreadGrid::PasteIntoEditor(const QString& text) {
  auto* line = qobject_cast<QLineEdit*>(OpenEditor());
  auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
  return line && delegate && delegate->Paste(line, text);
}

void SpreadGrid::DiscardEdit() {
  if (QWidget* editor = OpenEditor()) closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool SpreadGrid::CommitEdit() {
  QWidget* editor = OpenEditor();
  if (editor == nullptr) return true;
  auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
  if (delegate != nullptr) delegate->TakeCommitRefused();
  commitData(editor);
  // A figure the cell refused was said; its editor stays open for the user to put it right.
  if (delegate != nullptr && delegate->TakeCommitRefused()) return false;
  // The window's cellChanged may have closed it already.
  if (OpenEditor() == editor) closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void SpreadGrid::SelectBlock(const CellRange& range) {
  holdHighlight_ = false;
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

QString SpreadGrid::CopySelection() {
  const std::optional<CellRange> block = SelectedBlock();
  if (!block) return QString();
  const QString text = grid_->BlockText(*block);
  QApplication::clipboard()->setText(text);
  return text;
}

// --- events -------------------------------------------------------------------------------------

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!reverting_ && previous.isValid() && current != previous) {
    // The cell's own edit is committed before the window hears that the cursor leaves it. A figure
    // its cell refused keeps the cursor there, whichever key or click would have moved it on.
    bool cancel = false;
    auto* delegate = qobject_cast<GridDelegate*>(itemDelegate());
    if (state() == QAbstractItemView::EditingState) {
      QWidget* editor = QApplication::focusWidget();
      if (delegate != nullptr) delegate->TakeCommitRefused();
      if (editor != nullptr && editor != this && isAncestorOf(editor)) commitData(editor);
      cancel = delegate != nullptr && delegate->TakeCommitRefused();
    }
    if (!cancel) {
      Q_EMIT leaveCell(previous.row() + 1, previous.column() + 1, current.isValid() ? current.row() + 1 : 0,
                       current.isValid() ? current.column() + 1 : 0, &cancel);
    }
    if (cancel) {
      reverting_ = true;
      selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
      reverting_ = false;
      // The view goes on with the move it was making: a click or a key selects the cell it aimed
      // at after this returns, a drag a block from it. The cell the user sees highlighted must
      // stay the one the cursor kept, whose editor takes the next keys.
      holdHighlight_ = true;
      HighlightCursorCell();
      return;
    }
    holdHighlight_ = false;
  }
  QTableView::currentChanged(current, previous);
}

void SpreadGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (holdHighlight_) HighlightCursorCell();
}

void SpreadGrid::HighlightCursorCell() {
  const QModelIndex cursor = currentIndex();
  if (highlighting_ || !cursor.isValid()) return;
  highlighting_ = true;
  const auto flags = mode_ == OperationMode::RowMode ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                     : QItemSelectionModel::ClearAndSelect;
  selectionModel()->select(cursor, flags);
  highlighting_ = false;
}

namespace {

bool TypesText(const QString& text) { return !text.isEmpty() && text.at(0).isPrint(); }

bool IsTab(const QKeyEvent& key) { return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab; }

bool TabsForward(const QKeyEvent& key) {
  return key.key() == Qt::Key_Tab && !key.modifiers().testFlag(Qt::ShiftModifier);
}

}  // namespace

bool SpreadGrid::FilterKey(QKeyEvent* event, bool inEditor) {
  GridKeyEvent key{event->key(), event->modifiers(), event->text(), false};
  if (!inEditor) Q_EMIT keyDown(&key);
  if (!key.swallow && TypesText(key.text)) Q_EMIT keyPress(&key);
  return key.swallow;
}

void SpreadGrid::keyPressEvent(QKeyEvent* event) {
  holdHighlight_ = false;
  if (FilterKey(event, false)) {
    event->accept();
    return;
  }
  if (tabWalk_ && IsTab(*event)) {
    Walk(TabsForward(*event));
    event->accept();
    return;
  }
  if (WalkOnEnter(*event)) {
    event->accept();
    return;
  }
  // Down on the last row of a column walked by Enter asks to leave the row as Enter does there.
  if (enterWalk_ == EnterWalk::Down && event->key() == Qt::Key_Down &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Only the end of the column counts: a move the window refused keeps the cursor too.
    bool lastRow = currentIndex().isValid();
    for (int row = CurrentRow() + 1; lastRow && row <= grid_->RowCount(); ++row) {
      lastRow = grid_->IsRowHidden(row) || grid_->RowHeight(row) <= 0;
    }
    QTableView::keyPressEvent(event);
    if (lastRow) EndEditAtColumnEnd();
    return;
  }
  QTableView::keyPressEvent(event);
}

void SpreadGrid::EndEditAtColumnEnd() {
  if (!CommitEdit()) return;
  Q_EMIT movedPastEnd(true);
}

void SpreadGrid::keyboardSearch(const QString&) {}

bool SpreadGrid::eventFilter(QObject* watched, QEvent* event) {
  // A press on the frozen rows places the cursor as one on the grid does.
  if (frozen_ != nullptr && watched == frozen_->viewport() && event->type() == QEvent::MouseButtonPress) {
    holdHighlight_ = false;
  }
  if (watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
    if (event->type() == QEvent::FocusOut) CheckFocusLeft();
    if (event->type() == QEvent::FocusIn) NoteFocusIn();
  }
  return QTableView::eventFilter(watched, event);
}

// The window hears an editor's keys before the editor and the delegate do, so that it can keep
// any of them (Tab and Esc included) from the cell.
bool SpreadGrid::EditorEvent(QWidget* editor, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    GridKeyEvent down{key->key(), key->modifiers(), key->text(), false};
    Q_EMIT keyDown(&down);
    if (down.swallow) return true;
    if (TypesText(key->text())) {
      GridKeyEvent typed{key->key(), key->modifiers(), key->text(), false};
      Q_EMIT keyPress(&typed);
      if (typed.swallow) return true;
    }
    if (tabWalk_ && IsTab(*key)) {
      Walk(TabsForward(*key));
      return true;
    }
    return WalkOnEnter(*key);
  }
  if (event->type() == QEvent::InputMethod && !forwarding_) {
    if (!ReportInputMethod(*static_cast<QInputMethodEvent*>(event))) return false;
    // A dropped text leaves no composition behind in the editor.
    QInputMethodEvent clear;
    QCoreApplication::sendEvent(editor, &clear);
    return true;
  }
  return false;
}

bool SpreadGrid::ReportInputMethod(const QInputMethodEvent& event) {
  const QString commit = event.commitString();
  if (commit.isEmpty() && event.preeditString().isEmpty()) return false;
  GridKeyEvent down{kInputMethodKey, Qt::NoModifier, commit, false};
  Q_EMIT keyDown(&down);
  if (down.swallow) return true;
  if (!TypesText(commit)) return false;
  GridKeyEvent typed{kInputMethodKey, Qt::NoModifier, commit, false};
  Q_EMIT keyPress(&typed);
  return typed.swallow;
}

// Text from an input method starts an edit as a typed key does. While the input method is still
// composing, the editor shows the composition but the grid keeps the focus: moving the focus would
// end the composition and lose what was typed.
void SpreadGrid::inputMethodEvent(QInputMethodEvent* event) {
  if (mode_ == OperationMode::RowMode) {
    QTableView::inputMethodEvent(event);
    return;
  }
  const bool commit = !event->commitString().isEmpty();
  const bool composing = !event->preeditString().isEmpty();
  if (QWidget* editor = OpenEditor()) {
    QCoreApplication::sendEvent(editor, event);
    if (composing_ == editor && !composing) EndComposition(true);
    return;
  }
  if (!commit && !composing) {
    event->ignore();
    return;
  }
  if (ReportInputMethod(*event)) {
    event->accept();
    return;
  }
  openingComposition_ = !commit;
  const bool opened = edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event);
  openingComposition_ = false;
  QWidget* editor = opened ? OpenEditor() : nullptr;
  if (editor == nullptr) {
    event->ignore();
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
  forwarding_ = true;
  QCoreApplication::sendEvent(editor, event);
  forwarding_ = false;
  if (composing_ != nullptr && !composing) EndComposition(true);
}

void SpreadGrid::EndComposition(bool focusEditor) {
  QWidget* editor = composing_;
  composing_ = nullptr;
  if (editor == nullptr) return;
  editor->setFocusProxy(nullptr);
  if (focusEditor) editor->setFocus();
}

QVariant SpreadGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (composing_ == nullptr) return QTableView::inputMethodQuery(query);
  // The input method places its candidate list by the editor's caret.
  QVariant answer = composing_->inputMethodQuery(query);
  const QPoint offset = composing_->mapTo(this, QPoint(0, 0));
  if (answer.typeId() == QMetaType::QRect) answer = answer.toRect().translated(offset);
  if (answer.typeId() == QMetaType::QRectF) answer = answer.toRectF().translated(offset);
  return answer;
}

void SpreadGrid::EditorOpened(QWidget* editor, int row, int col) {
  editStart_ = std::make_unique<EditStart>(EditStart{grid_->SavedContent(), row, col, grid_->RawText(row, col)});
  editor->installEventFilter(this);
  if (openingComposition_) {
    composing_ = editor;
    editor->setFocusProxy(this);
  }
}

void SpreadGrid::CommitEditor(int row, int col, const QString& text) {
  const auto startedHere = [this, row, col] { return editStart_ && editStart_->row == row && editStart_->col == col; };
  // The window may have put the typing into the cell already, as it went.
  const QString before = startedHere() ? editStart_->text : grid_->RawText(row, col);
  grid_->SetText(row, col, text);
  if (grid_->RawText(row, col) == before) return;
  Q_EMIT cellChanged(row, col);
  // What is committed stays: Esc in the editor, while it is still open, goes back only to here.
  if (startedHere()) *editStart_ = EditStart{grid_->SavedContent(), row, col, grid_->RawText(row, col)};
}

void SpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const std::unique_ptr<EditStart> start = std::move(editStart_);
  QTableView::closeEditor(editor, hint);
  // The delegate asks to revert for Esc only.
  if (hint != QAbstractItemDelegate::RevertModelCache || !start) return;
  const QModelIndex cursor = currentIndex();
  if (!grid_->RestoreContent(start->content)) {
    grid_->SetText(start->row, start->col, start->text);
    return;
  }
  // Rows put back whole leave the view without a cursor.
  if (!cursor.isValid() || currentIndex().isValid()) return;
  reverting_ = true;
  setCurrentIndex(grid_->index(start->row - 1, start->col - 1));
  reverting_ = false;
}

SpreadGrid* SpreadGrid::EditingGridOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    auto* grid = qobject_cast<SpreadGrid*>(const_cast<QWidget*>(w));
    if (grid == nullptr) continue;
    QWidget* editor = grid->OpenEditor();
    return editor != nullptr && (editor == widget || editor->isAncestorOf(widget)) ? grid : nullptr;
  }
  return nullptr;
}

QWidget* SpreadGrid::OpenEditor() const {
  if (state() != QAbstractItemView::EditingState || !currentIndex().isValid()) return nullptr;
  return indexWidget(currentIndex());
}

bool SpreadGrid::IsEditing() const { return OpenEditor() != nullptr; }

bool SpreadGrid::IsEditChanged() const {
  const auto* line = qobject_cast<const QLineEdit*>(OpenEditor());
  return line != nullptr && editStart_ && line->text() != editStart_->text;
}

int SpreadGrid::EditorCaret() const {
  const auto* line = qobject_cast<const QLineEdit*>(OpenEditor());
  return line != nullptr ? line->cursorPosition() : -1;
}

QString SpreadGrid::EditorText() const {
  const auto* line = qobject_cast<const QLineEdit*>(OpenEditor());
  return line != nullptr ? line->text() : QString();
}

QString SpreadGrid::TakeBackTyping(int row, int col) {
  if (!editStart_ || editStart_->row != row || editStart_->col != col) return grid_->RawText(row, col);
  // Rows the typing added stay (an empty line below the last): putting the rows back whole would
  // close the editor the user is still in.
  if (!grid_->RestoreCells(editStart_->content)) grid_->SetText(row, col, editStart_->text);
  return editStart_->text;
}

void SpreadGrid::ShowInEditor(const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(OpenEditor())) line->setText(text);
}

// --- moving as Tab does --------------------------------------------------------------------------

bool SpreadGrid::TakesInput(int row, int col) const {
  if (grid_->IsRowHidden(row) || grid_->RowHeight(row) <= 0) return false;
  if (grid_->IsColumnHidden(col) || grid_->ColumnWidth(col) <= 0) return false;
  const Grid::CellStyle& style = grid_->Style(row, col);
  if (style.locked || style.type == Grid::CellType::StaticText) return false;
  const std::optional<CellRange> span = grid_->SpanAt(row, col);
  return !span || (span->row1 == row && span->col1 == col);
}

bool SpreadGrid::Walk(bool forward) {
  const int rows = grid_->RowCount();
  const int cols = grid_->ColumnCount();
  int row = CurrentRow();
  int col = CurrentColumn();
  if (row == 0) {
    row = forward ? 1 : rows;
    col = forward ? 0 : cols + 1;
  }
  do {
    col += forward ? 1 : -1;
    if (col > cols) {
      col = 1;
      ++row;
    } else if (col < 1) {
      col = cols;
      --row;
    }
    if (row < 1 || row > rows || cols < 1) {
      Q_EMIT movedPastEnd(forward);
      return false;
    }
  } while (!TakesInput(row, col));
  const QModelIndex before = currentIndex();
  SetCurrentCell(row, col);
  return currentIndex() != before;
}

bool SpreadGrid::WalkDown(bool* pastEnd) {
  const int col = CurrentColumn();
  int row = CurrentRow();
  if (col == 0) return false;
  do {
    if (++row > grid_->RowCount()) {
      *pastEnd = true;
      return false;
    }
  } while (!TakesInput(row, col));
  const QModelIndex before = currentIndex();
  SetCurrentCell(row, col);
  return currentIndex() != before;
}

bool SpreadGrid::WalkOnEnter(const QKeyEvent& key) {
  if (enterWalk_ == EnterWalk::Table || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)) return false;
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (enterWalk_ == EnterWalk::Next) {
    const bool moved = Walk(true);
    if (moved) EditCurrentCell();
    return moved;
  }
  bool pastEnd = false;
  if (WalkDown(&pastEnd)) {
    EditCurrentCell();
    return true;
  }
  // A move the window refused leaves the key to the editor.
  if (!pastEnd) return false;
  EndEditAtColumnEnd();
  return true;
}

bool SpreadGrid::MoveNext() { return Walk(true); }

bool SpreadGrid::MovePrevious() { return Walk(false); }

bool SpreadGrid::viewportEvent(QEvent* event) {
  // The room to spare changed with the view's width.
  if (event->type() == QEvent::Resize) ScheduleFit(false);
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  if (!index.isValid()) return QTableView::viewportEvent(event);
  QString tip = index.data(Qt::ToolTipRole).toString();
  Q_EMIT cellTipRequested(index.row() + 1, index.column() + 1, &tip);
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
  }
  return true;
}

void SpreadGrid::mousePressEvent(QMouseEvent* event) {
  holdHighlight_ = false;
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    Q_EMIT cellRightClicked(index.isValid() ? index.row() + 1 : 0, index.isValid() ? index.column() + 1 : 0,
                            event->globalPosition().toPoint());
  }
  QTableView::mousePressEvent(event);
}

// A press the window refused leaves the button held over a cell the cursor never reached: the
// drag selects nothing and asks to leave no more.
void SpreadGrid::mouseMoveEvent(QMouseEvent* event) {
  if (holdHighlight_ && (event->buttons() & Qt::LeftButton)) {
    event->accept();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // Nothing happens in a cell the cursor is not on. A double click that comes without a press on
  // its cell places the cursor as that press would; one whose press was refused (the cursor stayed
  // in its cell) does nothing, nor is it asked again.
  if (index.isValid() && index != currentIndex()) {
    if (!holdHighlight_) mousePressEvent(event);
    if (index != currentIndex()) {
      event->accept();
      return;
    }
  }
  if (index.isValid()) Q_EMIT cellDoubleClicked(index.row() + 1, index.column() + 1);
  QTableView::mouseDoubleClickEvent(event);
}

void SpreadGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  NoteFocusIn();
}

void SpreadGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  // A composition the grid was holding for its editor ends with the focus; what it showed stays
  // in the editor.
  EndComposition(false);
  CheckFocusLeft();
}

void SpreadGrid::NoteFocusIn() {
  if (focusInside_) return;
  focusInside_ = true;
  Q_EMIT focusGained();
}

// Where the focus went is known once the change is complete; moving between the grid and its
// cell editors does not count, nor does the whole window losing the focus to another program.
void SpreadGrid::CheckFocusLeft() {
  if (focusCheckPending_) return;
  focusCheckPending_ = true;
  QTimer::singleShot(0, this, [this] {
    focusCheckPending_ = false;
    QWidget* now = QApplication::focusWidget();
    if (now != nullptr && now != this && !isAncestorOf(now)) {
      focusInside_ = false;
      Q_EMIT focusLost();
    }
  });
}

// --- frozen rows --------------------------------------------------------------------------------

// Frozen rows are a second view over the same cells laid over the top of this one; it shows only
// the frozen rows and scrolls sideways with the grid.
void SpreadGrid::SyncFrozen() {
  const int frozen = std::min(grid_->FrozenRows(), grid_->RowCount());
  if (frozen <= 0) {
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
    frozen_->setSelectionModel(selectionModel());
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border-bottom: 2px solid palette(mid); }"));
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->viewport()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(), &QScrollBar::setValue);
  }
  frozen_->setModel(grid_);
  frozen_->setSelectionModel(selectionModel());
  for (int r = 1; r <= grid_->RowCount(); ++r) {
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
      frozen_->setSpan(span.row1 - 1, span.col1 - 1, std::min(span.row2, frozen) - span.row1 + 1,
                       std::min(span.col2, grid_->ColumnCount()) - span.col1 + 1);
    }
  }
  frozen_->show();
  PlaceFrozen();
}

void SpreadGrid::PlaceFrozen() {
  if (frozen_ == nullptr || !frozen_->isVisible()) return;
  int height = 0;
  for (int r = 0; r < std::min(grid_->FrozenRows(), grid_->RowCount()); ++r) {
    if (!isRowHidden(r)) height += rowHeight(r);
  }
  frozen_->setGeometry(viewport()->x(), viewport()->y(), viewport()->width(), height + 2);
  frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void SpreadGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceFrozen();
}

// Rows a grid writes on demand are written as they come into sight: their figures count from then.
void SpreadGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (figuresMeasured_ && grid_->UnwrittenRowCount() != unwrittenMeasured_) ScheduleFit(true);
}

void SpreadGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  PlaceFrozen();
}
