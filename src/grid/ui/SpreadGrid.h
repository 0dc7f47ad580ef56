#pragma once

#include <QPointer>
#include <QString>
#include <QTableView>
#include <memory>
#include <optional>
#include <vector>

#include "report/GridTypes.h"

class GridHeaderView;
class GridModel;
namespace ColumnFit {
struct Contents;
}
class QTimer;

// A key as the grid reports it to its window. Setting `swallow` drops the key: it neither moves
// the cursor nor reaches the cell.
struct GridKeyEvent {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;  // the typed characters, empty for keys that type nothing
  bool swallow = false;

  // Ctrl+V or Shift+Insert: a paste, whichever the user's hand is used to.
  bool IsPaste() const {
    const Qt::KeyboardModifiers shifts = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (key == Qt::Key_V && shifts == Qt::ControlModifier) || (key == Qt::Key_Insert && shifts == Qt::ShiftModifier);
  }
};

// The spreadsheet grid every book, list, voucher and report window shows. The cells live in a
// GridModel (Model()), which the core fills; the grid shows them, lets the user edit the cells
// that are neither locked nor static, and tells its window what happens. Rows and columns count
// from 1 in every call and signal.
//
// Where the view is wider than its columns, a column whose widest figure does not fit its width is
// drawn wider, so that the figure keeps the grid's font; the other columns keep their widths. Where
// the room does not hold every such column, each gets its share and its figures shrink less; with
// no room they shrink to fit their columns. The grid's own widths, which the printed page follows,
// do not change.
//
// A list may also let its empty columns give way (SetEmptyColumnsGiveWay): see ColumnFit.
class SpreadGrid : public QTableView {
  Q_OBJECT

 public:
  enum class OperationMode {
    Normal,   // single cells and blocks are selected; cells can be edited
    RowMode,  // a click selects the whole row; nothing is edited
  };

  // The key code keyDown and keyPress carry for text typed through an input method (the system's
  // "process key"); the event's text holds what the input method committed, if anything.
  static constexpr int kInputMethodKey = 229;

  explicit SpreadGrid(QWidget* parent = nullptr);
  ~SpreadGrid() override;

  GridModel& Model() { return *grid_; }
  const GridModel& Model() const { return *grid_; }
  // Shows another model; the grid does not take it over.
  void SetModel(GridModel* grid);

  void SetOperationMode(OperationMode mode);
  OperationMode Mode() const { return mode_; }
  void SetRowHeadersVisible(bool visible);

  // The current cell; 0 when there is none.
  int CurrentRow() const;
  int CurrentColumn() const;
  void SetCurrentCell(int row, int col);
  // Opens the editor of the current cell, as a double click would.
  void EditCurrentCell();
  // Closes the open cell editor; what was typed in it does not go into the cell.
  void DiscardEdit();
  // Closes the open cell editor, its text going into the cell as leaving the cell would put it;
  // false, the editor left open, when the cell refused the text (and said why).
  bool CommitEdit();
  // A grid whose cell editor is open, with `widget` inside that editor; null for any other widget.
  // Esc there is the editor's: it takes the edit back before the window hears of the key.
  static SpreadGrid* EditingGridOf(const QWidget* widget);

  // Moves the cursor to the next cell that takes input (neither locked nor static, in a shown
  // row and column, not hidden under a span), along the row and on to the following rows; the
  // previous one backwards. At the end (before the start) the cursor stays and movedPastEnd is
  // emitted. Returns whether the cursor moved (a leaveCell handler may refuse).
  bool MoveNext();
  bool MovePrevious();
  // With it on, Tab and Shift+Tab move as MoveNext and MovePrevious do, in the grid and in its
  // editors; off (the default), they keep the table's own walk over every cell.
  void SetTabWalk(bool on) { tabWalk_ = on; }
  // Where Enter (without Shift, Ctrl or Alt) takes the cursor, in the grid and in its editors: as
  // the table does by itself (the default), on as MoveNext does, or down the column to the next
  // row's cell that takes input. The cell reached opens its editor, so typing goes on there; where
  // the cursor cannot move, Enter ends the edit in place. Walking down, Enter with no row below
  // that takes input, and Down on the last row, commit the edit at once and report movedPastEnd.
  enum class EnterWalk { Table, Next, Down };
  void SetEnterWalk(EnterWalk walk) { enterWalk_ = walk; }

