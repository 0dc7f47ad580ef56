#include "grid/PrintDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "data/FileHelpers.h"
#include "grid/GridPageRenderer.h"
#include "report/GridModel.h"
#include "report/PrintPagination.h"

namespace PrintDevice {
namespace {

std::function<bool()>& Probe() {
  static std::function<bool()> probe;
  return probe;
}

// Whether the PDF file is on disk to its last line. Qt's PDF writer reports a finished document
// even when its buffered bytes could not be written (a full disk), so the file itself is asked:
// it must be flushed and end with the trailer a PDF ends with.
bool IsWholePdf(const QString& path) {
  if (!ModCommon::SyncToDisk(path, false)) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
  // The trailer lies within the last 1024 bytes of a PDF file.
  if (!file.seek(std::max<qint64>(0, file.size() - 1024))) return false;
  return file.readAll().contains("%%EOF");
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
    if (i > 0 && !printer.newPage()) {
      outcome.error = QStringLiteral("打印机拒绝了第%1页。").arg(pages[i] + 1);
      break;
    }
    renderer.Paint(painter, pages[i]);
    ++outcome.pages;
  }
  if (!painter.end() && outcome.error.isEmpty()) outcome.error = QStringLiteral("打印没有完成。");
  if (printer.printerState() == QPrinter::Error && outcome.error.isEmpty()) {
    outcome.error = QStringLiteral("打印机报告了错误。");
  }
  outcome.ok = outcome.error.isEmpty();
  return outcome;
}

Outcome PrintGridToPdf(const GridModel& grid, const QString& path, const QPageSize& paper) {
  Outcome outcome;
  const QString temp = ModCommon::CreateTempBeside(path);
  if (temp.isEmpty()) {
    outcome.error = QStringLiteral("无法在文件夹中写入文件：") + QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    return outcome;
  }
  {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(paper);
    pdf.setOutputFileName(temp);
    outcome = PrintGrid(grid, pdf);
  }
  if (outcome.ok && !IsWholePdf(temp)) {
    outcome.ok = false;
    outcome.error = QStringLiteral("文件没有完整写入：") + QDir::toNativeSeparators(path);
  }
  if (outcome.ok) {
    // A file that is replaced keeps who may read it.
    if (QFileInfo::exists(path)) QFile::setPermissions(temp, QFile::permissions(path));
    if (!ModCommon::RenameOver(temp, path)) {
      outcome.ok = false;
      outcome.error = QStringLiteral("无法保存文件：") + QDir::toNativeSeparators(path);
    }
  }
  if (!outcome.ok) QFile::remove(temp);
  return outcome;
}

}  // namespace PrintDevice
