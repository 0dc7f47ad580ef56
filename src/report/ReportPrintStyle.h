#pragma once

#include <QString>

class GridModel;

namespace ModPrintReport {

// The print options every book and report prints with: no header shading, the closing line
// drawn, a border around the page's cells, column headers as asked, no row numbers, black on
// white, grid lines, and the given header and footer texts (header code language). Orientation
// 0 is the printer's default, 1 portrait, 2 landscape.
void ApplyReportStyle(GridModel& grid, const QString& header, const QString& footer, bool printColHeaders,
                      int orientation);

// Margins given in inches, kept in twips.
void SetMarginsInches(GridModel& grid, double top, double left, double right, double bottom);

}  // namespace ModPrintReport
