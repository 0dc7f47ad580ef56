/*
 * Turns grid font descriptions and paint devices into Qt fonts and scale factors, with a fallback
 * for whatever is left unset.
 */
#include "grid/GridQt.h"

#include <QGuiApplication>
#include <QPaintDevice>

namespace GridQt {

QFont ToFont(const Grid::FontSpec& cell, const Grid::FontSpec& grid) {
  QFont font = QGuiApplication::font();
  const QString family = !cell.family.isEmpty() ? cell.family : grid.family;
  if (!family.isEmpty()) font.setFamilies({family});
  // Zero or less counts as unset; with neither size given the font is 9 points, whatever the
  // application's size.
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

}  // namespace GridQt
