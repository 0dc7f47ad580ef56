#include "app/ui/PicturePage.h"

#include <QGridLayout>
#include <QPalette>
#include <QWidget>

#include "app/ui/WindowHelpers.h"

QWidget* PreparePicturePage(QWidget* page, const QString& objectName, const QString& title, const QSize& canvasSize) {
  page->setObjectName(objectName);
  page->setWindowTitle(title);
  page->setWindowIcon(ModCommon::GetIcon());
  page->setMouseTracking(true);
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::white);
  page->setPalette(palette);

  // The page keeps its own size and stands in the middle of the window.
  auto* canvas = new QWidget(page);
  canvas->setObjectName(QStringLiteral("canvas"));
  canvas->setMouseTracking(true);
  canvas->setFixedSize(canvasSize);
  auto* grid = new QGridLayout(page);
  grid->addWidget(canvas, 0, 0, Qt::AlignCenter);
  return canvas;
}

QRect IconDisc(const QPointF& centre, qreal radius) {
  return QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).toAlignedRect();
}
