#include "app/ui/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <algorithm>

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

void ClickLabel::AnswerOnlyOver(const QRect& icon) {
  answerIcon_ = icon;
  KeepAnswerArea();
}

// Where the caption's lines stand: the text's block as the label lays it out, less the blank
// lines above the caption, as wide as its longest line.
QRect ClickLabel::CaptionPlace() const {
  const QStringList lines = text().split(QLatin1Char('\n'));
  qsizetype blank = 0;
  while (blank < lines.size() && lines.at(blank).trimmed().isEmpty()) ++blank;
  const QFontMetrics metrics = fontMetrics();
  int width = 0;
  for (qsizetype i = blank; i < lines.size(); ++i) width = std::max(width, metrics.horizontalAdvance(lines.at(i)));
  const QRect block = style()->itemTextRect(metrics, contentsRect(), int(alignment()), isEnabled(), text());
  const int top = block.top() + int(blank) * metrics.lineSpacing();
  int left = block.left();
  if (alignment() & Qt::AlignHCenter) left = block.left() + (block.width() - width) / 2;
  if (alignment() & Qt::AlignRight) left = block.right() + 1 - width;
  return QRect(left, top, width, block.bottom() + 1 - top);
}

void ClickLabel::KeepAnswerArea() {
  if (!answerIcon_) return;
  // A pixel or two around the glyphs, as the eye takes them.
  setMask(QRegion(CaptionPlace().adjusted(-2, -2, 2, 2)) | QRegion(*answerIcon_));
}

void ClickLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  KeepAnswerArea();
}

void ClickLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) KeepAnswerArea();
}
