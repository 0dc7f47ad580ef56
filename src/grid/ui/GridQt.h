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

// A figure: a number as the grid writes it ("12,395,678.90", "-5"), or a percentage ("73.68%").
bool IsFigure(const QString& text);

// The font to draw a cell's single-line text with in a box `width` device pixels wide on
// `device`. A figure ("12,395,678.90", "-5", "73.68%") wider than the box gets a font small
// enough for every digit to fit, as a spreadsheet shrinks a figure to fit its cell: cut at the
// left it would read as another amount. Any other text keeps the font.
QFont FittedFont(const QFont& font, const QString& text, double width, const QPaintDevice* device);

// The height, in device pixels of `device`, that a cell's text takes drawn with the font in a box
// `width` device pixels wide: the lines it wraps to at that width where `wrap`, else one line.
double TextHeight(const QFont& font, const QString& text, double width, bool wrap, const QPaintDevice* device);

}  // namespace GridQt
