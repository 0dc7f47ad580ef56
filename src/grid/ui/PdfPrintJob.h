#pragma once

#include <QPageSize>
#include <QPainter>
#include <QString>
#include <memory>

#include "grid/ui/PrintDevice.h"

class GridModel;
class QPrinter;

namespace PrintDevice {

// The pages of one or more grids, in order, as one PDF file. They are written to a new file beside
// `path` that takes its name only at Finish, once it is whole on disk: a print that cannot be
// written (a full or read-only volume), or a job dropped unfinished, leaves a file of that name as
// it was and takes its own away.
class PdfJob {
 public:
  PdfJob(QString path, const QPageSize& paper);
  ~PdfJob();
  PdfJob(const PdfJob&) = delete;
  PdfJob& operator=(const PdfJob&) = delete;

  // Appends the pages of the grid's print range, in the grid's orientation. A page the writer
  // refuses gives the whole job up: it then writes nothing and Finish fails.
  Outcome Add(const GridModel& grid);
  // Gives the file its name; `pages` counts every page added. A job that added no page writes
  // nothing and succeeds.
  Outcome Finish();

 private:
  bool Start(QString* error);
  void Drop();

  QString path_;
  QPageSize paper_;
  QString temp_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  int pages_ = 0;
  bool broken_ = false;
};

// Prints the same pages as PrintGrid as one PDF file on the paper, as a PdfJob of one grid.
Outcome PrintGridToPdf(const GridModel& grid, const QString& path, const QPageSize& paper);

// A print of one or more grids on the shared printer. On a printer each grid is a job of its own.
// When the printer dialog sent the output to a file, the grids go into that one file as a PdfJob,
// so that a second grid does not write over the first and a failed write does not leave half a
// file under the chosen name.
class SharedPrint {
 public:
  SharedPrint();
  Outcome Add(const GridModel& grid);
  // Nothing to do on a printer; the file takes its name.
  Outcome Finish();

 private:
  std::unique_ptr<PdfJob> file_;
};

// One grid on the shared printer, as a SharedPrint.
Outcome PrintOnSharedPrinter(const GridModel& grid);

// Why the file the printer dialog sent the shared printer's output to may not be written (it is one
// the program keeps: KeptFiles); "" where it may, or where the output goes to a printer. Said before
// a print begins, so that the refusal is not told as one sheet's failure among many.
QString OutputFileRefusal();

}  // namespace PrintDevice
