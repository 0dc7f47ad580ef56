#pragma once

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/GridModel.h"

// The print preview as the window tests meet it: a step run once it is up, and its sheet printed
// to a PDF the way the preview's own print does.
namespace PreviewPrint {

// Runs a step on the print preview once it is up (a wait box may stand before it).
inline void WhenPreview(std::function<void(QWidget*)> step) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QLatin1String("frmPrintPreview")) return;
    timer->stop();
    timer->deleteLater();
    step(modal);
  });
  timer->start();
}

// Every page of the sheet on A4 holds all its columns: a report a little wider than the paper
// prints shrunk to fit, never with a column left to pages of its own.
inline void ExpectAllColumnsOnEachPage(const GridModel& sheet) {
  const GridPageRenderer layout(sheet, GridPageRenderer::OrientedPaper(sheet, QPageSize(QPageSize::A4).size(QPageSize::Point)));
  ASSERT_GT(layout.PageCount(), 0);
  for (const PrintPagination::Page& page : layout.Pages()) {
    EXPECT_EQ(page.firstColumn, 1);
    EXPECT_EQ(page.lastColumn, sheet.ColumnCount()) << "a band of columns ends before the last";
  }
}

// The open preview's sheet printed on A4 to a PDF at `path`; all its columns must fit each page.
inline void SheetToPdf(const QString& path) {
  GridModel* sheet = frmPrintPreview::SheetPrint();
  ASSERT_NE(sheet, nullptr);
  ExpectAllColumnsOnEachPage(*sheet);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(path);
  const PrintDevice::Outcome outcome = PrintDevice::PrintGrid(*sheet, printer);
  EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
}

}  // namespace PreviewPrint
