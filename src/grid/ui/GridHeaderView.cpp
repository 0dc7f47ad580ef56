/*
 * Paints the grid's header rows over a standard horizontal header, which still supplies section
 * positions, sizes and hiding. SetGrid and Refresh bring font, visibility and height in line with
 * the grid; sizeHint and paintEvent then read the grid afresh, both through RowPixels, so the
 * reserved height matches the painted rows.
 */
#include "grid/ui/GridHeaderView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "grid/ui/GridQt.h"
#include "report/GridModel.h"

GridHeaderView::GridHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSectionSize(0);
}

// Keeps the pointer without owning it, so the grid must stay alive until another, or null, is set.
void GridHeaderView::SetGrid(const GridModel* grid) {
  grid_ = grid;
  Refresh();
}

int GridHeaderView::RowPixels() const {
  if (grid_ == nullptr) return 20;
  return int(std::lround(grid_->HeaderRowHeight() * GridQt::PixelsPerPoint(this)));
}

void GridHeaderView::Refresh() {
  // Without a grid one row is assumed, so the header stays visible; a grid with no header rows
  // hides it.
  const int rows = grid_ == nullptr ? 1 : grid_->ColumnHeaderRows();
  setVisible(rows > 0);
  if (grid_ != nullptr) setFont(GridQt::ToFont({}, grid_->Font()));
  updateGeometry();
  viewport()->update();
}

QSize GridHeaderView::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  const int rows = grid_ == nullptr ? 1 : grid_->ColumnHeaderRows();
  size.setHeight(std::max(0, rows) * RowPixels());
  return size;
}

void GridHeaderView::paintEvent(QPaintEvent* event) {
  if (grid_ == nullptr) {
    QHeaderView::paintEvent(event);
    return;
  }
  QPainter painter(viewport());
  const int rowPixels = RowPixels();
  const int rows = grid_->ColumnHeaderRows();
  const int columns = std::min(count(), grid_->ColumnCount());
  for (int hr = 1; hr <= rows; ++hr) {
    for (int logical = 0; logical < columns; ++logical) {
      if (isSectionHidden(logical)) continue;
      // Sections count from 0, grid columns from 1.
      const int col = logical + 1;
      int row1 = hr, row2 = hr, col1 = col, col2 = col;
      if (const auto span = grid_->HeaderSpanAt(hr, col)) {
        // Drawn once, from its first shown cell.
        int first = span->col1;
        while (first < col && isSectionHidden(first - 1)) ++first;
        // With columns 2 to 4 spanned and 2 hidden, `first` stops at 3: column 3 draws the cell,
        // as wide as 3 and 4 together, with the text still read from column 2.
        if (span->row1 != hr || first != col) continue;
        row1 = span->row1;
        row2 = std::min(span->row2, rows);
        col1 = span->col1;
        col2 = std::min(span->col2, columns);
      }
      int left = sectionViewportPosition(std::max(col1, col) - 1);
      int width = 0;
      for (int c = col; c <= col2; ++c) {
        if (!isSectionHidden(c - 1)) width += sectionSize(c - 1);
      }
      const QRect rect(left, (row1 - 1) * rowPixels, width, (row2 - row1 + 1) * rowPixels);
      if (!rect.intersects(event->rect())) continue;
      QStyleOptionHeader option;
      initStyleOption(&option);
      option.rect = rect;
      option.section = logical;
      option.text = grid_->HeaderText(row1, col1);
      option.textAlignment = Qt::AlignCenter;
      option.position = QStyleOptionHeader::Middle;
      style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
  }
}
