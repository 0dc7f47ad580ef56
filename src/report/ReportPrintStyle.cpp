/*
 * Both functions overwrite print settings reached through the grid. Neither touches the page
 * range, and applying the style leaves the margins alone, so the two can be called in either
 * order.
 */
#include "report/ReportPrintStyle.h"

#include "report/GridModel.h"

namespace ModPrintReport {

void ApplyReportStyle(GridModel& grid, const QString& header, const QString& footer, bool printColHeaders,
                      int orientation) {
  Grid::PrintSettings& print = grid.Print();
  print.headerShading = false;
  print.noBorder = false;
  print.pageBorder = true;
  print.columnHeaders = printColHeaders;
  print.rowHeaders = false;
  print.colour = false;
  print.gridLines = true;
  print.header = header;
  print.footer = footer;
  print.orientation = orientation;
}

void SetMarginsInches(GridModel& grid, double top, double left, double right, double bottom) {
  Grid::PrintSettings& print = grid.Print();
  // Half an inch becomes 0.5 * 1440 = 720 twips, the default margin.
  print.marginTop = top * Grid::PrintSettings::kTwipsPerInch;
  print.marginLeft = left * Grid::PrintSettings::kTwipsPerInch;
  print.marginRight = right * Grid::PrintSettings::kTwipsPerInch;
  print.marginBottom = bottom * Grid::PrintSettings::kTwipsPerInch;
}

}  // namespace ModPrintReport
