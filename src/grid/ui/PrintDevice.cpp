/*
 * Holds the program's shared printer, answers whether a printer exists and paints a grid's pages
 * on a given printer. The printer and the probe are function-local statics, made at first use, so
 * page settings left by one print are still set at the next.
 */
#include "grid/ui/PrintDevice.h"

#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "grid/ui/GridPageRenderer.h"
#include "report/GridModel.h"
#include "report/PrintPagination.h"

namespace PrintDevice {
namespace {

std::function<bool()>& Probe() {
  static std::function<bool()> probe;
  return probe;
}

}  // namespace

bool HasPrinter() {
  if (Probe()) return Probe()();
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void SetPrinterProbe(std::function<bool()> probe) { Probe() = std::move(probe); }

QPrinter& Printer() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// The page layout's size does not turn with the orientation: A4 gives 595 x 842 points on a
// landscape printer too.
QSizeF PortraitPaper(const QPrinter& printer) {
  QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Point);
  if (size.isEmpty()) size = QPageSize(QPageSize::A4).size(QPageSize::Point);
  return size;
}

Outcome PrintGrid(const GridModel& grid, QPrinter& printer) {
  Outcome outcome;
  printer.setFullPage(true);
  printer.setPageOrientation(grid.Print().Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
  const GridPageRenderer renderer(grid, GridPageRenderer::OrientedPaper(grid, PortraitPaper(printer)));
  const std::vector<int> pages = PrintPagination::PagesToPrint(grid, renderer.PageCount());
  if (pages.empty()) {
    outcome.error = QStringLiteral("没有要打印的页。");
    return outcome;
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    outcome.error = QStringLiteral("无法开始打印，请检查打印机。");
    return outcome;
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    // begin has already opened the first page. Indexes count from 0: if the last of 0, 1, 2 is
    // refused, the message names page 3 and `pages` stays 2.
    if (i > 0 && !printer.newPage()) {
      outcome.error = QStringLiteral("打印机拒绝了第%1页。").arg(pages[i] + 1);
      break;
    }
    renderer.Paint(painter, pages[i]);
    ++outcome.pages;
  }
  // end() stands first in the test so that it runs even after a refused page, whose error is then
  // kept.
  if (!painter.end() && outcome.error.isEmpty()) outcome.error = QStringLiteral("打印没有完成。");
  if (printer.printerState() == QPrinter::Error && outcome.error.isEmpty()) {
    outcome.error = QStringLiteral("打印机报告了错误。");
  }
  outcome.ok = outcome.error.isEmpty();
  return outcome;
}

}  // namespace PrintDevice
