#pragma once

#include <QLabel>
#include <QPixmap>
#include <optional>

// A label (or picture) that answers the mouse: clicks, double clicks, moves, presses and releases.
// It can carry an icon drawn above its text, for labels that stand on their own.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent = nullptr);
  ClickLabel(const QString& text, QWidget* parent = nullptr);

  void SetIcon(const QPixmap& icon) {
    icon_ = icon;
    update();
  }

  // A picture page's label is a tall box of blank lines over its caption, and the boxes of a page
  // may overlap: from now on the label answers the mouse only over its caption's glyphs and over
  // `icon` (its icon's place, in the label's own coordinates; the label grows to hold it), and a
  // point beside them reaches what lies below. A press let go off them runs nothing.
  void AnswerOnlyOver(const QRect& icon);

 Q_SIGNALS:
  void clicked();
  void doubleClicked();
  void mouseMoved();
  void pressed(Qt::MouseButton button);
  void released(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QRect CaptionPlace() const;
  bool AnswersAt(const QPoint& point) const;
  void KeepAnswerArea();

  QPixmap icon_;
  std::optional<QRect> answerIcon_;  // set when the label answers only over its caption and icon
  bool down_ = false;
};
