#pragma once

#include <QSizeF>
#include <vector>

#include "report/HeaderFooterCodes.h"
#include "report/PrintPagination.h"

class GridModel;
class QPainter;

// Draws a grid's printed pages: the header and footer texts, the repeated column headers, the
// cells with their fonts, colours, borders and grid lines, and the page border, all as the
// grid's print settings say. The page layout is worked out once, in points, for a paper size, so
// that the preview and the printer break the pages in the same places.
class GridPageRenderer {
 public:
  GridPageRenderer(const GridModel& grid, QSizeF paperPoints);

  int PageCount() const { return int(pages_.size()); }
  QSizeF PaperSize() const { return paper_; }
  const std::vector<PrintPagination::Page>& Pages() const { return pages_; }
  const PrintPagination::PageFrame& Frame() const { return frame_; }

  // Draws page `index` (from 0) with the painter's origin at the paper's top-left corner; the
  // painter's device decides the resolution.
  void Paint(QPainter& painter, int index) const;

  // The paper of the grid's orientation: a portrait paper size turned when the grid prints
  // landscape.
  static QSizeF OrientedPaper(const GridModel& grid, QSizeF portraitPoints);

 private:
  struct Scale;
  void PaintTextBlock(QPainter& painter, const Scale& s, const std::vector<HeaderFooterCodes::Line>& lines, double top,
                      int page) const;
  double BlockHeight(const std::vector<HeaderFooterCodes::Line>& lines) const;
  // Both draw in the grid's own points with the origin at the band's top-left corner (column
  // headers and row numbers included).
  void PaintCells(QPainter& painter, const Scale& s, const PrintPagination::Page& page) const;
  void PaintColumnHeaders(QPainter& painter, const Scale& s, const PrintPagination::Page& page) const;

  const GridModel& grid_;
  QSizeF paper_;
  std::vector<HeaderFooterCodes::Line> header_;
  std::vector<HeaderFooterCodes::Line> footer_;
  PrintPagination::PageFrame frame_;
  std::vector<PrintPagination::Page> pages_;
};
