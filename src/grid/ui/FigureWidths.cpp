#include "grid/ui/FigureWidths.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "grid/ui/GridQt.h"
#include "report/GridModel.h"
#include "report/GridNumbers.h"

namespace FigureWidths {

namespace {

// What one style of cells holds in one column, gathered without formatting or measuring every
// cell: a long book holds tens of thousands of figures.
struct Gathered {
  bool numbers = false;
  double least = 0;  // of the number cells' values
  double most = 0;
  double written = -1;  // the widest figure written as text, by its estimated width
  QString writtenText;
};

// Pixel widths of the characters a figure is written with, in one style's font; 0 for any other.
class StyleMetrics {
 public:
  StyleMetrics(const QFont& font, QPaintDevice* device)
      : metrics_(device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font)) {
    for (const char ch : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ',', '.', '-', '+', '%', ' '}) {
      advances_[size_t(ch)] = metrics_.horizontalAdvance(QLatin1Char(ch));
    }
  }
  // The width of a text of figure characters by its characters alone; below 0 for other text.
  double Estimate(const QString& text) const {
    double width = 0;
    for (const QChar ch : text) {
      const double advance = ch.unicode() < advances_.size() ? advances_[ch.unicode()] : 0;
      if (advance <= 0) return -1;
      width += advance;
    }
    return width;
  }
  double Measure(const QString& text) const { return metrics_.horizontalAdvance(text); }

 private:
  QFontMetricsF metrics_;
  std::array<double, 128> advances_{};
};

}  // namespace

std::vector<int> Widest(const GridModel& grid, const QPaintDevice* device, int margin) {
  const int columns = grid.ColumnCount();
  std::vector<int> widest(size_t(std::max(0, columns)), 0);
  std::vector<bool> shown(widest.size());
  for (int c = 1; c <= columns; ++c) shown[size_t(c - 1)] = !grid.IsColumnHidden(c) && grid.ColumnWidth(c) > 0;
  // A grid has a handful of styles; cells of one style share their font.
  auto* measured = const_cast<QPaintDevice*>(device);
  std::unordered_map<const Grid::CellStyle*, StyleMetrics> metrics;
  const auto metricsOf = [&](const Grid::CellStyle& style) -> const StyleMetrics& {
    auto found = metrics.find(&style);
    if (found == metrics.end()) {
      found = metrics.emplace(&style, StyleMetrics(GridQt::ToFont(style.font, grid.Font()), measured)).first;
    }
    return found->second;
  };
  std::vector<std::unordered_map<const Grid::CellStyle*, Gathered>> gathered(widest.size());
  // Cells down a column mostly share one style: the last one found is asked first.
  std::vector<std::pair<const Grid::CellStyle*, Gathered*>> last(widest.size(), {nullptr, nullptr});
  const bool spans = !grid.Spans().empty();
  for (int r = 1; r <= grid.RowCount(); ++r) {
    if (!grid.IsRowWritten(r) || grid.IsRowHidden(r) || grid.RowHeight(r) <= 0) continue;
    for (int c = 1; c <= columns; ++c) {
      if (!shown[size_t(c - 1)]) continue;
      const Grid::CellStyle& style = grid.Style(r, c);
      if (style.multiLine || style.type == Grid::CellType::Check || style.type == Grid::CellType::Button) continue;
      const QString raw = grid.RawText(r, c);
      if (raw.isEmpty() || (spans && grid.SpanAt(r, c))) continue;
      auto& [lastStyle, lastGathered] = last[size_t(c - 1)];
      if (lastStyle != &style) {
        lastStyle = &style;
        lastGathered = &gathered[size_t(c - 1)][&style];
      }
      Gathered& into = *lastGathered;
      if (style.type == Grid::CellType::Number) {
        // Stored as plain digits: the extremes are the longest once formatted.
        bool read = false;
        const double value = raw.toDouble(&read);
        if (!read) continue;
        into.least = into.numbers ? std::min(into.least, value) : value;
        into.most = into.numbers ? std::max(into.most, value) : value;
        into.numbers = true;
        continue;
      }
      const double estimate = metricsOf(style).Estimate(raw);
      if (estimate > into.written && GridQt::IsFigure(raw)) {
        into.written = estimate;
        into.writtenText = raw;
      }
    }
  }
  for (int c = 1; c <= columns; ++c) {
    double wide = 0;
    for (const auto& [style, into] : gathered[size_t(c - 1)]) {
      const StyleMetrics& font = metricsOf(*style);
      if (into.numbers) {
        for (const double value : {into.least, into.most}) {
          wide = std::max(wide, font.Measure(GridNumbers::Format(value, style->number)));
        }
      }
      if (!into.writtenText.isEmpty()) wide = std::max(wide, font.Measure(into.writtenText));
    }
    // One pixel more than the text: glyphs are placed on whole device pixels when drawn.
    if (wide > 0) widest[size_t(c - 1)] = int(std::ceil(wide)) + 2 * margin + 1;
  }
  return widest;
}

std::vector<int> Share(const std::vector<int>& needs, int room) {
  std::vector<int> extra(needs.size(), 0);
  long long total = 0;
  for (const int need : needs) total += std::max(0, need);
  if (room <= 0 || total == 0) return extra;
  for (size_t c = 0; c < needs.size(); ++c) {
    const int need = std::max(0, needs[c]);
    extra[c] = total <= room ? need : int(static_cast<long long>(need) * room / total);
  }
  return extra;
}

}  // namespace FigureWidths
