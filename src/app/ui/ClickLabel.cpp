#include "app/ui/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setMouseTracking(true); }

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  down_ = event->button() == Qt::LeftButton;
  Q_EMIT pressed(event->button());
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  Q_EMIT released(event->button());
  const bool click = down_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  down_ = false;
  if (click && isEnabled()) Q_EMIT clicked();
  QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  Q_EMIT doubleClicked();
  QLabel::mouseDoubleClickEvent(event);
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
  Q_EMIT mouseMoved();
  // Taken here: the page behind a label must not see the mouse as being over the bare page.
  event->accept();
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  if (!icon_.isNull()) {
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.45);
    const qreal ratio = icon_.devicePixelRatio();
    const QSizeF size = icon_.size() / ratio;
    painter.drawPixmap(QPointF((width() - size.width()) / 2.0, 4), icon_);
  }
  QLabel::paintEvent(event);
}
