/*
 * Styles a grid for printing, hands it with its margins to the preview form and runs that form
 * modally. The public entry points settle only the owner window or the column headers, then go
 * through Show. The form is set up by static calls and gets the grid's address, not a copy, so
 * everything must be in place before ShowModal.
 */
#include "grid/ui/ModPrintReport.h"

#include <QApplication>
#include <exception>

#include "data/Messages.h"
#include "data/ModLog.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/GridModel.h"
#include "report/ReportPrintStyle.h"

namespace ModPrintReport {
namespace {

// Returns nothing, so a caller cannot tell that a print failed: a std::exception is logged and
// reported to the user here and goes no further.
void Show(GridModel& grid, const QString& header, const QString& footer, bool printColHeaders, double top, double left,
          double right, double bottom, int orientation, QWidget* owner) {
  try {
    // Without a printer the preview still opens: it says so itself and prints to a PDF file.
    ApplyReportStyle(grid, header, footer, printColHeaders, orientation);
    frmPrintPreview::SetSheetPrint(&grid);
    frmPrintPreview::CloseOpenWindow();
    frmPrintPreview::PrintMargin(top, left, right, bottom);
    frmPrintPreview::ShowModal(owner != nullptr ? owner : QApplication::activeWindow());
  } catch (const std::exception& error) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModPrintReport.ShowPrintPreview"),
                                            QString::fromLocal8Bit(error.what())));
    ModCommon::ShowInternalError(QStringLiteral("打印时"));
  }
}

}  // namespace

void ShowPrintPreview(GridModel& grid, const QString& header, const QString& footer, bool printColHeaders, double top,
                      double left, double right, double bottom, int orientation, QWidget* owner) {
  Show(grid, header, footer, printColHeaders, top, left, right, bottom, orientation, owner);
}

void ShowPrintPreview(SpreadGrid& grid, const QString& header, const QString& footer, bool printColHeaders, double top,
                      double left, double right, double bottom, int orientation, QWidget* owner) {
  // window() is never null, so Show's fallback to the active window is not reached from here.
  Show(grid.Model(), header, footer, printColHeaders, top, left, right, bottom, orientation,
       owner != nullptr ? owner : grid.window());
}

// The unnamed flag is ignored: a caller that passes false still gets the headers.
void ShowPrintPreviewWithHeaders(GridModel& grid, const QString& header, const QString& footer, bool,
                                 double top, double left, double right, double bottom, int orientation,
                                 QWidget* owner) {
  Show(grid, header, footer, true, top, left, right, bottom, orientation, owner);
}

}  // namespace ModPrintReport
