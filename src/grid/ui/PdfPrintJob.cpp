#include "grid/ui/PdfPrintJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

#include "data/FileHelpers.h"
#include "data/FileModes.h"
#include "data/KeptFiles.h"
#include "grid/ui/GridPageRenderer.h"
#include "report/GridModel.h"
#include "report/PrintPagination.h"

namespace PrintDevice {
namespace {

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

Outcome Failed(const QString& error) {
  Outcome outcome;
  outcome.error = error;
  return outcome;
}

}  // namespace

PdfJob::PdfJob(QString path, const QPageSize& paper)
    : path_(std::move(path)), paper_(paper.isValid() ? paper : QPageSize(QPageSize::A4)) {}

PdfJob::~PdfJob() { Drop(); }

void PdfJob::Drop() {
  if (painter_.isActive()) painter_.end();
  printer_.reset();
  if (!temp_.isEmpty()) QFile::remove(temp_);
  temp_.clear();
}

bool PdfJob::Start(QString* error) {
  if (*error = KeptFiles::RefusalFor(path_); !error->isEmpty()) return false;
  temp_ = ModCommon::CreateTempBeside(path_);
  if (temp_.isEmpty()) {
    *error = QStringLiteral("无法在文件夹中写入文件：") + QDir::toNativeSeparators(QFileInfo(path_).absolutePath());
    return false;
  }
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setPageSize(paper_);
  printer_->setFullPage(true);
  printer_->setOutputFileName(temp_);
  return true;
}

Outcome PdfJob::Add(const GridModel& grid) {
  const GridPageRenderer renderer(grid, GridPageRenderer::OrientedPaper(grid, paper_.size(QPageSize::Point)));
  const std::vector<int> pages = PrintPagination::PagesToPrint(grid, renderer.PageCount());
  if (pages.empty()) return Failed(QStringLiteral("没有要打印的页。"));
  if (broken_) return Failed(QStringLiteral("打印没有完成。"));
  QString error;
  if (!printer_ && !Start(&error)) return Failed(error);
  // A PDF may change its orientation from one page to the next.
  printer_->setPageOrientation(grid.Print().Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!painter_.isActive() && !painter_.begin(printer_.get())) {
    Drop();
    return Failed(QStringLiteral("无法开始打印，请检查打印机。"));
  }
  Outcome outcome;
  for (const int page : pages) {
    if (pages_ > 0 && !printer_->newPage()) {
      // Half a grid must not end up in the file: the whole job is given up.
      Drop();
      broken_ = true;
      return Failed(QStringLiteral("打印机拒绝了第%1页。").arg(page + 1));
    }
    renderer.Paint(painter_, page);
    ++pages_;
    ++outcome.pages;
  }
  outcome.ok = true;
  return outcome;
}

Outcome PdfJob::Finish() {
  if (broken_) return Failed(QStringLiteral("打印没有完成。"));
  Outcome outcome;
  if (!painter_.isActive()) {
    Drop();
    outcome.ok = true;
    return outcome;
  }
  outcome.pages = pages_;
  if (!painter_.end() || printer_->printerState() == QPrinter::Error) {
    outcome.error = QStringLiteral("打印没有完成。");
  } else if (!IsWholePdf(temp_)) {
    outcome.error = QStringLiteral("文件没有完整写入：") + QDir::toNativeSeparators(path_);
  } else {
    // A file that is replaced keeps who may read it.
    const int kept = FileModes::ModeOf(path_);
    if (kept >= 0) FileModes::SetMode(temp_, static_cast<mode_t>(kept) & 0777);
    if (ModCommon::RenameOver(temp_, path_)) {
      temp_.clear();
      outcome.ok = true;
    } else {
      outcome.error = QStringLiteral("无法保存文件：") + QDir::toNativeSeparators(path_);
    }
  }
  Drop();
  return outcome;
}

QString OutputFileRefusal() { return KeptFiles::RefusalFor(Printer().outputFileName()); }

Outcome PrintGridToPdf(const GridModel& grid, const QString& path, const QPageSize& paper) {
  PdfJob job(path, paper);
  const Outcome added = job.Add(grid);
  return added.ok ? job.Finish() : added;
}

SharedPrint::SharedPrint() {
  // Qt sends the printer's output to a file whenever it names one.
  const QString file = Printer().outputFileName();
  if (!file.isEmpty()) file_ = std::make_unique<PdfJob>(file, Printer().pageLayout().pageSize());
}

Outcome SharedPrint::Add(const GridModel& grid) { return file_ ? file_->Add(grid) : PrintGrid(grid, Printer()); }

Outcome SharedPrint::Finish() {
  if (file_) return file_->Finish();
  Outcome outcome;
  outcome.ok = true;
  return outcome;
}

Outcome PrintOnSharedPrinter(const GridModel& grid) {
  SharedPrint print;
  Outcome outcome = print.Add(grid);
  if (!outcome.ok) return outcome;
  const Outcome finished = print.Finish();
  if (!finished.ok) return finished;
  return outcome;
}

}  // namespace PrintDevice
