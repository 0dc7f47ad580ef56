#include "grid/ui/GridPageRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "grid/ui/FigureWidths.h"
#include "grid/ui/GridQt.h"
#include "report/GridModel.h"

using Grid::CellStyle;
using Grid::CellType;
using HeaderFooterCodes::Line;
using HeaderFooterCodes::Run;
using PrintPagination::Page;

namespace {

constexpr double kBlockGap = 6;          // points between the header text and the cells
constexpr double kCellPadding = 2;       // points of room inside a cell
constexpr double kRowHeaderWidth = 24;   // points, when row numbers print
constexpr double kGridLineWidth = 0.5;   // points

// An image of `dpi` dots per inch, to measure text on.
QImage MeasuringImage(int dpi) {
  QImage image(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = int(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

// Text is measured for the page layout at one fixed resolution, whatever prints it later.
const QPaintDevice* MeasuringDevice() {
  static const QImage image = MeasuringImage(1200);
  return &image;
}

// The coarsest device the pages are drawn on, the preview at the screen's resolution: glyphs
// there round to whole pixels, so that a figure is wider and a line of text higher than on a
// printer. What must fit is measured there too.
const QPaintDevice* CoarsestDevice() {
  static const QImage image = MeasuringImage(96);
  return &image;
}

double MeasurePoints(const QPaintDevice* device) { return device->logicalDpiY() / 72.0; }

struct LineMetrics {
  double height = 0;
  double ascent = 0;
};

LineMetrics MeasureLine(const Line& line, const Grid::FontSpec& gridFont) {
  const QPaintDevice* device = MeasuringDevice();
  const double k = MeasurePoints(device);
  LineMetrics metrics;
  auto take = [&](const Grid::FontSpec& spec) {
    const QFontMetricsF fm(GridQt::ToFont(spec, gridFont), const_cast<QPaintDevice*>(device));
    metrics.height = std::max(metrics.height, fm.height() / k);
    metrics.ascent = std::max(metrics.ascent, fm.ascent() / k);
  };
  for (const auto* part : {&line.left, &line.center, &line.right}) {
    for (const Run& run : *part) take(run.font);
  }
  if (line.IsEmpty()) take(line.endFont);
  return metrics;
}

// The columns' printed widths where some figure would have to shrink to fit its column and the
// paper has room to spare beside the grid: as the screen widens them, each by what its widest
// figure needs, or by shares of the room where it does not hold every need. Empty when none grows.
std::vector<double> WidenedColumns(const GridModel& grid, const PrintPagination::PageFrame& frame) {
  const int columns = grid.ColumnCount();
  // What each column's widest figure needs, in points, on the printer and on the preview.
  std::vector<double> widest(size_t(std::max(0, columns)), 0);
  for (const QPaintDevice* device : {MeasuringDevice(), CoarsestDevice()}) {
    const double k = MeasurePoints(device);
    const std::vector<int> pixels = FigureWidths::Widest(grid, device, int(std::ceil(kCellPadding * k)));
    for (size_t c = 0; c < widest.size(); ++c) widest[c] = std::max(widest[c], pixels[c] / k);
  }
  // Shared out in hundredths of a point.
  constexpr double kUnit = 100;
  std::vector<int> needs(widest.size(), 0);
  double taken = 0;
  for (int c = 1; c <= columns; ++c) {
    const double own = PrintPagination::ColumnWidthPoints(grid, c);
    taken += own;
    if (own > 0) needs[size_t(c - 1)] = std::max(0, int(std::ceil((widest[size_t(c - 1)] - own) * kUnit)));
  }
  const std::vector<int> extra = FigureWidths::Share(needs, int((frame.CellsWidth() - taken) * kUnit));
  if (std::all_of(extra.begin(), extra.end(), [](int e) { return e == 0; })) return {};
  std::vector<double> widths(extra.size());
  for (int c = 1; c <= columns; ++c) {
    widths[size_t(c - 1)] = PrintPagination::ColumnWidthPoints(grid, c) + extra[size_t(c - 1)] / kUnit;
  }
  return widths;
}

// The rows' printed heights where a text needs more than its row: all the lines a wrapping text
// breaks into at its column's printed width, a single line of a font taller than its row (a bold
// heading). Cells under a span keep the span's own size. Empty when no row grows.
std::vector<double> GrownRows(const GridModel& grid, const PrintPagination::PageFrame& frame) {
  const QPaintDevice* device = CoarsestDevice();
  const double k = MeasurePoints(device);
  const bool spans = !grid.Spans().empty();
  // Fonts are few: a single line's height is measured once per style.
  std::unordered_map<const Grid::CellStyle*, double> lineHeights;
  std::vector<double> heights;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    const double own = PrintPagination::RowHeightPoints(grid, r);
    if (own <= 0) continue;
    double needed = 0;
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
      const double width = PrintPagination::ColumnWidthPoints(grid, frame, c);
      if (width <= 0) continue;
      const CellStyle& style = grid.Style(r, c);
      if (style.type == CellType::Check || style.type == CellType::Button || grid.RawText(r, c).isEmpty()) continue;
      if (spans && grid.SpanAt(r, c)) continue;
      const QFont font = GridQt::ToFont(style.font, grid.Font());
      if (style.multiLine) {
        // Measured a point narrower than drawn: a device whose glyphs round wider breaks no
        // more lines than were counted.
        const double text = GridQt::TextHeight(font, grid.Text(r, c), (width - 2 * kCellPadding - 1) * k, true, device);
        needed = std::max(needed, text / k + kCellPadding);
        continue;
      }
      auto line = lineHeights.find(&style);
      if (line == lineHeights.end()) {
        line = lineHeights.emplace(&style, GridQt::TextHeight(font, QString(), 0, false, device) / k).first;
      }
      // A single line may reach into the cell's padding, not past its rules.
      needed = std::max(needed, line->second + kCellPadding / 2);
    }
    if (needed <= own) continue;
    if (heights.empty()) heights.resize(size_t(grid.RowCount()), 0);
    heights[size_t(r - 1)] = needed;
  }
  return heights;
}

}  // namespace

struct GridPageRenderer::Scale {
  double k;  // device pixels per point
  double Px(double points) const { return points * k; }
  QRectF Rect(double x, double y, double w, double h) const { return QRectF(Px(x), Px(y), Px(w), Px(h)); }
};

QSizeF GridPageRenderer::OrientedPaper(const GridModel& grid, QSizeF portraitPoints) {
  const QSizeF portrait(std::min(portraitPoints.width(), portraitPoints.height()),
                        std::max(portraitPoints.width(), portraitPoints.height()));
  return grid.Print().Landscape() ? portrait.transposed() : portrait;
}

GridPageRenderer::GridPageRenderer(const GridModel& grid, QSizeF paperPoints) : grid_(grid), paper_(paperPoints) {
  const Grid::PrintSettings& print = grid.Print();
  const Grid::FontSpec textFont{grid.Font().family, 10};
  header_ = HeaderFooterCodes::Parse(print.header, textFont);
  footer_ = HeaderFooterCodes::Parse(print.footer, textFont);
  frame_.paperWidth = paper_.width();
  frame_.paperHeight = paper_.height();
  frame_.marginTop = print.marginTop / Grid::PrintSettings::kTwipsPerPoint;
  frame_.marginLeft = print.marginLeft / Grid::PrintSettings::kTwipsPerPoint;
  frame_.marginRight = print.marginRight / Grid::PrintSettings::kTwipsPerPoint;
  frame_.marginBottom = print.marginBottom / Grid::PrintSettings::kTwipsPerPoint;
  frame_.headerHeight = header_.empty() ? 0 : BlockHeight(header_) + kBlockGap;
  frame_.footerHeight = footer_.empty() ? 0 : BlockHeight(footer_) + kBlockGap;
  frame_.columnHeaderHeight = print.columnHeaders ? grid.ColumnHeaderRows() * grid.HeaderRowHeight() : 0;
  frame_.rowHeaderWidth = print.rowHeaders ? kRowHeaderWidth : 0;
  frame_.scale = PrintPagination::FitScale(grid, frame_);
  // A grid that fits the paper as it is may take the room it leaves for figures that would
  // otherwise shrink; the rows then take the lines their wrapping texts break into.
  if (frame_.scale == 1) frame_.columnWidths = WidenedColumns(grid, frame_);
  frame_.rowHeights = GrownRows(grid, frame_);
  pages_ = PrintPagination::Paginate(grid, frame_);
}

double GridPageRenderer::BlockHeight(const std::vector<Line>& lines) const {
  double height = 0;
  for (const Line& line : lines) height += MeasureLine(line, grid_.Font()).height;
  return height;
}

void GridPageRenderer::Paint(QPainter& painter, int index) const {
  if (index < 0 || index >= PageCount()) return;
  const Scale s{GridQt::PixelsPerPoint(painter.device())};
  const Page& page = pages_[size_t(index)];
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (!header_.empty()) PaintTextBlock(painter, s, header_, frame_.marginTop, index + 1);
  if (!footer_.empty()) {
    const double top = frame_.paperHeight - frame_.marginBottom - frame_.footerHeight + kBlockGap;
    PaintTextBlock(painter, s, footer_, top, index + 1);
  }
  // The header and footer lines span the room between the margins; the cells stand in its middle,
  // drawn from their own top-left corner at their scale.
  const double left = frame_.BandLeft(PrintPagination::BandWidth(grid_, frame_, page) * frame_.scale);
  painter.translate(s.Px(left), s.Px(frame_.marginTop + frame_.headerHeight));
  painter.scale(frame_.scale, frame_.scale);
  if (grid_.Print().columnHeaders && grid_.ColumnHeaderRows() > 0) PaintColumnHeaders(painter, s, page);
  PaintCells(painter, s, page);
  painter.restore();
}

void GridPageRenderer::PaintTextBlock(QPainter& painter, const Scale& s, const std::vector<Line>& lines, double top,
                                      int page) const {
  const double left = frame_.marginLeft;
  const double right = frame_.paperWidth - frame_.marginRight;
  painter.setPen(Qt::black);
  double y = top;
  for (const Line& line : lines) {
    const LineMetrics metrics = MeasureLine(line, grid_.Font());
    const double baseline = y + metrics.ascent;
    auto widthOf = [&](const std::vector<Run>& part) {
      double width = 0;
      for (const Run& run : part) {
        const QFontMetricsF fm(GridQt::ToFont(run.font, grid_.Font()), painter.device());
        width += fm.horizontalAdvance(HeaderFooterCodes::PartText({run}, page, PageCount())) / s.k;
      }
      return width;
    };
    auto draw = [&](const std::vector<Run>& part, double x) {
      for (const Run& run : part) {
        const QFont font = GridQt::ToFont(run.font, grid_.Font());
        const QString text = HeaderFooterCodes::PartText({run}, page, PageCount());
        painter.setFont(font);
        painter.drawText(QPointF(s.Px(x), s.Px(baseline)), text);
        x += QFontMetricsF(font, painter.device()).horizontalAdvance(text) / s.k;
      }
    };
    draw(line.left, left);
    draw(line.center, left + (right - left - widthOf(line.center)) / 2);
    draw(line.right, right - widthOf(line.right));
    y += metrics.height;
  }
}

void GridPageRenderer::PaintColumnHeaders(QPainter& painter, const Scale& s, const Page& page) const {
  const Grid::PrintSettings& print = grid_.Print();
  const double rowHeight = grid_.HeaderRowHeight();
  const QFont font = GridQt::ToFont({}, grid_.Font());
  QPen pen(Qt::black);
  pen.setWidthF(s.Px(kGridLineWidth));

  // Left edges of the band's columns, hidden ones included at zero width.
  std::vector<double> lefts;
  double x = frame_.rowHeaderWidth;
  for (int c = page.firstColumn; c <= page.lastColumn + 1; ++c) {
    lefts.push_back(x);
    if (c <= page.lastColumn) x += PrintPagination::ColumnWidthPoints(grid_, frame_, c);
  }
  auto leftOf = [&](int c) { return lefts[size_t(c - page.firstColumn)]; };

  for (int hr = 1; hr <= grid_.ColumnHeaderRows(); ++hr) {
    for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
      if (PrintPagination::ColumnWidthPoints(grid_, frame_, c) <= 0) continue;
      int row1 = hr, row2 = hr, col1 = c, col2 = c;
      if (const auto span = grid_.HeaderSpanAt(hr, c)) {
        const int firstCol = std::max(span->col1, page.firstColumn);
        int firstVisible = firstCol;
        while (firstVisible < c && PrintPagination::ColumnWidthPoints(grid_, frame_, firstVisible) <= 0) ++firstVisible;
        if (span->row1 != hr || firstVisible != c) continue;  // drawn with its first visible cell
        row1 = span->row1;
        row2 = std::min(span->row2, grid_.ColumnHeaderRows());
        col1 = span->col1;
        col2 = std::min(span->col2, page.lastColumn);
      }
      const double cellLeft = leftOf(std::max(col1, page.firstColumn));
      const QRectF rect = s.Rect(cellLeft, (row1 - 1) * rowHeight, leftOf(col2 + 1) - cellLeft,
                                 (row2 - row1 + 1) * rowHeight);
      if (print.headerShading) painter.fillRect(rect, QColor(224, 224, 224));
      painter.setPen(pen);
      painter.drawRect(rect);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, grid_.HeaderText(row1, col1));
    }
  }
  if (frame_.rowHeaderWidth > 0) {
    painter.setPen(pen);
    painter.drawRect(s.Rect(0, 0, frame_.rowHeaderWidth, frame_.columnHeaderHeight));
  }
}

