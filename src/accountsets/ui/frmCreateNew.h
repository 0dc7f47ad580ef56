#pragma once

#include <QDialog>

class QLineEdit;

// "生成新年度账套": rolls the open set into its next fiscal year. After a successful copy the
// dialog closes accepted and announces it; the program then returns to the logon.
class frmCreateNew : public QDialog {
  Q_OBJECT

 public:
  explicit frmCreateNew(QWidget* parent = nullptr);

 Q_SIGNALS:
  // The next year's file is there; whoever hosts the dialog sends the user back to the logon.
  void newYearCreated();

 private:
  void Confirm();

  QLineEdit* txtWrapName = nullptr;
};
