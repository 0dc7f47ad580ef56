#pragma once

#include <QLineEdit>

// A code or name box of the currency and project windows and the line-detail dialog: a code box
// takes only Latin letters and digits, a name box anything but the apostrophe, a party id none of
// * ' , - . / ; [ \ ] =, a number box only digits. None pastes (Ctrl+V, Shift+Insert, the middle button, a drop) and none has
// a context menu, so what is in a box was typed there.
class RestrictedEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum class Keys { AlphaNum, NoQuote, NoSymbol, Digits, Any };

  explicit RestrictedEdit(Keys keys, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool Accepts(const QString& text) const;

  Keys keys_;
};
