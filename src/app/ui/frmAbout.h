#pragma once

#include <QDialog>

class QLabel;

// The About box: one picture with the version and release lines on it; a click or Esc closes it.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* owner = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
