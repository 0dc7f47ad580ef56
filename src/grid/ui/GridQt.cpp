#include "grid/ui/GridQt.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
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

}  // namespace GridQt
