#pragma once

#include <QLineEdit>

// The content box of a voucher template: "%" and the apostrophe are dropped as they are typed or
// composed (ModCommon::IsSpecialChar), without a message; nothing is pasted into it.
class TemplateTextBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit TemplateTextBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};
