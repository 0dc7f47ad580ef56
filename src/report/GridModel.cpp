/*
 * Keeps a table of cells, counted from 1, behind Qt's table model interface, which counts from 0.
 * A cell holds its text and the number of a style in one shared table, so a restyled range stores
 * each distinct style once. Rows may be left unwritten until a reader or a change needs them;
 * WriteRows then has the writer fill them. Inserting or deleting rows and columns moves spans and
 * tool tips along. Changes are reported through the Notify methods, which only remember that
 * something changed while redrawing is off.
 */
#include "report/GridModel.h"

#include <QHashFunctions>
#include <algorithm>
#include <cmath>

#include "report/GridNumbers.h"

using Grid::CellRange;
using Grid::CellStyle;
using Grid::CellType;

namespace {

// The seed is shifted into the result, so the order of the calls counts: the same values combined
// in another order generally give another hash.
size_t GridModelCombine(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The four flags are packed into one number, a bit each: bold and underline together give 1 | 4 =
// 5.
size_t HashFont(const Grid::FontSpec& font) {
  size_t h = qHash(font.family);
  h = GridModelCombine(h, qHash(font.pointSize));
  return GridModelCombine(
      h, size_t(font.bold) | size_t(font.italic) << 1 | size_t(font.underline) << 2 | size_t(font.strikeOut) << 3);
}

size_t HashLine(const Grid::BorderLine& line) { return size_t(line.style) * 0x1000193u ^ line.color; }

// Applies a range to a grid of the given size: whole-row and whole-column ranges end at the
// grid's edge. Empty when nothing of the range lies inside.
struct Clamped {
  // Both ends are inclusive and count from 1, so a range of one cell has row1 == row2 and col1 ==
  // col2.
  int row1, col1, row2, col2;
  bool Empty() const { return row1 > row2 || col1 > col2; }
};

// Yields first > last when the range misses the grid, which Empty() then reports. In a grid of 10
// rows, rows 8 to 20 become 8 to 10, while rows 12 to 20 become 12 to 10, which is empty.
Clamped Clamp(const CellRange& range, int rows, int columns) {
  return {std::max(1, range.row1), std::max(1, range.col1), std::min(rows, range.row2),
          std::min(columns, range.col2)};
}

// Moves the rows (or columns) of a range after `count` were inserted before `at` (count > 0) or
// deleted from `at` on (count < 0). Nothing when the range lost all its rows.
std::optional<std::pair<int, int>> ShiftSpan(int first, int last, int at, int count) {
  // Inserting before the range moves it, inserting inside stretches it, inserting after leaves it
  // alone. With 2 rows inserted before row 5, rows 5-6 become 7-8, rows 3-6 become 3-8 and rows
  // 3-4 stay.
  if (count > 0) {
    if (first >= at) return std::make_pair(first + count, last + count);
    if (last >= at) return std::make_pair(first, last + count);
    return std::make_pair(first, last);
  }
  const int removed = -count;
  const int lastRemoved = at + removed - 1;
  // An end that was deleted itself moves to the nearest row left within the range: the first end
  // to the row that now stands at `at`, the last end to the row before it. Deleting rows 4 to 6
  // turns 5-8 into 4-5, and turns 5-6 into 4-3, which means nothing is left.
  auto map = [&](int index, bool isFirst) {
    if (index < at) return index;
    if (index > lastRemoved) return index - removed;
    return isFirst ? at : at - 1;
  };
  const int newFirst = map(first, true);
  const int newLast = map(last, false);
  if (newLast < newFirst) return std::nullopt;
  return std::make_pair(newFirst, newLast);
}

// Whether a number cell's text shows at least 1 whatever its decimals: a first digit from 1 to 9,
// after blanks and a sign, and no exponent. Such a cell is no zero, and reading its value back
// from the text, the dearest step of blanking a long book's zeros, can be skipped.
bool ShowsOneOrMore(const QString& text) {
  // "12.5" and " -3" pass. "0.5" fails on its first digit and "1e-3" on its exponent; a failure
  // only means that the caller has to look at the value itself.
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
  if (i >= text.size() || text[i] < QLatin1Char('1') || text[i] > QLatin1Char('9')) return false;
  return !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

}  // namespace

// Equal styles must hash alike, or Intern would store the same style twice. A field that counts in
// the comparison may be missing here at the cost of more collisions, but a field the comparison
// ignores must not be added.
size_t GridModel::StyleHash::operator()(const CellStyle& style) const {
  size_t h = size_t(style.type);
  h = GridModelCombine(h, qHash(style.number.decimals));
  h = GridModelCombine(h, qHash(style.number.min));
  h = GridModelCombine(h, qHash(style.number.max));
  h = GridModelCombine(h, size_t(style.number.thousands));
  h = GridModelCombine(h, size_t(style.hAlign) << 4 | size_t(style.vAlign));
  h = GridModelCombine(h, size_t(style.locked) | size_t(style.multiLine) << 1 | size_t(style.hasBackColor) << 2 |
                              size_t(style.hasForeColor) << 3);
  h = GridModelCombine(h, size_t(style.maxLength));
  h = GridModelCombine(h, style.backColor);
  h = GridModelCombine(h, style.foreColor);
  h = GridModelCombine(h, HashFont(style.font));
  h = GridModelCombine(h, HashLine(style.borders.left));
  h = GridModelCombine(h, HashLine(style.borders.top));
  h = GridModelCombine(h, HashLine(style.borders.right));
  h = GridModelCombine(h, HashLine(style.borders.bottom));
  for (const QString& item : style.comboItems) h = GridModelCombine(h, qHash(item));
  return h;
}

GridModel::GridModel(QObject* parent) : GridModel(0, 0, parent) {}

// Style 0 is the default style, entered in both the table and its index, and Style() falls back on
// it outside the grid. The header rows must exist before the columns are added, since
// InsertColumns fills in their texts. Columns come before rows so that each row is made at its
// full width.
GridModel::GridModel(int rows, int columns, QObject* parent) : QAbstractTableModel(parent) {
  styles_.push_back(CellStyle{});
  styleIndex_.emplace(CellStyle{}, 0);
  headerTexts_.resize(size_t(headerRows_));
  SetColumnCount(columns);
  SetRowCount(rows);
}

GridModel::~GridModel() = default;

// --- size ---------------------------------------------------------------------------------------

std::vector<GridModel::StoredCell> GridModel::NewRow() const {
  std::vector<StoredCell> row(static_cast<size_t>(columns_));
  for (int c = 0; c < columns_; ++c) row[size_t(c)].style = columnInfo_[size_t(c)].style;
  return row;
}

// Grows or shrinks at the bottom, so the rows that stay keep their numbers. A negative count is
// taken as 0.
void GridModel::SetRowCount(int rows) {
  rows = std::max(0, rows);
  const int current = RowCount();
  if (rows > current) {
    InsertRows(current + 1, rows - current);
  } else if (rows < current) {
    DeleteRows(rows + 1, current - rows);
  }
}

// Works at the right edge, as SetRowCount does at the bottom. Any real change writes all rows that
// are still unwritten.
void GridModel::SetColumnCount(int columns) {
  columns = std::max(0, columns);
  if (columns > columns_) {
    InsertColumns(columns_ + 1, columns - columns_);
  } else if (columns < columns_) {
    DeleteColumns(columns + 1, columns_ - columns);
  }
}

// Replaces all rows by `rows` unwritten ones that `writer` fills one at a time, when they are
// first needed. The writer is called with this grid and the row's number, and is kept until no
// unwritten row is left.
void GridModel::SetRowsOnDemand(int rows, RowWriter writer) {
  SetRowCount(0);
  rows = std::max(0, rows);
  if (rows == 0) return;
  // Views may read cells as soon as the insertion is announced as finished, and that calls the
  // writer. So the flags, the count and the writer are all in place before endInsertRows.
  beginInsertRows(QModelIndex(), 0, rows - 1);
  // An unwritten row holds no cells until it is written.
  rows_.resize(size_t(rows));
  rowInfo_.assign(size_t(rows), RowInfo{});
  unwritten_.assign(size_t(rows), true);
  unwrittenCount_ = rows;
  writer_ = std::move(writer);
  ShiftRows(1, rows);
  endInsertRows();
}

void GridModel::WriteAllRows() { WriteRows(1, RowCount()); }

// A row outside the grid counts as written. The count is tested first because the flags are
// cleared once no row is waiting, and indexing them would then go out of range.
bool GridModel::IsRowWritten(int row) const {
  return unwrittenCount_ == 0 || row < 1 || row > RowCount() || !unwritten_[size_t(row - 1)];
}

// A row written on demand is part of the grid's content from the start: writing it on first use
// changes no answer, so the readers that are const may do it.
void GridModel::WriteRows(int first, int last) const {
  if (unwrittenCount_ == 0) return;
  auto* self = const_cast<GridModel*>(this);
  last = std::min(last, RowCount());
  for (int row = std::max(1, first); row <= last && unwrittenCount_ > 0; ++row) {
    if (!unwritten_[size_t(row - 1)]) continue;
    // The flag is cleared and the blank row made before the writer runs. The writer sets its cells
    // through the ordinary methods, which come back here, and they must find the row written or
    // they would start it again without end.
    self->unwritten_[size_t(row - 1)] = false;
    --self->unwrittenCount_;
    self->rows_[size_t(row - 1)] = NewRow();
    // The writer's own changes are kept silent, and the pending mark is put back afterwards.
    // Otherwise merely reading a row would send notices, or leave one behind for the next
    // SetRedraw(true).
    const int suspended = suspended_;
    const bool pendingNotice = pendingNotice_;
    self->suspended_ = 1;
    writer_(*self, row);
    self->suspended_ = suspended;
    self->pendingNotice_ = pendingNotice;
  }
  // With nothing left to write, the writer is let go along with whatever it holds, and later calls
  // return at the first line.
  if (unwrittenCount_ == 0) {
    self->writer_ = nullptr;
    self->unwritten_.clear();
  }
}

// Adds blank rows before `row`; RowCount() + 1 appends, and numbers outside that range are brought
// into it.
void GridModel::InsertRows(int row, int count) {
  if (count <= 0) return;
  row = std::clamp(row, 1, RowCount() + 1);
  // Unwritten rows are written by their number: the ones that move are written before they do.
  WriteRows(row, RowCount());
  // Qt wants the first and last new row, counted from 0 and inclusive: 2 rows inserted before row
  // 3 are announced as 2 to 3.
  beginInsertRows(QModelIndex(), row - 1, row + count - 2);
  std::vector<std::vector<StoredCell>> added(size_t(count), NewRow());
  rows_.insert(rows_.begin() + (row - 1), std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()));
  rowInfo_.insert(rowInfo_.begin() + (row - 1), size_t(count), RowInfo{});
  // The added rows already have their cells, so they are marked as written. The flags must stay as
  // long as rows_ while any row is waiting.
  if (!unwritten_.empty()) unwritten_.insert(unwritten_.begin() + (row - 1), size_t(count), false);
  ShiftRows(row, count);
  endInsertRows();
}

// Deletes up to `count` rows from `row` on, fewer when the grid ends sooner. A row outside the
// grid or a count of 0 or less does nothing.
void GridModel::DeleteRows(int row, int count) {
  if (row < 1 || row > RowCount() || count <= 0) return;
  count = std::min(count, RowCount() - row + 1);
  // Only the rows below the deleted ones change their numbers, so only they have to be written.
  // Unwritten rows that are deleted are never filled.
  WriteRows(row + count, RowCount());
  beginRemoveRows(QModelIndex(), row - 1, row + count - 2);
  rows_.erase(rows_.begin() + (row - 1), rows_.begin() + (row - 1 + count));
  rowInfo_.erase(rowInfo_.begin() + (row - 1), rowInfo_.begin() + (row - 1 + count));
  if (!unwritten_.empty()) {
    const auto from = unwritten_.begin() + (row - 1);
    // Deleted rows that were still waiting leave the count. When they were the last ones, the
    // writer goes too, as at the end of WriteRows.
    unwrittenCount_ -= int(std::count(from, from + count, true));
    unwritten_.erase(from, from + count);
    if (unwrittenCount_ == 0) {
      writer_ = nullptr;
      unwritten_.clear();
    }
  }
  ShiftRows(row, -count);
  endRemoveRows();
}

// New columns take the style of the whole sheet, not that of a neighbouring column, and columns_ +
// 1 appends.
void GridModel::InsertColumns(int col, int count) {
  if (count <= 0) return;
  col = std::clamp(col, 1, columns_ + 1);
  // Unwritten rows have no cells, so inserting at a column's place in them would run past their
  // end. Every row has to be filled first.
  WriteAllRows();
  beginInsertColumns(QModelIndex(), col - 1, col + count - 2);
  ColumnInfo info;
  info.style = sheetStyle_;
  columnInfo_.insert(columnInfo_.begin() + (col - 1), size_t(count), info);
  for (auto& cells : rows_) {
    StoredCell blank;
    blank.style = sheetStyle_;
    cells.insert(cells.begin() + (col - 1), size_t(count), blank);
  }
  for (auto& texts : headerTexts_) texts.insert(texts.begin() + (col - 1), size_t(count), QString());
  // The count is updated before ShiftColumns, whose header notice names the last column by it.
  columns_ += count;
  ShiftColumns(col, count);
  endInsertColumns();
}

// Takes the columns out of the column data, the cells of every row and the header texts alike;
// these must keep the same width, since they are indexed by the same column number.
void GridModel::DeleteColumns(int col, int count) {
  if (col < 1 || col > columns_ || count <= 0) return;
  count = std::min(count, columns_ - col + 1);
  WriteAllRows();
  beginRemoveColumns(QModelIndex(), col - 1, col + count - 2);
  columnInfo_.erase(columnInfo_.begin() + (col - 1), columnInfo_.begin() + (col - 1 + count));
  for (auto& cells : rows_) cells.erase(cells.begin() + (col - 1), cells.begin() + (col - 1 + count));
  for (auto& texts : headerTexts_) texts.erase(texts.begin() + (col - 1), texts.begin() + (col - 1 + count));
  columns_ -= count;
  ShiftColumns(col, -count);
  endRemoveColumns();
}

// Moves spans and tool tips after rows were inserted (delta > 0) or deleted (delta < 0) at `from`.
// Called once rows_ has its new size.
void GridModel::ShiftRows(int from, int delta) {
  // Needed even when there are no spans: the index has an entry for each row, and the number of
  // rows has changed.
  spanIndexDirty_ = true;
  if (spans_.empty() && toolTips_.isEmpty()) return;
  std::vector<CellRange> kept;
  for (const CellRange& span : spans_) {
    if (auto rows = ShiftSpan(span.row1, span.row2, from, delta)) {
      CellRange moved{rows->first, span.col1, rows->second, span.col2};
      // A span that shrank to a single cell joins nothing and is dropped: rows 1-2 of one column
      // become row 1 alone when row 2 is deleted.
      if (moved.RowCount() * moved.ColumnCount() > 1) kept.push_back(moved);
    }
  }
  spans_ = std::move(kept);
  QHash<quint64, QString> tips;
  for (auto it = toolTips_.cbegin(); it != toolTips_.cend(); ++it) {
    // A tip's key holds the row in the upper 32 bits and the column in the lower 32. A tip whose
    // row was deleted is dropped, for ShiftSpan then returns nothing.
    const int row = int(it.key() >> 32);
    const int col = int(it.key() & 0xFFFFFFFFu);
    if (auto rows = ShiftSpan(row, row, from, delta)) tips.insert(Key(rows->first, col), it.value());
  }
  toolTips_ = std::move(tips);
  NotifySpans();
}

// The counterpart of ShiftRows for columns. Header spans move too, because header cells share the
// columns of the grid, whereas inserting rows leaves them alone.
void GridModel::ShiftColumns(int from, int delta) {
  spanIndexDirty_ = true;
  auto shift = [&](std::vector<CellRange>& spans) {
    std::vector<CellRange> kept;
    for (const CellRange& span : spans) {
      if (auto cols = ShiftSpan(span.col1, span.col2, from, delta)) {
        CellRange moved{span.row1, cols->first, span.row2, cols->second};
        if (moved.RowCount() * moved.ColumnCount() > 1) kept.push_back(moved);
      }
    }
    spans = std::move(kept);
  };
  shift(spans_);
  shift(headerSpans_);
  QHash<quint64, QString> tips;
  for (auto it = toolTips_.cbegin(); it != toolTips_.cend(); ++it) {
    const int row = int(it.key() >> 32);
    const int col = int(it.key() & 0xFFFFFFFFu);
    if (auto cols = ShiftSpan(col, col, from, delta)) tips.insert(Key(row, cols->first), it.value());
  }
  toolTips_ = std::move(tips);
  NotifySpans();
  NotifyHeader();
}

// The last row with text in any cell, or 0 when there is none. Styles do not count, but a space
// does, so a row blanked by BlankZeroNumberCells is still a data row. It fills all unwritten rows,
// which can be costly in a long grid.
int GridModel::LastDataRow() const {
  WriteRows(1, RowCount());
  for (int r = RowCount(); r >= 1; --r) {
    for (const StoredCell& cell : rows_[size_t(r - 1)]) {
      if (!cell.text.isEmpty()) return r;
    }
  }
  return 0;
}

int GridModel::LastDataColumn() const {
  WriteRows(1, RowCount());
  int last = 0;
  for (const auto& cells : rows_) {
    // Each row is searched from the right and only down to the best column so far: once column 5
    // has been found, later rows are looked at from column 6 on.
    for (int c = columns_; c > last; --c) {
      if (!cells[size_t(c - 1)].text.isEmpty()) {
        last = c;
        break;
      }
    }
  }
  return last;
}

// --- cells --------------------------------------------------------------------------------------

bool GridModel::Valid(int row, int col) const {
  return row >= 1 && row <= RowCount() && col >= 1 && col <= columns_;
}

// The common way to a single cell: null outside the grid, and the row is written before its
// address is taken. The pointer must not be kept across an insertion or deletion of rows or
// columns, which moves the cells.
const GridModel::StoredCell* GridModel::CellAt(int row, int col) const {
  if (!Valid(row, col)) return nullptr;
  WriteRows(row, row);
  return &rows_[size_t(row - 1)][size_t(col - 1)];
}

GridModel::StoredCell* GridModel::CellAt(int row, int col) {
  if (!Valid(row, col)) return nullptr;
  WriteRows(row, row);
  return &rows_[size_t(row - 1)][size_t(col - 1)];
}

// The text as shown. Number cells are formatted from their stored text at every read, so a change
// of decimals needs no rewriting of cells. Text that does not parse is shown as it is.
QString GridModel::Text(int row, int col) const {
  const StoredCell* cell = CellAt(row, col);
  if (cell == nullptr) return QString();
  const CellStyle& style = styles_[cell->style];
  if (style.type != CellType::Number || cell->text.isEmpty()) return cell->text;
  const std::optional<double> value = GridNumbers::Parse(cell->text);
  return value ? GridNumbers::Format(*value, style.number) : cell->text;
}

QString GridModel::RawText(int row, int col) const {
  const StoredCell* cell = CellAt(row, col);
  return cell == nullptr ? QString() : cell->text;
}

// Stores text without any notice, so that PasteText can report a whole block at once. The cell's
// present type decides: a number cell stores the canonical form of what parses and becomes empty
// for anything else.
void GridModel::WriteText(int row, int col, const QString& text) {
  StoredCell* cell = CellAt(row, col);
  if (cell == nullptr) return;
  if (styles_[cell->style].type == CellType::Number) {
    const std::optional<double> value = GridNumbers::Parse(text);
    cell->text = value ? GridNumbers::Canonical(*value) : QString();
  } else {
    cell->text = text;
  }
}

void GridModel::SetText(int row, int col, const QString& text) {
  if (!Valid(row, col)) return;
  WriteText(row, col, text);
  NotifyCells(row, col, row, col);
}

// Stores the canonical form whatever the cell's type. In a cell that is not a number cell this
// text is also what is shown, since Text() applies the number format to number cells only.
void GridModel::SetNumber(int row, int col, double value) {
  StoredCell* cell = CellAt(row, col);
  if (cell == nullptr) return;
  cell->text = GridNumbers::Canonical(value);
  NotifyCells(row, col, row, col);
}

// Empty cells and places outside the grid count as 0. Text that is no number as a whole goes to
// LeadingValue, so text cells can be read as well.
double GridModel::Value(int row, int col) const {
  const StoredCell* cell = CellAt(row, col);
  if (cell == nullptr || cell->text.isEmpty()) return 0;
  if (const std::optional<double> value = GridNumbers::Parse(cell->text)) return *value;
  return GridNumbers::LeadingValue(cell->text);
}

// Tips are kept apart from the cells, as few cells have one; an empty tip removes the entry. No
// notice is sent.
void GridModel::SetToolTip(int row, int col, const QString& tip) {
  if (!Valid(row, col)) return;
  if (tip.isEmpty()) {
    toolTips_.remove(Key(row, col));
  } else {
    toolTips_.insert(Key(row, col), tip);
  }
}

QString GridModel::ToolTip(int row, int col) const { return toolTips_.value(Key(row, col)); }

// Empties the texts only; styles, spans and tool tips stay.
void GridModel::ClearText(const CellRange& range) {
  const Clamped c = Clamp(range, RowCount(), columns_);
  if (c.Empty()) return;
  WriteRows(c.row1, c.row2);
  for (int r = c.row1; r <= c.row2; ++r) {
    for (int col = c.col1; col <= c.col2; ++col) rows_[size_t(r - 1)][size_t(col - 1)].text.clear();
  }
  NotifyCells(c.row1, c.col1, c.row2, c.col2);
}

// --- styles -------------------------------------------------------------------------------------

const CellStyle& GridModel::Style(int row, int col) const {
  const StoredCell* cell = CellAt(row, col);
  return styles_[cell == nullptr ? 0 : cell->style];
}

// Returns the number of an equal style or appends a new one. Numbers must stay as they are once
// given: cells, columns and the contents from SavedContent refer to styles by number alone.
quint32 GridModel::Intern(const CellStyle& style) {
  const auto found = styleIndex_.find(style);
  if (found != styleIndex_.end()) return found->second;
  const auto index = quint32(styles_.size());
  styles_.push_back(style);
  styleIndex_.emplace(style, index);
  return index;
}

// Every distinct old style is changed and interned once per call and found again by its number,
// so that styling a whole column of ten thousand rows costs no lookup by value per row. Most
// ranges hold a few distinct styles, searched in order; a table takes over beyond that.
template <typename Change>
void GridModel::ModifyStyles(const CellRange& range, Change change) {
  struct Restyled {
    quint32 old = 0;
    quint32 index = 0;
    bool becomesNumber = false;  // only the text that reads as a number stays
  };
  constexpr size_t kFew = 16;
  std::vector<Restyled> changed;
  std::unordered_map<quint32, size_t> many;  // old style -> its place in changed, beyond kFew
  // Returns a copy, not a reference, because `changed` may move its entries when it grows. The
  // style is likewise copied out of the table before `change` works on it, since Intern may
  // enlarge that table.
  auto restyle = [&](quint32 old) -> Restyled {
    if (changed.size() <= kFew) {
      for (const Restyled& r : changed)
        if (r.old == old) return r;
    } else if (const auto found = many.find(old); found != many.end()) {
      return changed[found->second];
    }
    CellStyle style = styles_[old];
    change(style);
    const bool becomesNumber = style.type == CellType::Number && styles_[old].type != CellType::Number;
    changed.push_back({old, Intern(style), becomesNumber});
    // The 17th distinct style switches to the table: all 17 entries go in at once, and each later
    // one is added singly. From then on the first test fails and lookups go through `many`.
    if (changed.size() > kFew) {
      if (many.empty())
        for (size_t i = 0; i < changed.size(); ++i) many.emplace(changed[i].old, i);
      else
        many.emplace(old, changed.size() - 1);
    }
    return changed.back();
  };
  const Clamped c = Clamp(range, RowCount(), columns_);
  // Rows still unwritten have no cells to restyle, so they are filled before the loop.
  if (!c.Empty()) WriteRows(c.row1, c.row2);
  if (!c.Empty()) {
    for (int r = c.row1; r <= c.row2; ++r) {
      auto& cells = rows_[size_t(r - 1)];
      for (int col = c.col1; col <= c.col2; ++col) {
        StoredCell& cell = cells[size_t(col - 1)];
        const Restyled restyled = restyle(cell.style);
        cell.style = restyled.index;
        // Number cells keep only text that reads as a number; other cells keep any text.
        if (restyled.becomesNumber && !cell.text.isEmpty()) {
          const std::optional<double> value = GridNumbers::Parse(cell.text);
          cell.text = value ? GridNumbers::Canonical(*value) : QString();
        }
      }
    }
  }
  // A range over all rows also changes the columns' own styles, so that rows added later look the
  // same; if it covers all columns too, columns added later follow. This stands outside the test
  // for an empty range because it must also work while the grid has no rows.
  if (range.AllRows()) {
    const int last = std::min(columns_, range.col2);
    for (int col = std::max(1, range.col1); col <= last; ++col) {
      columnInfo_[size_t(col - 1)].style = restyle(columnInfo_[size_t(col - 1)].style).index;
    }
    if (range.col1 <= 1 && range.col2 == CellRange::kToEnd) sheetStyle_ = restyle(sheetStyle_).index;
  }
  if (!c.Empty()) NotifyCells(c.row1, c.col1, c.row2, c.col2);
}

// Replaces the entire style, whereas the setters below change their own fields and keep the rest.
void GridModel::SetStyle(const CellRange& range, const CellStyle& style) {
  ModifyStyles(range, [&](CellStyle& s) { s = style; });
}

void GridModel::SetCellType(const CellRange& range, CellType type) {
  ModifyStyles(range, [&](CellStyle& s) { s.type = type; });
}

// Type and format are set in one pass, so no style with the new type and the old format is left in
// the table. Texts that do not read as numbers are emptied in cells that were of another type.
void GridModel::SetNumberCells(const CellRange& range, const Grid::NumberFormat& format) {
  ModifyStyles(range, [&](CellStyle& s) {
    s.type = CellType::Number;
    s.number = format;
  });
}

void GridModel::SetLocked(const CellRange& range, bool locked) {
  ModifyStyles(range, [&](CellStyle& s) { s.locked = locked; });
}

void GridModel::SetAlignment(const CellRange& range, Grid::HAlign hAlign, Grid::VAlign vAlign) {
  ModifyStyles(range, [&](CellStyle& s) {
    s.hAlign = hAlign;
    s.vAlign = vAlign;
  });
}

void GridModel::SetBackColor(const CellRange& range, Grid::Rgb color) {
  ModifyStyles(range, [&](CellStyle& s) {
    s.hasBackColor = true;
    s.backColor = color;
  });
}

// The colour is reset along with the flag because it counts in the style's hash. Cells that had
// different colours can then share one style again.
void GridModel::ClearBackColor(const CellRange& range) {
  ModifyStyles(range, [](CellStyle& s) {
    s.hasBackColor = false;
    s.backColor = 0xFFFFFF;
  });
}

void GridModel::SetForeColor(const CellRange& range, Grid::Rgb color) {
  ModifyStyles(range, [&](CellStyle& s) {
    s.hasForeColor = true;
    s.foreColor = color;
  });
}

void GridModel::ClearForeColor(const CellRange& range) {
  ModifyStyles(range, [](CellStyle& s) {
    s.hasForeColor = false;
    s.foreColor = 0;
  });
}

void GridModel::SetFont(const CellRange& range, const Grid::FontSpec& font) {
  ModifyStyles(range, [&](CellStyle& s) { s.font = font; });
}

// Without Outline, each cell of the range gets the given edges. With it, only the rim is drawn:
// for rows 2-5 and columns 3-4, the left line goes to column 3, the right to column 4, the top to
// row 2 and the bottom to row 5.
void GridModel::SetBorder(const CellRange& range, int edges, const Grid::BorderLine& line) {
  if ((edges & Grid::Edge::Outline) != 0) {
    // Outline alone means all four sides; together with single edges it draws just those sides of
    // the rim.
    const int given = edges & Grid::Edge::All;
    const int sides = given != 0 ? given : Grid::Edge::All;
    // row2 is passed on unchanged, so for a whole-column range the line also enters the column's
    // style and appears in rows added later.
    if (sides & Grid::Edge::Left) SetBorder({range.row1, range.col1, range.row2, range.col1}, Grid::Edge::Left, line);
    if (sides & Grid::Edge::Right) {
      // A range open to the right ends at the last column there is, for the right line needs an
      // actual column to go to.
      const int last = std::min(range.col2, columns_);
      SetBorder({range.row1, last, range.row2, last}, Grid::Edge::Right, line);
    }
    if (sides & Grid::Edge::Top) SetBorder({range.row1, range.col1, range.row1, range.col2}, Grid::Edge::Top, line);
    // A range open at the bottom has no last row of its own, so no bottom line is drawn.
    if ((sides & Grid::Edge::Bottom) && range.row2 != CellRange::kToEnd) {
      SetBorder({range.row2, range.col1, range.row2, range.col2}, Grid::Edge::Bottom, line);
    }
    return;
  }
  ModifyStyles(range, [&](CellStyle& s) {
    if (edges & Grid::Edge::Left) s.borders.left = line;
    if (edges & Grid::Edge::Top) s.borders.top = line;
    if (edges & Grid::Edge::Right) s.borders.right = line;
    if (edges & Grid::Edge::Bottom) s.borders.bottom = line;
  });
}

// Looks at the table of styles, not at the cells, which makes it quick even for long grids. It may
// answer true when no cell uses such a style any more; false is certain.
bool GridModel::MayWrap() const {
  return std::any_of(styles_.begin(), styles_.end(), [](const CellStyle& style) { return style.multiLine; });
}

void GridModel::SetMultiLine(const CellRange& range, bool multiLine) {
  ModifyStyles(range, [&](CellStyle& s) { s.multiLine = multiLine; });
}

// Negative lengths are stored as 0.
void GridModel::SetMaxLength(const CellRange& range, int maxLength) {
  ModifyStyles(range, [&](CellStyle& s) { s.maxLength = std::max(0, maxLength); });
}

void GridModel::SetComboItems(const CellRange& range, const QStringList& items) {
  ModifyStyles(range, [&](CellStyle& s) { s.comboItems = items; });
}

// Turns number cells that show zero, or nothing, into text cells holding one space, and returns
// how many. The rest of the style is kept. Once turned, a cell is no longer a number cell, so a
// second call passes over it.
int GridModel::BlankZeroNumberCells(const CellRange& range) {
  const Clamped block = Clamp(range, RowCount(), columns_);
  if (block.Empty()) return 0;
  WriteRows(block.row1, block.row2);
  // From a number style to its counterpart as text, so each style is copied and interned once
  // however many cells use it.
  std::unordered_map<quint32, quint32> asText;
  // Which styles are numbers', looked up by number: the cells this call turns to text take styles
  // of their own, and are not visited again.
  std::vector<char> isNumber(styles_.size());
  for (size_t s = 0; s < isNumber.size(); ++s) isNumber[s] = styles_[s].type == CellType::Number;
  int changed = 0;
  for (int r = block.row1; r <= block.row2; ++r) {
    for (int c = block.col1; c <= block.col2; ++c) {
      StoredCell& cell = rows_[size_t(r - 1)][size_t(c - 1)];
      if (!isNumber[cell.style] || ShowsOneOrMore(cell.text)) continue;
      // What the cell shows decides, so that 0.001 shown as "0.00" counts as zero; only values near
      // zero need to be formatted to tell. An empty cell is a zero.
      if (!cell.text.isEmpty()) {
        const double value = Value(r, c);
        // The smallest value that cannot be shown as zero: 0.01 with 2 decimals, 1 with none. So
        // 0.5 with 2 decimals stays without being formatted, while 0.004 is formatted and blanked
        // if it shows as 0.00. An exact 0 needs no formatting either.
        const double smallestShown = std::pow(10.0, -std::max(0, styles_[cell.style].number.decimals));
        if (std::abs(value) >= smallestShown || (value != 0 && GridNumbers::LeadingValue(Text(r, c)) != 0)) continue;
      }
      auto found = asText.find(cell.style);
      if (found == asText.end()) {
        CellStyle style = styles_[cell.style];
        style.type = CellType::Edit;
        found = asText.emplace(cell.style, Intern(style)).first;
      }
      cell.style = found->second;
      cell.text = QStringLiteral(" ");
      ++changed;
    }
  }
  if (changed > 0) NotifyCells(block.row1, block.col1, block.row2, block.col2);
  return changed;
}

// --- spans --------------------------------------------------------------------------------------

void GridModel::AddSpan(int row, int col, int rowCount, int colCount) {
  if (row < 1 || col < 1 || rowCount < 1 || colCount < 1) return;
  const CellRange span{row, col, row + rowCount - 1, col + colCount - 1};
  std::erase_if(spans_, [&](const CellRange& s) {
    return s.row1 <= span.row2 && span.row1 <= s.row2 && s.col1 <= span.col2 && span.col1 <= s.col2;
  });
  if (rowCount * colCount > 1) spans_.push_back(span);
  NotifySpans();
}

// Any cell of the span will do, not only its first one.
void GridModel::RemoveSpan(int row, int col) {
  const auto before = spans_.size();
  std::erase_if(spans_, [&](const CellRange& s) { return s.Contains(row, col); });
  if (spans_.size() != before) NotifySpans();
}

void GridModel::ClearSpans() {
  if (spans_.empty()) return;
  spans_.clear();
  NotifySpans();
}

// The places in spans_ of the spans that touch a row, from an index built on first use after a
// change. Since it holds places and not spans, every change to spans_ has to mark it as outdated;
// NotifySpans does so.
const std::vector<int>& GridModel::SpansOnRow(int row) const {
  if (spanIndexDirty_) {
    spanRows_.assign(size_t(RowCount()) + 1, {});
    for (size_t i = 0; i < spans_.size(); ++i) {
      // Spans may reach below the last row; the index stops at the grid's edge. Its entry 0 stays
      // unused, so rows can be looked up by their own number.
      const int last = std::min(spans_[i].row2, RowCount());
      for (int r = spans_[i].row1; r <= last; ++r) spanRows_[size_t(r)].push_back(int(i));
    }
    spanIndexDirty_ = false;
  }
  static const std::vector<int> none;
  return row >= 1 && size_t(row) < spanRows_.size() ? spanRows_[size_t(row)] : none;
}

// The first hit is the only one, because spans do not overlap.
std::optional<CellRange> GridModel::SpanAt(int row, int col) const {
  for (int index : SpansOnRow(row)) {
    if (spans_[size_t(index)].Contains(row, col)) return spans_[size_t(index)];
  }
  return std::nullopt;
}

// --- rows and columns ---------------------------------------------------------------------------

double GridModel::RowHeight(int row) const {
  if (row < 1 || row > RowCount()) return defaultRowHeight_;
  const double height = rowInfo_[size_t(row - 1)].height;
  return height < 0 ? defaultRowHeight_ : height;
}

void GridModel::SetRowHeight(int row, double points) {
  if (row < 1 || row > RowCount()) return;
  rowInfo_[size_t(row - 1)].height = std::max(0.0, points);
  NotifyRow(row);
}

// Reaches only rows without a height of their own. The -1 in the notice stands for all rows.
void GridModel::SetDefaultRowHeight(double points) {
  defaultRowHeight_ = std::max(0.0, points);
  NotifyRow(-1);
}

bool GridModel::IsRowHidden(int row) const {
  return row >= 1 && row <= RowCount() && rowInfo_[size_t(row - 1)].hidden;
}

void GridModel::SetRowHidden(int row, bool hidden) {
  if (row < 1 || row > RowCount()) return;
  rowInfo_[size_t(row - 1)].hidden = hidden;
  NotifyRow(row);
}

bool GridModel::PageBreakBefore(int row) const {
  return row >= 1 && row <= RowCount() && rowInfo_[size_t(row - 1)].pageBreak;
}

// Unlike the setters for height and hiding, this sends no notice.
void GridModel::SetPageBreakBefore(int row, bool pageBreak) {
  if (row < 1 || row > RowCount()) return;
  rowInfo_[size_t(row - 1)].pageBreak = pageBreak;
}

double GridModel::ColumnWidth(int col) const {
  return col >= 1 && col <= columns_ ? columnInfo_[size_t(col - 1)].width : kDefaultColumnWidth;
}

void GridModel::SetColumnWidth(int col, double characters) {
  if (col < 1 || col > columns_) return;
  columnInfo_[size_t(col - 1)].width = std::max(0.0, characters);
  NotifyColumn(col);
}

bool GridModel::IsColumnHidden(int col) const {
  return col >= 1 && col <= columns_ && columnInfo_[size_t(col - 1)].hidden;
}

void GridModel::SetColumnHidden(int col, bool hidden) {
  if (col < 1 || col > columns_) return;
  columnInfo_[size_t(col - 1)].hidden = hidden;
  NotifyColumn(col);
}

// Not limited to the present number of rows, so it can be set before the rows are added.
void GridModel::SetFrozenRows(int rows) {
  frozenRows_ = std::max(0, rows);
  if (Redraw()) {
    Q_EMIT frozenRowsChanged();
  } else {
    pendingNotice_ = true;
  }
}

// --- column headers -----------------------------------------------------------------------------

void GridModel::SetColumnHeaderRows(int rows) {
  headerRows_ = std::max(0, rows);
  headerTexts_.resize(size_t(headerRows_), std::vector<QString>(size_t(columns_)));
  std::erase_if(headerSpans_, [&](const CellRange& s) { return s.row1 > headerRows_; });
  for (CellRange& s : headerSpans_) s.row2 = std::min(s.row2, headerRows_);
  NotifyHeader();
}

QString GridModel::HeaderText(int headerRow, int col) const {
  if (headerRow < 1 || headerRow > headerRows_ || col < 1 || col > columns_) return QString();
  return headerTexts_[size_t(headerRow - 1)][size_t(col - 1)];
}

void GridModel::SetHeaderText(int headerRow, int col, const QString& text) {
  if (headerRow < 1 || headerRow > headerRows_ || col < 1 || col > columns_) return;
  headerTexts_[size_t(headerRow - 1)][size_t(col - 1)] = text;
  NotifyHeader();
}

// Fills a header row from column 1 on; texts beyond the last column are ignored. Each text sends
// its own notice, so turn redrawing off around long lists.
void GridModel::SetHeaderTexts(int headerRow, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) SetHeaderText(headerRow, i + 1, texts[i]);
}

