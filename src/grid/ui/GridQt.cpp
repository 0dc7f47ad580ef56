#include "grid/ui/GridQt.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

#include "report/GridNumbers.h"

namespace GridQt {

QFont ToFont(const Grid::FontSpec& cell, const Grid::FontSpec& grid) {
  QFont font = QGuiApplication::font();
  const QString family = !cell.family.isEmpty() ? cell.family : grid.family;
  if (!family.isEmpty()) font.setFamilies({family});
  const double size = cell.pointSize > 0 ? cell.pointSize : grid.pointSize > 0 ? grid.pointSize : 9;
  font.setPointSizeF(size);
  font.setBold(cell.bold);
  font.setItalic(cell.italic);
  font.setUnderline(cell.underline);
  font.setStrikeOut(cell.strikeOut);
  return font;
}

double PixelsPerPoint(const QPaintDevice* device) {
  const double dpi = device != nullptr ? device->logicalDpiY() : 96.0;
  return dpi / 72.0;
}

bool IsFigure(const QString& text) {
  QString figure = text.trimmed();
  if (figure.endsWith(QLatin1Char('%'))) figure.chop(1);
  return GridNumbers::Parse(figure).has_value();
}

QFont FittedFont(const QFont& font, const QString& text, double width, const QPaintDevice* device) {
  if (width <= 0 || !IsFigure(text)) return font;
  auto* measured = const_cast<QPaintDevice*>(device);
  const auto advance = [&](const QFont& f) {
    return measured != nullptr ? QFontMetricsF(f, measured).horizontalAdvance(text)
                               : QFontMetricsF(f).horizontalAdvance(text);
  };
  double wide = advance(font);
  if (wide <= width) return font;
  // Glyph widths do not shrink exactly in step with the size (hinting rounds them), so the size
  // is brought down until the figure fits.
  QFont fitted = font;
  const bool inPixels = font.pointSizeF() <= 0;
  double size = inPixels ? font.pixelSize() : font.pointSizeF();
  for (int tries = 0; tries < 32 && wide > width && size > 1; ++tries) {
    size = std::max(1.0, size * std::min(0.97, width / wide));
    if (inPixels) {
      fitted.setPixelSize(std::max(1, int(size)));
    } else {
      fitted.setPointSizeF(size);
    }
    wide = advance(fitted);
  }
  return fitted;
}

double TextHeight(const QFont& font, const QString& text, double width, bool wrap, const QPaintDevice* device) {
  auto* measured = const_cast<QPaintDevice*>(device);
  const QFontMetricsF metrics = measured != nullptr ? QFontMetricsF(font, measured) : QFontMetricsF(font);
  // No glyph is wider than the line is high: a text that short stays on one line, unmeasured (a
  // ledger holds thousands of short explanations).
  if (!wrap || width <= 0 || (!text.contains(QLatin1Char('\n')) && text.size() * metrics.height() <= width)) {
    return metrics.height();
  }
  // Laid out as the cell draws it: each line as high as its fonts make it on the device, in whole
  // pixels there (a fallback font for Chinese makes a line higher than the cell's own font).
  QTextLayout layout(text, font, measured);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return height;
}

}  // namespace GridQt
