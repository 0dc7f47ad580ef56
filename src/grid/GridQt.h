#pragma once

#include <QColor>
#include <QFont>

#include "report/GridTypes.h"

class QPaintDevice;

// The grid's plain colours and font descriptions as Qt sees them.
namespace GridQt {

inline QColor ToColor(Grid::Rgb rgb) { return QColor(Grid::RedOf(rgb), Grid::GreenOf(rgb), Grid::BlueOf(rgb)); }

// A cell's font: what the cell names, the rest from the grid's font, the rest from the
// application's. The point size is measured on whatever device the font is drawn on.
QFont ToFont(const Grid::FontSpec& cell, const Grid::FontSpec& grid);

// Device pixels per point of a paint device (1.33 on a 96-dpi screen).
double PixelsPerPoint(const QPaintDevice* device);

}  // namespace GridQt
