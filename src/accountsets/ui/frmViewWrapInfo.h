/*
 * A dialog that is already filled when its constructor returns, and that hands out its form by
 * const reference.
 */
#pragma once

#include <QDialog>

#include "accountsets/ui/WrapInfoForm.h"

// "账套信息查看": the open set's parameters, read-only.
class frmViewWrapInfo : public QDialog {
  Q_OBJECT

 public:
  explicit frmViewWrapInfo(QWidget* parent = nullptr);
  static void ShowForm(QWidget* parent);

  const WrapInfoForm& Form() const { return form_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load();

  WrapInfoForm form_;
};