  // Whether a cell editor is open on the current cell.
  bool IsEditing() const;
  // Whether the open text editor holds other text than its cell held when it opened.
  bool IsEditChanged() const;
  // The caret position in the open text editor (in characters); -1 when none is open.
  int EditorCaret() const;
  // The text in the open text editor, as typed so far; empty when none is open.
  QString EditorText() const;
  // Puts text into the open text editor as the window's own, not as typing: no change is reported.
  void ShowInEditor(const QString& text);
  // A figure the open editor's cell refuses to take: the cell, and whatever the window worked out
  // from the typing as it went, go back to what they were when the editor opened or last
  // committed. The text the cell then holds, for the editor to show.
  QString TakeBackTyping(int row, int col);
  // Pastes into the open text editor as the paste keys do there: a number cell takes only a
  // figure it holds and says why otherwise. False when no editor is open or the paste was refused.
  bool PasteIntoEditor(const QString& text);

  void SelectBlock(const Grid::CellRange& range);
  // The smallest block holding every selected cell; nothing selected gives an empty range.
  std::optional<Grid::CellRange> SelectedBlock() const;
  // Puts the selected block's texts on the clipboard and returns them.
  QString CopySelection();

  // With it on, a column that holds nothing in any row written so far is drawn as narrow as its
  // header, and a text column widens to hold its texts (to half the view at most); a row written
  // later that fills an empty column widens it again. For lists whose columns serve every kind of
  // line.
  // The grid's own widths, which the printed page follows, do not change.
  void SetEmptyColumnsGiveWay(bool on);

  // Pixel sizes of the grid's units on this screen.
  int ColumnPixels(double characters) const;
  int RowPixels(double points) const;

 Q_SIGNALS:
  // The cursor is about to leave (row, col) for (newRow, newCol); a handler that sets *cancel
  // keeps it where it is.
  void leaveCell(int row, int col, int newRow, int newCol, bool* cancel);
  // The user changed what a cell holds (an edit committed, a box ticked, a pick from a list). An
  // edit counts once what it commits differs from what the cell held when its editor opened.
  // Esc in an open editor takes the edit back and changes nothing: the cells return to what they
  // held when it opened (what the window worked out from the typing in the meantime included) and
  // no cellChanged follows; the next Esc is the window's.
  void cellChanged(int row, int col);
  // The text in an open cell editor changed, before it is committed.
  void editChange(int row, int col, const QString& text);
  // Every key pressed while the grid or one of its editors has the focus.
  void keyDown(GridKeyEvent* event);
  // Keys that type characters, in the grid and in its editors; swallowing one keeps it out of
  // the cell.
  void keyPress(GridKeyEvent* event);
  void buttonClicked(int row, int col);
  // Row 0 for a double click on the column headers.
  void cellDoubleClicked(int row, int col);
  void cellRightClicked(int row, int col, QPoint globalPos);
  // The focus went to a control outside the grid and its editors.
  void focusLost();
  // The focus came to the grid or one of its editors from elsewhere; moving between the grid and
  // its editors does not count.
  void focusGained();
  // The cursor was asked to move past the last cell that takes input (forward) or before the first
  // (backward); it stays where it is.
  void movedPastEnd(bool forward);
  // The mouse rests over a cell: *tip holds the cell's own tip (GridModel::SetToolTip), which a
  // handler may replace; an empty tip shows none.
  void cellTipRequested(int row, int col, QString* tip);

 public:
  // A grid has no type-ahead: a key a cell does not take would otherwise move the cursor to a
  // row whose text begins with it, and the next keys would edit that row.
  void keyboardSearch(const QString& search) override;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class GridDelegate;

