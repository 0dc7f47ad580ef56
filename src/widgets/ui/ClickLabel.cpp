#include "widgets/ui/ClickLabel.h"

#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QStyle>
#include <QTextLayout>

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setMouseTracking(true); }

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  down_ = event->button() == Qt::LeftButton;
  Q_EMIT pressed(event->button());
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  Q_EMIT released(event->button());
  const bool click = down_ && event->button() == Qt::LeftButton && AnswersAt(event->position().toPoint());
  down_ = false;
  if (click && isEnabled()) Q_EMIT clicked();
  QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  Q_EMIT doubleClicked();
  // The second press of a double click, as a button takes it; the widget behind the label (the
  // accounting page's strip folds away on a double click) never sees it.
  mousePressEvent(event);
  event->accept();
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
  // The label holds the whole of its icon, so that all of it answers; the icon is centred over the
  // caption, so the caption keeps its place.
  const QRect held = rect() | icon;
  if (held != rect()) setGeometry(QRect(pos() + held.topLeft(), held.size()));
  answerIcon_ = icon.translated(-held.topLeft());
  KeepAnswerArea();
}

bool ClickLabel::AnswersAt(const QPoint& point) const {
  return answerIcon_ ? mask().contains(point) : rect().contains(point);
}

// Where the caption's glyphs stand as the label lays its text out: each line laid in the label's
// font (and whatever fonts draw its characters), placed in the text's block as the style places it;
// blank lines take room but draw nothing.
QRect ClickLabel::CaptionPlace() const {
  const QRect block = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(), text());
  QString lines = text();
  lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(lines, font());
  layout.beginLayout();
  qreal top = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(block.width() + 1e6);
    line.setPosition(QPointF(0, top));
    top += line.height();
  }
  layout.endLayout();
  QRectF glyphs;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    QPointF shift(block.left(), block.top());
    if (alignment() & Qt::AlignHCenter) shift.rx() += (block.width() - line.naturalTextWidth()) / 2;
    if (alignment() & Qt::AlignRight) shift.rx() += block.width() - line.naturalTextWidth();
    for (const QGlyphRun& run : line.glyphRuns()) {
      const QRawFont drawing = run.rawFont();
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g) {
        glyphs |= drawing.boundingRect(indexes.at(g)).translated(positions.at(g) + shift);
      }
    }
  }
  return glyphs.toAlignedRect();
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
