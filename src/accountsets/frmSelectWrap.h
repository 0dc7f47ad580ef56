#pragma once

#include <QDialog>

// The account-set chooser "账套管理".
class frmSelectWrap : public QDialog {
  Q_OBJECT

 public:
  // Shows the chooser modally over the caller. Returns 0 when a set and year were opened on the
  // shared connection and made ModCommon::CurrentWrap (the caller then shows or rebuilds the
  // main window), -1 when the user cancelled (nothing changed).
  static int ShowForm(QWidget* caller);

  explicit frmSelectWrap(QWidget* parent = nullptr);
  ~frmSelectWrap() override;
};
