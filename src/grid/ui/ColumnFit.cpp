/*
 * Finds how many pixels each column of a grid should gain to show its text or may give up because
 * it is empty. Measure scans the visible written rows into a Contents, and GiveWay compares that
 * with the current widths. The result is a list of changes; no width is set here.
 */
#include "grid/ui/ColumnFit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "grid/ui/GridQt.h"
#include "report/GridModel.h"

namespace ColumnFit {

// A widest text of 40.2 pixels with a margin of 3 gives 41 + 6 + 1 = 48.
Contents Measure(const GridModel& grid, const QPaintDevice* device, int margin) {
  const int columns = std::max(0, grid.ColumnCount());
  Contents contents{std::vector<bool>(size_t(columns), false), std::vector<int>(size_t(columns), 0)};
  std::vector<bool> shown(size_t(columns), false);
  for (int c = 1; c <= columns; ++c) shown[size_t(c - 1)] = !grid.IsColumnHidden(c) && grid.ColumnWidth(c) > 0;
  std::vector<bool> holds(size_t(columns), false);
  std::vector<double> widest(size_t(columns), 0);
  // A grid has a handful of styles; cells of one style share their font.
  auto* measured = const_cast<QPaintDevice*>(device);
  // Keyed by the style's address, so cells share an entry only when they share the style object.
  std::unordered_map<const Grid::CellStyle*, QFontMetricsF> fonts;
  const auto fontOf = [&](const Grid::CellStyle& style) -> const QFontMetricsF& {
    auto found = fonts.find(&style);
    if (found == fonts.end()) {
      const QFont font = GridQt::ToFont(style.font, grid.Font());
      found = fonts.emplace(&style, measured != nullptr ? QFontMetricsF(font, measured) : QFontMetricsF(font)).first;
    }
    return found->second;
  };
  const bool spans = !grid.Spans().empty();
  int rowsSeen = 0;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    if (!grid.IsRowWritten(r) || grid.IsRowHidden(r) || grid.RowHeight(r) <= 0) continue;
    ++rowsSeen;
    for (int c = 1; c <= columns; ++c) {
      if (!shown[size_t(c - 1)]) continue;
      const Grid::CellStyle& style = grid.Style(r, c);
      if (style.type == Grid::CellType::Check || style.type == Grid::CellType::Button) {
        holds[size_t(c - 1)] = true;
        continue;
      }
      // A list blanks its zero amounts with a space: the cell shows nothing.
      if (grid.RawText(r, c).trimmed().isEmpty()) continue;
      holds[size_t(c - 1)] = true;
      // These cells keep a column from counting as empty but do not ask for width.
      if (style.type == Grid::CellType::Number || style.multiLine || (spans && grid.SpanAt(r, c))) continue;
      widest[size_t(c - 1)] = std::max(widest[size_t(c - 1)], fontOf(style).horizontalAdvance(grid.Text(r, c)));
    }
  }
  for (int c = 1; c <= columns; ++c) {
    // Without a visible written row nothing is known, so no column is called empty.
    contents.empty[size_t(c - 1)] = rowsSeen > 0 && shown[size_t(c - 1)] && !holds[size_t(c - 1)];
    // One pixel more than the text: glyphs are placed on whole device pixels when drawn.
    if (widest[size_t(c - 1)] > 0)
      contents.widestText[size_t(c - 1)] = int(std::ceil(widest[size_t(c - 1)])) + 2 * margin + 1;
  }
  return contents;
}

// Fixed columns get 0. An empty column 80 wide with a header of 50 gets -30. Text needing 120
// under a limit of 200 gives that column +40, but one already 150 wide gets 0, as filled columns
// never shrink.
std::vector<int> GiveWay(const Contents& contents, const std::vector<int>& own, const std::vector<int>& header,
                         const std::vector<bool>& fixed, int widest) {
  std::vector<int> change(own.size(), 0);
  for (size_t c = 0; c < own.size(); ++c) {
    if (fixed[c]) continue;
    if (contents.empty[c]) {
      change[c] = std::min(0, header[c] - own[c]);
    } else {
      change[c] = std::max(0, std::min(contents.widestText[c], widest) - own[c]);
    }
  }
  return change;
}

}  // namespace ColumnFit
