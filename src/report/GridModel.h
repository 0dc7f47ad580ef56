#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "report/GridTypes.h"
#include "report/PrintSettings.h"

// The cells of one spreadsheet grid: texts, cell types, styles, spans, column headers, row and
// column sizes, page breaks and print settings. The core fills it and tests read it without any
// window; the window layer shows it in a table view and prints it.
//
// Rows and columns count from 1. Column-header rows are addressed on their own (header row 1 is
// the top one) and are not part of the row count. Column widths are in characters of the grid's
// font (one character is six points on paper); row heights in points.
class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr double kDefaultRowHeight = 15.0;     // points
  static constexpr double kDefaultColumnWidth = 9.0;    // characters
  static constexpr double kPointsPerCharacter = 6.0;

  explicit GridModel(QObject* parent = nullptr);
  GridModel(int rows, int columns, QObject* parent = nullptr);
  ~GridModel() override;

  // --- size ---------------------------------------------------------------------------------
  int RowCount() const { return int(rows_.size()); }
  int ColumnCount() const { return columns_; }
  void SetRowCount(int rows);
  void SetColumnCount(int columns);
  // Blank rows before `row` (RowCount() + 1 appends); their cells take the column styles.
  void InsertRows(int row, int count = 1);
  void DeleteRows(int row, int count = 1);
  void InsertColumns(int col, int count = 1);
  void DeleteColumns(int col, int count = 1);
  // Writes one row of a grid whose rows are written on demand: the texts and styles of that row's
  // cells and nothing else (no spans, heights or tips).
  using RowWriter = std::function<void(GridModel& grid, int row)>;
  // Replaces every row with `rows` rows that `writer` writes the first time anything reads or
  // changes one of them, so that a long list costs only the rows a view shows. Every reader sees
  // the rows as written; the writing sends no change notices, since the content was there all along.
  // Deleting rows drops their writing; inserting rows before unwritten ones writes those first.
  void SetRowsOnDemand(int rows, RowWriter writer);
  // Writes every row not yet written.
  void WriteAllRows();
  // Whether the row's cells are there without writing them: always in a grid that writes no rows on
  // demand. How many rows wait to be written.
  bool IsRowWritten(int row) const;
  int UnwrittenRowCount() const { return unwrittenCount_; }
  // The last row and column that hold any text; 0 when the grid is empty.
  int LastDataRow() const;
  int LastDataColumn() const;

  // --- cell content -------------------------------------------------------------------------
  // What the cell shows: number cells formatted with their decimals and separators, every other
  // cell its text ("1" or "0" for a check box).
  QString Text(int row, int col) const;
  // The text as stored: number cells hold their value as plain digits ("1234.5"), or nothing.
  QString RawText(int row, int col) const;
  // A number cell takes the number the text reads as (separators allowed); text that reads as
  // no number leaves it empty. Other cells keep the text as it is.
  void SetText(int row, int col, const QString& text);
  void SetNumber(int row, int col, double value);
  // The cell's number: a number cell's value, otherwise what its leading digits read as; 0 for
  // an empty cell.
  double Value(int row, int col) const;
  bool IsChecked(int row, int col) const { return RawText(row, col) == QLatin1String("1"); }
  void SetChecked(int row, int col, bool checked) { SetText(row, col, checked ? QStringLiteral("1") : QStringLiteral("0")); }
  void SetToolTip(int row, int col, const QString& tip);
  QString ToolTip(int row, int col) const;
  // Empties the texts of the block; the styles stay.
  void ClearText(const Grid::CellRange& range);

  // --- cell styles (a range may be whole rows or whole columns, see CellRange) --------------
  const Grid::CellStyle& Style(int row, int col) const;
  Grid::CellType CellTypeOf(int row, int col) const { return Style(row, col).type; }
  void SetStyle(const Grid::CellRange& range, const Grid::CellStyle& style);
  void SetCellType(const Grid::CellRange& range, Grid::CellType type);
  // Makes the cells number cells with the given format.
  void SetNumberCells(const Grid::CellRange& range, const Grid::NumberFormat& format = {});
  void SetLocked(const Grid::CellRange& range, bool locked);
  void SetAlignment(const Grid::CellRange& range, Grid::HAlign hAlign, Grid::VAlign vAlign = Grid::VAlign::Center);
  void SetBackColor(const Grid::CellRange& range, Grid::Rgb color);
  void ClearBackColor(const Grid::CellRange& range);
  void SetForeColor(const Grid::CellRange& range, Grid::Rgb color);
  void ClearForeColor(const Grid::CellRange& range);
  void SetFont(const Grid::CellRange& range, const Grid::FontSpec& font);
  // Sets the given edges (Grid::Edge flags) of every cell of the range, or with Edge::Outline
  // only the outer edges of the whole range. A line of style None takes the edge away.
  void SetBorder(const Grid::CellRange& range, int edges, const Grid::BorderLine& line);
  void SetMultiLine(const Grid::CellRange& range, bool multiLine);
  // Whether a cell may wrap its text: false when no cell was ever made multi-line.
  bool MayWrap() const;
  void SetMaxLength(const Grid::CellRange& range, int maxLength);
  void SetComboItems(const Grid::CellRange& range, const QStringList& items);
  // Zero-valued and empty number cells of the range become text cells holding one blank. Returns
  // the number of cells changed.
  int BlankZeroNumberCells(const Grid::CellRange& range = Grid::CellRange::All());

  // --- spans ----------------------------------------------------------------------------------
  // Joins a block into one cell shown with the text of its top-left cell. A span that overlaps an
  // existing one replaces it. A one-cell span removes the span at that cell.
  void AddSpan(int row, int col, int rowCount, int colCount);
  void RemoveSpan(int row, int col);
  void ClearSpans();
  // The span that covers the cell, if any.
  std::optional<Grid::CellRange> SpanAt(int row, int col) const;
  const std::vector<Grid::CellRange>& Spans() const { return spans_; }

  // --- rows and columns -----------------------------------------------------------------------
  double RowHeight(int row) const;
  void SetRowHeight(int row, double points);
  void SetDefaultRowHeight(double points);
  double DefaultRowHeight() const { return defaultRowHeight_; }
  bool IsRowHidden(int row) const;
  void SetRowHidden(int row, bool hidden);
  // A printed page begins with this row; to end a page after row r, break before row r + 1.
  bool PageBreakBefore(int row) const;
  void SetPageBreakBefore(int row, bool pageBreak);
  double ColumnWidth(int col) const;
  void SetColumnWidth(int col, double characters);
  bool IsColumnHidden(int col) const;
  void SetColumnHidden(int col, bool hidden);
  int FrozenRows() const { return frozenRows_; }
  void SetFrozenRows(int rows);

  // --- column headers -------------------------------------------------------------------------
  int ColumnHeaderRows() const { return headerRows_; }
  void SetColumnHeaderRows(int rows);
  QString HeaderText(int headerRow, int col) const;
  void SetHeaderText(int headerRow, int col, const QString& text);
  // Texts from column 1 on.
  void SetHeaderTexts(int headerRow, const QStringList& texts);
  void AddHeaderSpan(int headerRow, int col, int rowCount, int colCount);
  std::optional<Grid::CellRange> HeaderSpanAt(int headerRow, int col) const;
  const std::vector<Grid::CellRange>& HeaderSpans() const { return headerSpans_; }
  double HeaderRowHeight() const { return headerRowHeight_; }
  void SetHeaderRowHeight(double points);

  // --- blocks ---------------------------------------------------------------------------------
  // The texts of a block as the clipboard carries them: cells joined by tabs, rows by line ends.
  QString BlockText(const Grid::CellRange& range) const;
  // Writes tab- and line-separated text into the cells from (row, col) on, inside the grid.
  void PasteText(int row, int col, const QString& text);
  // Copies texts, styles and the spans inside the block to the block starting at (row, col);
  // growing the grid when needed. A block of whole rows brings its row heights along.
  void CopyRange(const Grid::CellRange& source, int row, int col);
  // The same from another grid: texts and styles (taken over into this grid's own style table),
  // the spans inside the block, and the row heights of a block of whole rows.
  void CopyRange(const GridModel& from, const Grid::CellRange& source, int row, int col);

  // --- taking changes back ---------------------------------------------------------------------
  // What the cells hold at one moment (texts, styles, rows with their heights, spans and tips), to
  // be put back with RestoreContent: an edit the user takes back undoes with it whatever the window
  // worked out from the typing in the meantime.
  class Content;
  Content SavedContent() const;
  // Puts back what `content` held, with change notices for what differs. False, changing nothing,
  // where the columns changed since, or rows were added or taken away in a grid that writes its
  // rows on demand.
  bool RestoreContent(const Content& content);
  // As RestoreContent, but only over the same rows, so that no view loses the cell it is editing:
  // false, changing nothing, where rows were added or taken away since.
  bool RestoreCells(const Content& content);

  // --- drawing and printing -------------------------------------------------------------------
  // Stops change notices while the grid is filled in bulk; one notice follows at the end.
  void SetRedraw(bool on);
  bool Redraw() const { return suspended_ == 0; }
  Grid::PrintSettings& Print() { return print_; }
  const Grid::PrintSettings& Print() const { return print_; }
  const Grid::FontSpec& Font() const { return font_; }
  void SetGridFont(const Grid::FontSpec& font);

  // --- QAbstractTableModel --------------------------------------------------------------------
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 Q_SIGNALS:
  // -1 stands for every row or column.
  void rowFormatChanged(int row);
  void columnFormatChanged(int col);
  void spansChanged();
  void columnHeaderChanged();
  void frozenRowsChanged();
  void gridFontChanged();

 private:
  struct StoredCell {
    QString text;
    quint32 style = 0;
  };
  struct RowInfo {
    double height = -1;  // below 0: the default
    bool hidden = false;
    bool pageBreak = false;
  };
  struct ColumnInfo {
    double width = kDefaultColumnWidth;
    bool hidden = false;
    quint32 style = 0;  // the style new rows take in this column
  };
  struct StyleHash {
    size_t operator()(const Grid::CellStyle& style) const;
  };
  bool Valid(int row, int col) const;
  // Writes the unwritten rows among first..last (clamped to the grid).
  void WriteRows(int first, int last) const;
  const StoredCell* CellAt(int row, int col) const;
  StoredCell* CellAt(int row, int col);
  quint32 Intern(const Grid::CellStyle& style);
  template <typename Change>
  void ModifyStyles(const Grid::CellRange& range, Change change);
  void WriteText(int row, int col, const QString& text);
  void NotifyCells(int row1, int col1, int row2, int col2);
  void NotifyRow(int row);
  void NotifyColumn(int col);
  void NotifySpans();
  void NotifyHeader();
  std::vector<StoredCell> NewRow() const;
  static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
  void ShiftRows(int from, int delta);
  void ShiftColumns(int from, int delta);
  const std::vector<int>& SpansOnRow(int row) const;

  int columns_ = 0;
  std::vector<std::vector<StoredCell>> rows_;
  std::vector<RowInfo> rowInfo_;
  std::vector<ColumnInfo> columnInfo_;
  quint32 sheetStyle_ = 0;  // the style new columns take
  // A deque, so that a style a reader holds stays in place while writing a row on demand adds
  // styles.
  std::deque<Grid::CellStyle> styles_;
  std::unordered_map<Grid::CellStyle, quint32, StyleHash> styleIndex_;
  std::vector<Grid::CellRange> spans_;
  // For each row, the spans that cover it; rebuilt on demand after the spans change.
  mutable std::vector<std::vector<int>> spanRows_;
  mutable bool spanIndexDirty_ = true;
  QHash<quint64, QString> toolTips_;
  double defaultRowHeight_ = kDefaultRowHeight;
  int frozenRows_ = 0;

  int headerRows_ = 1;
  std::vector<std::vector<QString>> headerTexts_;  // [header row - 1][col - 1]
  std::vector<Grid::CellRange> headerSpans_;
  double headerRowHeight_ = kDefaultRowHeight;

  // Rows written on demand: the writer, and which rows it has still to write (empty when none).
  RowWriter writer_;
  std::vector<bool> unwritten_;
  int unwrittenCount_ = 0;

  int suspended_ = 0;
  bool pendingNotice_ = false;
  Grid::PrintSettings print_;
  Grid::FontSpec font_{QString(), 9};

 public:
  class Content {
   private:
    friend class GridModel;
    int columns = 0;
    std::vector<std::vector<StoredCell>> rows;  // an unwritten row holds no cells
    std::vector<RowInfo> rowInfo;
    std::vector<bool> unwritten;
    std::vector<Grid::CellRange> spans;
    QHash<quint64, QString> toolTips;
  };
};
