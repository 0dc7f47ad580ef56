#pragma once

#include <QLabel>
#include <QPixmap>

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

 private:
  QPixmap icon_;
  bool down_ = false;
};
