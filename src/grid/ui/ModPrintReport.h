#pragma once

#include <QString>

class GridModel;
class SpreadGrid;
class QWidget;

// The print road every book and report takes: the report print style, the margins and the
// orientation go to the grid, then the print preview opens modally over `owner` (the active
// window when none is given) and the call returns when it is closed.
namespace ModPrintReport {

void ShowPrintPreview(GridModel& grid, const QString& header, const QString& footer, bool printColHeaders, double top,
                      double left, double right, double bottom, int orientation, QWidget* owner = nullptr);
void ShowPrintPreview(SpreadGrid& grid, const QString& header, const QString& footer, bool printColHeaders, double top,
                      double left, double right, double bottom, int orientation, QWidget* owner = nullptr);

// The same, with the column headers always printed.
void ShowPrintPreviewWithHeaders(GridModel& grid, const QString& header, const QString& footer, bool printColHeaders,
                                 double top, double left, double right, double bottom, int orientation,
                                 QWidget* owner = nullptr);

}  // namespace ModPrintReport