  void Attach(GridModel* grid);
  void SyncAll();
  void SyncRow(int row);
  // The pixels the row's wrapping cells need for all their lines at their columns' drawn widths;
  // 0 when it holds none.
  int WrappedTextPixels(int row) const;
  void SyncColumn(int col);
  void SyncSpans();
  void SyncHeader();
  void SyncFont();
  void SyncFrozen();
  void PlaceFrozen();
  // Whether the header stretches the column (0-based) over the room the others leave.
  bool Stretched(int logical) const;
  // The column's width from the grid, and with what its figures add.
  int OwnColumnPixels(int col) const;
  int DrawnColumnPixels(int col) const;
  // Measures the figures again (the cells changed) or only shares the room anew, once control
  // returns to the event loop: a window fills a grid cell by cell.
  void ScheduleFit(bool cellsChanged);
  void FitFigures();
  // The pixels the column's own header texts need.
  int HeaderPixels(int col) const;
  // What the cells held when the open editor opened or last committed.
  struct EditStart;

  // Called by the delegate.
  void EditorOpened(QWidget* editor, int row, int col);
  void CellEdited(int row, int col) { Q_EMIT cellChanged(row, col); }
  // An editor's text goes into its cell.
  void CommitEditor(int row, int col, const QString& text);
  void EditorTextChanged(int row, int col, const QString& text) { Q_EMIT editChange(row, col, text); }
  void ButtonPressed(int row, int col) { Q_EMIT buttonClicked(row, col); }
  bool FilterKey(QKeyEvent* event, bool inEditor);
  // Called by the delegate for every event of an open editor; true drops the event.
  bool EditorEvent(QWidget* editor, QEvent* event);
  bool ReportInputMethod(const QInputMethodEvent& event);
  void EndComposition(bool focusEditor);
  void HighlightCursorCell();
  bool TakesInput(int row, int col) const;
  bool Walk(bool forward);
  // False when the cursor did not move; *pastEnd then tells whether no row below takes input.
  bool WalkDown(bool* pastEnd);
  // The cursor was asked down past the column's end: the edit is committed where it stands.
  void EndEditAtColumnEnd();
  // The move Enter makes under SetEnterWalk; true when the key is taken.
  bool WalkOnEnter(const QKeyEvent& key);
  void NoteFocusIn();
  void CheckFocusLeft();
  QWidget* OpenEditor() const;

  GridModel* grid_ = nullptr;
  GridModel* owned_ = nullptr;
  GridHeaderView* header_ = nullptr;
  QTableView* frozen_ = nullptr;
  OperationMode mode_ = OperationMode::Normal;
  bool reverting_ = false;
  // A move the window refused: until the next key, click or call that places the cursor, the
  // highlight stays on the cell the cursor kept, whatever the view goes on to select.
  bool holdHighlight_ = false;
  bool highlighting_ = false;
  bool focusCheckPending_ = false;
  bool focusInside_ = false;
  bool tabWalk_ = false;
  bool openingComposition_ = false;
  bool forwarding_ = false;  // an input-method event the grid reported is on its way to the editor
  EnterWalk enterWalk_ = EnterWalk::Table;
  // An editor opened by an input method's first text; it shows the composition while the grid
  // keeps the focus, so that the input method is not interrupted, and takes the focus at commit.
  QPointer<QWidget> composing_;
  QList<QMetaObject::Connection> connections_;
  std::unique_ptr<EditStart> editStart_;
  // Figures wider than their columns: the pixels each column's widest figure needs, what each
  // column is drawn wider by, and the columns the user has sized by hand (left as he sized them).
  QTimer* fitTimer_ = nullptr;
  bool figuresMeasured_ = false;
  int unwrittenMeasured_ = 0;
  bool sizingColumns_ = false;
  std::vector<int> widestFigures_;
  std::vector<int> widened_;
  std::vector<bool> sizedByHand_;
  bool emptyColumnsGiveWay_ = false;
  // What the rows written so far hold, measured with the figures; only where empty columns give way.
  std::unique_ptr<ColumnFit::Contents> contents_;
};
