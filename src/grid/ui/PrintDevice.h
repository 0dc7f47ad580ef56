#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

class GridModel;
class QPrinter;

// The printer every grid prints on and whether the system has one at all.
namespace PrintDevice {

// True when at least one printer is installed. Tests replace the question; an empty function
// asks the system again.
bool HasPrinter();
void SetPrinterProbe(std::function<bool()> probe);

// The shared printer: the system's default printer, or the one picked in the printer dialog.
QPrinter& Printer();

// A4 in points when the printer names no paper.
QSizeF PortraitPaper(const QPrinter& printer);

struct Outcome {
  bool ok = false;
  int pages = 0;   // pages sent
  QString error;   // why nothing or not everything was printed
};

// Prints the pages of the grid's print range on the printer, in the grid's orientation, with
// the margins measured from the paper's edge.
Outcome PrintGrid(const GridModel& grid, QPrinter& printer);

}  // namespace PrintDevice
