#pragma once

#include <QDialog>

class GridModel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "打印设置": orientation and page margins (in inches) of the grid the preview shows, and the
// system's printer dialog. Confirming writes them into the grid's print settings; cancelling
// changes nothing.
class frmPrintSetup : public QDialog {
  Q_OBJECT

 public:
  explicit frmPrintSetup(QWidget* parent = nullptr);

  // The grid whose settings the dialog shows and edits.
  void SetSheetPrint(GridModel* grid);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Confirm();
  void PrinterSetup();

  GridModel* grid_ = nullptr;
  QGroupBox* fraOrientation = nullptr;
  QRadioButton* porientation[2] = {};
  QGroupBox* fraMargin = nullptr;
  QLineEdit* pagemargin[4] = {};  // left, right, top, bottom
  QPushButton* cmdprint = nullptr;
  QPushButton* cmdPrinterSetup = nullptr;
  QPushButton* cmdCancel = nullptr;
};