// Header spans keep the same rule as those of the cells: a new one removes those it overlaps, and
// 1 by 1 only removes.
void GridModel::AddHeaderSpan(int headerRow, int col, int rowCount, int colCount) {
  if (headerRow < 1 || col < 1 || rowCount < 1 || colCount < 1) return;
  const CellRange span{headerRow, col, headerRow + rowCount - 1, col + colCount - 1};
  std::erase_if(headerSpans_, [&](const CellRange& s) {
    return s.row1 <= span.row2 && span.row1 <= s.row2 && s.col1 <= span.col2 && span.col1 <= s.col2;
  });
  if (rowCount * colCount > 1) headerSpans_.push_back(span);
  NotifyHeader();
}

std::optional<CellRange> GridModel::HeaderSpanAt(int headerRow, int col) const {
  for (const CellRange& span : headerSpans_) {
    if (span.Contains(headerRow, col)) return span;
  }
  return std::nullopt;
}

void GridModel::SetHeaderRowHeight(double points) {
  headerRowHeight_ = std::max(0.0, points);
  NotifyHeader();
}

// --- blocks -------------------------------------------------------------------------------------

QString GridModel::BlockText(const CellRange& range) const {
  const Clamped c = Clamp(range, RowCount(), columns_);
  QString text;
  if (c.Empty()) return text;
  for (int r = c.row1; r <= c.row2; ++r) {
    for (int col = c.col1; col <= c.col2; ++col) {
      if (col > c.col1) text += QLatin1Char('\t');
      text += Text(r, col);
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// Writes tabbed lines from the given cell on. The grid does not grow: fields that fall outside it
// are dropped by WriteText. Number cells store only what parses.
void GridModel::PasteText(int row, int col, const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  // The line end after the last row, as BlockText writes it, would otherwise count as one more
  // line and empty a cell below the block.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  int lastCol = col;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // Lines that end in "\r\n" leave the "\r" on their last field, where it would become part of
    // the cell's text.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QStringList fields = line.split(QLatin1Char('\t'));
    for (int j = 0; j < fields.size(); ++j) WriteText(row + i, col + j, fields[j]);
    // Lines may have different numbers of fields; the notice covers the widest.
    lastCol = std::max(lastCol, col + int(fields.size()) - 1);
  }
  if (!lines.isEmpty()) {
    NotifyCells(std::max(1, row), std::max(1, col), std::min(RowCount(), row + int(lines.size()) - 1),
                std::min(columns_, lastCol));
  }
}

// Copies texts, styles and the spans that lie wholly inside the source, enlarging the grid where
// the target needs it. Spans only partly inside are left behind.
void GridModel::CopyRange(const CellRange& source, int row, int col) {
  const Clamped c = Clamp(source, RowCount(), columns_);
  if (c.Empty() || row < 1 || col < 1) return;
  const int rowCount = c.row2 - c.row1 + 1;
  const int colCount = c.col2 - c.col1 + 1;
  WriteRows(c.row1, c.row2);
  // Target rows still unwritten are filled before the copy; otherwise the writer would later
  // replace what was copied into them.
  WriteRows(row, row + rowCount - 1);
  // Source and target may overlap: copying rows 1-3 to row 2 directly would carry row 1 into rows
  // 2, 3 and 4. Heights and spans are set aside too, since growing the grid and AddSpan change the
  // lists they come from.
  std::vector<StoredCell> buffer;
  buffer.reserve(size_t(rowCount * colCount));
  for (int r = c.row1; r <= c.row2; ++r) {
    for (int k = c.col1; k <= c.col2; ++k) buffer.push_back(rows_[size_t(r - 1)][size_t(k - 1)]);
  }
  std::vector<RowInfo> heights(rowInfo_.begin() + (c.row1 - 1), rowInfo_.begin() + c.row2);
  std::vector<CellRange> inner;
  for (const CellRange& span : spans_) {
    if (span.row1 >= c.row1 && span.row2 <= c.row2 && span.col1 >= c.col1 && span.col2 <= c.col2) {
      inner.push_back(span);
    }
  }
  if (row + rowCount - 1 > RowCount()) SetRowCount(row + rowCount - 1);
  if (col + colCount - 1 > columns_) SetColumnCount(col + colCount - 1);
  for (int r = 0; r < rowCount; ++r) {
    for (int k = 0; k < colCount; ++k) {
      rows_[size_t(row + r - 1)][size_t(col + k - 1)] = buffer[size_t(r * colCount + k)];
    }
  }
  // Heights and hiding belong to whole rows, so they are copied only when full rows go to column
  // 1. Page breaks are not copied.
  const bool wholeRows = c.col1 == 1 && c.col2 == columns_ && col == 1;
  if (wholeRows) {
    for (int r = 0; r < rowCount; ++r) {
      rowInfo_[size_t(row + r - 1)].height = heights[size_t(r)].height;
      rowInfo_[size_t(row + r - 1)].hidden = heights[size_t(r)].hidden;
    }
    NotifyRow(-1);
  }
  for (const CellRange& span : inner) {
    AddSpan(span.row1 - c.row1 + row, span.col1 - c.col1 + col, span.RowCount(), span.ColumnCount());
  }
  NotifyCells(row, col, row + rowCount - 1, col + colCount - 1);
}

// Copies from another grid by the same rules. Nothing has to be set aside, because the two grids
// share no cells; a copy within one grid goes to the overload above.
void GridModel::CopyRange(const GridModel& from, const CellRange& source, int row, int col) {
  if (&from == this) {
    CopyRange(source, row, col);
    return;
  }
  const Clamped c = Clamp(source, from.RowCount(), from.columns_);
  if (c.Empty() || row < 1 || col < 1) return;
  const int rowCount = c.row2 - c.row1 + 1;
  const int colCount = c.col2 - c.col1 + 1;
  from.WriteRows(c.row1, c.row2);
  if (row + rowCount - 1 > RowCount()) SetRowCount(row + rowCount - 1);
  if (col + colCount - 1 > columns_) SetColumnCount(col + colCount - 1);
  WriteRows(row, row + rowCount - 1);
  for (int r = 0; r < rowCount; ++r) {
    for (int k = 0; k < colCount; ++k) {
      const StoredCell& cell = from.rows_[size_t(c.row1 + r - 1)][size_t(c.col1 + k - 1)];
      StoredCell& target = rows_[size_t(row + r - 1)][size_t(col + k - 1)];
      target.text = cell.text;
      // Style numbers mean something only in their own grid, so the style itself is looked up
      // there and interned here.
      target.style = Intern(from.styles_[cell.style]);
    }
  }
  if (c.col1 == 1 && c.col2 == from.columns_ && col == 1) {
    for (int r = 0; r < rowCount; ++r) {
      rowInfo_[size_t(row + r - 1)].height = from.rowInfo_[size_t(c.row1 + r - 1)].height;
      rowInfo_[size_t(row + r - 1)].hidden = from.rowInfo_[size_t(c.row1 + r - 1)].hidden;
    }
    NotifyRow(-1);
  }
  for (const CellRange& span : from.spans_) {
    if (span.row1 >= c.row1 && span.row2 <= c.row2 && span.col1 >= c.col1 && span.col2 <= c.col2) {
      AddSpan(span.row1 - c.row1 + row, span.col1 - c.col1 + col, span.RowCount(), span.ColumnCount());
    }
  }
  NotifyCells(row, col, row + rowCount - 1, col + colCount - 1);
}

// --- taking changes back ------------------------------------------------------------------------

GridModel::Content GridModel::SavedContent() const {
  Content content;
  content.columns = columns_;
  content.rows = rows_;
  content.rowInfo = rowInfo_;
  content.unwritten = unwritten_;
  content.spans = spans_;
  content.toolTips = toolTips_;
  return content;
}

// For callers that want the cells back only if no row was added or removed: another number of rows
// returns false and changes nothing.
bool GridModel::RestoreCells(const Content& content) {
  return content.rows.size() == rows_.size() && RestoreContent(content);
}

// Puts saved content back, and returns false with the grid untouched when the number of columns
// differs or when rows were added or removed in a grid with unwritten rows.
bool GridModel::RestoreContent(const Content& content) {
  if (content.columns != columns_) return false;
  const bool unwrittenRows = !content.unwritten.empty() || !unwritten_.empty();
  if (content.rows.size() != rows_.size()) {
    // Rows added or taken away since: the content is put back whole. An unwritten row would need
    // a writer that may be gone, and such grids are lists the user does not type in.
    if (unwrittenRows) return false;
    beginResetModel();
    rows_ = content.rows;
    rowInfo_ = content.rowInfo;
    spans_ = content.spans;
    toolTips_ = content.toolTips;
    spanIndexDirty_ = true;
    endResetModel();
    NotifySpans();
    NotifyRow(-1);
    return true;
  }
  // The same rows: only the cells that differ change, and only they are redrawn.
  int top = RowCount() + 1, bottom = 0, left = columns_ + 1, right = 0;
  for (int r = 1; r <= RowCount(); ++r) {
    const size_t at = size_t(r - 1);
    // A row unwritten on either side has no cells to compare there and is passed over; its height,
    // hiding and page break are still restored.
    const bool unwritten = unwrittenRows && ((at < content.unwritten.size() && content.unwritten[at]) ||
                                             (at < unwritten_.size() && unwritten_[at]));
    if (!unwritten) {
      for (int c = 1; c <= columns_; ++c) {
        StoredCell& cell = rows_[at][size_t(c - 1)];
        const StoredCell& was = content.rows[at][size_t(c - 1)];
        if (cell.text == was.text && cell.style == was.style) continue;
        cell = was;
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    RowInfo& info = rowInfo_[at];
    const RowInfo& wasInfo = content.rowInfo[at];
    if (info.height != wasInfo.height || info.hidden != wasInfo.hidden || info.pageBreak != wasInfo.pageBreak) {
      info = wasInfo;
      NotifyRow(r);
    }
  }
  toolTips_ = content.toolTips;
  if (spans_ != content.spans) {
    spans_ = content.spans;
    NotifySpans();
  }
  NotifyCells(top, left, bottom, right);
  return true;
}

// --- notices ------------------------------------------------------------------------------------

void GridModel::SetRedraw(bool on) {
  if (on) {
    if (suspended_ == 0) return;
    suspended_ = 0;
    if (!pendingNotice_) return;
    // Cleared before the signals go out, so that a change made by a receiver is not mistaken for
    // an old one. The places of the changes were not kept, so the whole grid is reported.
    pendingNotice_ = false;
    if (RowCount() > 0 && columns_ > 0) Q_EMIT dataChanged(index(0, 0), index(RowCount() - 1, columns_ - 1));
    Q_EMIT rowFormatChanged(-1);
    Q_EMIT columnFormatChanged(-1);
    Q_EMIT spansChanged();
    Q_EMIT columnHeaderChanged();
    Q_EMIT frozenRowsChanged();
  } else {
    suspended_ = 1;
  }
}

void GridModel::SetGridFont(const Grid::FontSpec& font) {
  font_ = font;
  if (Redraw()) {
    Q_EMIT gridFontChanged();
  } else {
    pendingNotice_ = true;
  }
}

// Takes rows and columns counted from 1 and sends them counted from 0. An empty block emits
// nothing, so callers may pass one without checking.
void GridModel::NotifyCells(int row1, int col1, int row2, int col2) {
  if (!Redraw()) {
    pendingNotice_ = true;
    return;
  }
  if (row1 > row2 || col1 > col2 || row2 < 1 || col2 < 1) return;
  Q_EMIT dataChanged(index(row1 - 1, col1 - 1), index(row2 - 1, col2 - 1));
}

void GridModel::NotifyRow(int row) {
  if (Redraw()) {
    Q_EMIT rowFormatChanged(row);
  } else {
    pendingNotice_ = true;
  }
}

void GridModel::NotifyColumn(int col) {
  if (Redraw()) {
    Q_EMIT columnFormatChanged(col);
  } else {
    pendingNotice_ = true;
  }
}

void GridModel::NotifySpans() {
  // Marked whether or not redrawing is on: SpanAt must answer correctly even while notices are
  // held back.
  spanIndexDirty_ = true;
  if (Redraw()) {
    Q_EMIT spansChanged();
  } else {
    pendingNotice_ = true;
  }
}

void GridModel::NotifyHeader() {
  if (Redraw()) {
    Q_EMIT columnHeaderChanged();
    // Qt's own header views listen to this signal. It needs a valid last section, hence the test
    // for columns.
    if (columns_ > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
  } else {
    pendingNotice_ = true;
  }
}

// --- QAbstractTableModel ------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  const CellStyle& style = Style(row, col);
  switch (role) {
    case Qt::DisplayRole:
      // A check cell gives no text, only its check state below, so its stored text does not appear
      // beside the box.
      return style.type == CellType::Check ? QVariant() : QVariant(Text(row, col));
    case Qt::EditRole:
      // Editing starts from the stored text, not from the formatted one, so rounding for display
      // does not enter the value.
      return RawText(row, col);
    case Qt::CheckStateRole:
      if (style.type != CellType::Check) return QVariant();
      return IsChecked(row, col) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole: {
      const QString tip = ToolTip(row, col);
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Grid::AlignmentOf(style));
    default:
      return QVariant();
  }
}

// Does not look at the lock: flags() keeps users out of locked cells, while code can still write
// to them. True is returned even when a number cell emptied itself because the text did not parse.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (role == Qt::CheckStateRole) {
    SetChecked(row, col, value.toInt() == Qt::Checked);
    return true;
  }
  if (role == Qt::EditRole || role == Qt::DisplayRole) {
    SetText(row, col, value.toString());
    return true;
  }
  return false;
}

// Locked cells can still be selected, and so copied. Check cells are toggled and never open an
// editor.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const CellStyle& style = Style(index.row() + 1, index.column() + 1);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (style.locked) return flags;
  switch (style.type) {
    case CellType::Edit:
    case CellType::Number:
    case CellType::Combo: flags |= Qt::ItemIsEditable; break;
    case CellType::Check: flags |= Qt::ItemIsUserCheckable; break;
    case CellType::StaticText:
    case CellType::Button: break;
  }
  return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  // Qt's header has one text per column, so it gets the bottom header row, the one next to the
  // cells. Rows are titled by their number, counted from 1.
  return headerRows_ > 0 ? QVariant(HeaderText(headerRows_, section + 1)) : QVariant();
}
