/*
 * Shows one page of a bound grid as a picture in a scroll area. Bind builds the renderer that
 * holds the layout; page, zoom and key changes then end in ShowPage, which has RenderPage draw the
 * current page anew at the zoomed resolution. Pages count from 1 here and from 0 in the renderer.
 */
#include "grid/ui/PrintPreviewPane.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/PrintDevice.h"
#include "report/GridModel.h"

PrintPreviewPane::PrintPreviewPane(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("SP"));
  setAlignment(Qt::AlignCenter);
  setBackgroundRole(QPalette::Dark);
  setFocusPolicy(Qt::StrongFocus);
  sheet_ = new QLabel(this);
  sheet_->setAlignment(Qt::AlignCenter);
  auto* shadow = new QGraphicsDropShadowEffect(sheet_);
  shadow->setBlurRadius(12);
  shadow->setOffset(3, 3);
  sheet_->setGraphicsEffect(shadow);
  setWidget(sheet_);
}

// Defined here because the unique_ptr needs the complete GridPageRenderer to delete it.
PrintPreviewPane::~PrintPreviewPane() = default;

// A null grid unbinds: no pages, current page 0 and a cleared sheet. The signal is sent even if
// the page number stays the same.
void PrintPreviewPane::Bind(GridModel* grid) {
  grid_ = grid;
  renderer_.reset();
  if (grid != nullptr) {
    const QSizeF paper = GridPageRenderer::OrientedPaper(*grid, PrintDevice::PortraitPaper(PrintDevice::Printer()));
    renderer_ = std::make_unique<GridPageRenderer>(*grid, paper);
  }
  current_ = PageCount() > 0 ? 1 : 0;
  ShowPage();
  Q_EMIT currentPageChanged(current_);
}

// grid_ turns null by itself when the grid is destroyed, while renderer_ stays, so both are
// checked before the renderer is used.
int PrintPreviewPane::PageCount() const { return renderer_ != nullptr && grid_ != nullptr ? renderer_->PageCount() : 0; }

void PrintPreviewPane::SetCurrentPage(int page) {
  if (PageCount() == 0) return;
  page = std::clamp(page, 1, PageCount());
  if (page == current_) return;
  current_ = page;
  ShowPage();
  Q_EMIT currentPageChanged(current_);
}

void PrintPreviewPane::SetZoomPercent(int percent) {
  zoom_ = std::clamp(percent, 5, 500);
  ShowPage();
}

QImage PrintPreviewPane::RenderPage(int page, double dpi) const {
  if (renderer_ == nullptr || grid_ == nullptr || page < 1 || page > PageCount()) return QImage();
  const QSizeF paper = renderer_->PaperSize();
  // Points to pixels: 595 x 842 points at 96 dpi give 793 x 1123. The dots per metre set below
  // (3780 at 96 dpi) tell a painter the same resolution.
  QImage image(int(std::lround(paper.width() * dpi / 72)), int(std::lround(paper.height() * dpi / 72)),
               QImage::Format_RGB32);
  const int dotsPerMeter = int(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer_->Paint(painter, page - 1);
  return image;
}

void PrintPreviewPane::ShowPage() {
  if (current_ == 0 || grid_ == nullptr) {
    sheet_->clear();
    sheet_->resize(0, 0);
    return;
  }
  // Zoom scales the resolution, not a finished picture: 150% on a 96-dpi screen draws at 144 dpi.
  const double dpi = logicalDpiY() * zoom_ / 100.0;
  sheet_->setPixmap(QPixmap::fromImage(RenderPage(current_, dpi)));
  sheet_->adjustSize();
}

void PrintPreviewPane::keyPressEvent(QKeyEvent* event) {
  // At either end SetCurrentPage clamps the number back to the current page, and nothing is
  // redrawn.
  if (event->key() == Qt::Key_PageDown && event->modifiers() == Qt::NoModifier) {
    SetCurrentPage(current_ + 1);
  } else if (event->key() == Qt::Key_PageUp && event->modifiers() == Qt::NoModifier) {
    SetCurrentPage(current_ - 1);
  } else {
    QScrollArea::keyPressEvent(event);
  }
}