void GridPageRenderer::PaintCells(QPainter& painter, const Scale& s, const Page& page) const {
  const Grid::PrintSettings& print = grid_.Print();
  const double top = frame_.columnHeaderHeight;
  const double cellsLeft = frame_.rowHeaderWidth;

  std::vector<double> lefts;
  double x = cellsLeft;
  for (int c = page.firstColumn; c <= page.lastColumn + 1; ++c) {
    lefts.push_back(x);
    if (c <= page.lastColumn) x += PrintPagination::ColumnWidthPoints(grid_, frame_, c);
  }
  const double right = lefts.back();
  std::vector<double> tops;
  double y = top;
  for (int r = page.firstRow; r <= page.lastRow + 1; ++r) {
    tops.push_back(y);
    if (r <= page.lastRow) y += PrintPagination::RowHeightPoints(grid_, frame_, r);
  }
  const double bottom = tops.back();
  auto leftOf = [&](int c) { return lefts[size_t(c - page.firstColumn)]; };
  auto topOf = [&](int r) { return tops[size_t(r - page.firstRow)]; };

  struct Placed {
    QRectF rect;  // in points
    int row;      // the cell whose text and style show
    int col;
    bool lastColumn;
    bool lastRow;
  };
  std::vector<Placed> placed;
  for (int r = page.firstRow; r <= page.lastRow; ++r) {
    if (PrintPagination::RowHeightPoints(grid_, frame_, r) <= 0) continue;
    for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
      if (PrintPagination::ColumnWidthPoints(grid_, frame_, c) <= 0) continue;
      int row1 = r, row2 = r, col1 = c, col2 = c;
      if (const auto span = grid_.SpanAt(r, c)) {
        // A span shows once per page, from its first visible cell on that page.
        int firstRow = std::max(span->row1, page.firstRow);
        while (firstRow < r && PrintPagination::RowHeightPoints(grid_, frame_, firstRow) <= 0) ++firstRow;
        int firstCol = std::max(span->col1, page.firstColumn);
        while (firstCol < c && PrintPagination::ColumnWidthPoints(grid_, frame_, firstCol) <= 0) ++firstCol;
        if (firstRow != r || firstCol != c) continue;
        row1 = span->row1;
        col1 = span->col1;
        row2 = std::min({span->row2, page.lastRow, grid_.RowCount()});
        col2 = std::min({span->col2, page.lastColumn, grid_.ColumnCount()});
      }
      const double cellLeft = leftOf(std::max(col1, page.firstColumn));
      const double cellTop = topOf(std::max(row1, page.firstRow));
      placed.push_back({QRectF(cellLeft, cellTop, leftOf(col2 + 1) - cellLeft, topOf(row2 + 1) - cellTop), row1, col1,
                        col2 == grid_.ColumnCount(), row2 == grid_.RowCount()});
    }
  }

  const bool colour = print.colour;
  // Backgrounds and texts first, lines over them.
  for (const Placed& cell : placed) {
    const CellStyle& style = grid_.Style(cell.row, cell.col);
    const QRectF rect = s.Rect(cell.rect.x(), cell.rect.y(), cell.rect.width(), cell.rect.height());
    if (colour && style.hasBackColor) painter.fillRect(rect, GridQt::ToColor(style.backColor));
    const QColor ink = colour && style.hasForeColor ? GridQt::ToColor(style.foreColor) : QColor(Qt::black);
    const QRectF inner = rect.adjusted(s.Px(kCellPadding), s.Px(kCellPadding / 2), -s.Px(kCellPadding),
                                       -s.Px(kCellPadding / 2));
    painter.setPen(ink);
    if (style.type == CellType::Check) {
      const double side = std::min(s.Px(8), std::min(inner.width(), inner.height()));
      const QRectF box(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
      QPen boxPen(ink);
      boxPen.setWidthF(s.Px(0.5));
      painter.setPen(boxPen);
      painter.drawRect(box);
      if (grid_.IsChecked(cell.row, cell.col)) {
        painter.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.5),
                         QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2));
        painter.drawLine(QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2),
                         QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
      }
      continue;
    }
    const QString text = grid_.Text(cell.row, cell.col);
    if (text.isEmpty()) continue;
    painter.setFont(GridQt::ToFont(style.font, grid_.Font()));
    painter.save();
    painter.setClipRect(rect);
    if (style.type == CellType::Button) {
      QPen framePen(ink);
      framePen.setWidthF(s.Px(0.5));
      painter.setPen(framePen);
      painter.drawRect(inner);
      painter.drawText(inner, Qt::AlignCenter, text);
    } else {
      const int flags = int(Grid::AlignmentOf(style)) | (style.multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
      if (!style.multiLine) painter.setFont(GridQt::FittedFont(painter.font(), text, inner.width(), painter.device()));
      painter.drawText(inner, flags, text);
    }
    painter.restore();
  }

  QPen gridPen(Qt::black);
  gridPen.setWidthF(s.Px(kGridLineWidth));
  for (const Placed& cell : placed) {
    const CellStyle& style = grid_.Style(cell.row, cell.col);
    const QRectF r = s.Rect(cell.rect.x(), cell.rect.y(), cell.rect.width(), cell.rect.height());
    if (print.gridLines) {
      painter.setPen(gridPen);
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      if (!(print.noBorder && cell.lastColumn)) painter.drawLine(r.topRight(), r.bottomRight());
      if (!(print.noBorder && cell.lastRow)) painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
    auto edge = [&](const Grid::BorderLine& line, QPointF a, QPointF b, QPointF inward) {
      if (line.style == Grid::LineStyle::None) return;
      QPen pen(colour ? GridQt::ToColor(line.color) : QColor(Qt::black));
      pen.setWidthF(s.Px(line.style == Grid::LineStyle::Thick ? 1.5 : line.style == Grid::LineStyle::Double ? 0.5 : 0.75));
      if (line.style == Grid::LineStyle::Dash) pen.setStyle(Qt::DashLine);
      if (line.style == Grid::LineStyle::Dot) pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      painter.drawLine(a, b);
      if (line.style == Grid::LineStyle::Double) {
        const QPointF shift = inward * s.Px(1.5);
        painter.drawLine(a + shift, b + shift);
      }
    };
    edge(style.borders.top, r.topLeft(), r.topRight(), QPointF(0, 1));
    edge(style.borders.bottom, r.bottomLeft(), r.bottomRight(), QPointF(0, -1));
    edge(style.borders.left, r.topLeft(), r.bottomLeft(), QPointF(1, 0));
    edge(style.borders.right, r.topRight(), r.bottomRight(), QPointF(-1, 0));
  }

  if (frame_.rowHeaderWidth > 0) {
    painter.setFont(GridQt::ToFont({}, grid_.Font()));
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
      if (PrintPagination::RowHeightPoints(grid_, frame_, r) <= 0) continue;
      const QRectF rect =
          s.Rect(0, topOf(r), frame_.rowHeaderWidth, PrintPagination::RowHeightPoints(grid_, frame_, r));
      painter.setPen(gridPen);
      painter.drawRect(rect);
      painter.setPen(Qt::black);
      painter.drawText(rect, Qt::AlignCenter, QString::number(r));
    }
  }

  if (print.pageBorder && right > cellsLeft) {
    QPen framePen(Qt::black);
    framePen.setWidthF(s.Px(1));
    painter.setPen(framePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(s.Rect(0, 0, right, bottom));
  }
}
