#include "app/ui/PicturePage.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "widgets/ui/WindowHelpers.h"

namespace {

// What is drawn on a canvas: the opaque part of each picture and each label's answer area (or its
// box), in the canvas's coordinates.
QRect DrawnPart(const QWidget* canvas) {
  QRect drawn;
  for (const QWidget* child : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(canvas)) continue;
    QRect part = child->rect();
    if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->pixmap().isNull()) {
      const QImage picture = label->pixmap().toImage();
      QRect opaque;
      for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          if (qAlpha(picture.pixel(x, y)) != 0) opaque |= QRect(x, y, 1, 1);
        }
      }
      part &= opaque;
    } else if (!child->mask().isEmpty()) {
      part = child->mask().boundingRect();
    }
    drawn |= part.translated(child->pos());
  }
  return drawn.isEmpty() ? canvas->rect() : drawn;
}

// Keeps what is drawn on the canvas in the middle of the page, and asks of the window only the room
// the drawing takes: the canvas keeps the size of its design, and much of it may be blank (a window
// that scrolled for blank margins would look as if something were out of sight).
class DrawingInTheMiddle : public QObject {
 public:
  DrawingInTheMiddle(QWidget* page, QWidget* canvas) : QObject(page), page_(page), canvas_(canvas) {
    page->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != page_) return false;
    // The pictures are in place once the page is about to be shown.
    if (event->type() == QEvent::Polish && drawn_.isEmpty()) {
      drawn_ = DrawnPart(canvas_);
      page_->setMinimumSize(drawn_.size() + QSize(2 * kMargin, 2 * kMargin));
      Place();
    } else if (event->type() == QEvent::Resize && !drawn_.isEmpty()) {
      Place();
    }
    return false;
  }

 private:
  static constexpr int kMargin = 10;

  void Place() {
    canvas_->move((page_->width() - drawn_.width()) / 2 - drawn_.left(),
                  (page_->height() - drawn_.height()) / 2 - drawn_.top());
  }

  QWidget* page_;
  QWidget* canvas_;
  QRect drawn_;
};

}  // namespace

QWidget* PreparePicturePage(QWidget* page, const QString& objectName, const QString& title, const QSize& canvasSize) {
  page->setObjectName(objectName);
  page->setWindowTitle(title);
  page->setWindowIcon(ModCommon::GetIcon());
  page->setMouseTracking(true);
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::white);
  page->setPalette(palette);

  auto* canvas = new QWidget(page);
  canvas->setObjectName(QStringLiteral("canvas"));
  canvas->setMouseTracking(true);
  canvas->setFixedSize(canvasSize);
  new DrawingInTheMiddle(page, canvas);
  return canvas;
}

QRect IconDisc(const QPointF& centre, qreal radius) {
  return QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).toAlignedRect();
}
