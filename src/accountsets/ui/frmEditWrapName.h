#pragma once

#include <QDialog>

#include "accountsets/AccountWrap.h"

class QLineEdit;
class QPushButton;

// The rename dialog "修改账套名称".
class frmEditWrapName : public QDialog {
  Q_OBJECT

 public:
  frmEditWrapName(const ClsWrap& wrap, QWidget* parent = nullptr);

  // Returns the new name after a rename, otherwise the set's old name.
  static QString ShowForm(const ClsWrap& wrap, QWidget* parent = nullptr);
  QString Result() const { return done_ ? newName_ : wrap_.Named; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ok();

  ClsWrap wrap_;
  bool done_ = false;
  QString newName_;
  QLineEdit* TxtWrapName = nullptr;
};
