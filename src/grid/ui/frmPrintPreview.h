#pragma once

#include <QDialog>

class GridModel;
class PrintPreviewPane;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "打印预览": the printed pages of one grid, with paging, zoom, print setup and printing of all
// pages, the page on display or a range of pages. The grid and the margins it is given belong to
// the preview as a whole, not to one window: they are set before a window opens and are found
// again when the next one opens.
class frmPrintPreview : public QDialog {
  Q_OBJECT

 public:
  // The grid to preview and print; setting it also sets the grid to print all its pages.
  static void SetSheetPrint(GridModel* grid);
  static GridModel* SheetPrint();
  // Margins in inches (top, left, right, bottom), given to the grid when a window opens.
  static void PrintMargin(double top, double left, double right, double bottom);
  // The preview window that is open, if any, and closing it.
  static frmPrintPreview* OpenWindow();
  static void CloseOpenWindow();
  // Opens a window for the current grid, maximised: modally (returns when it is closed) or not.
  static void ShowModal(QWidget* owner);
  static frmPrintPreview* ShowModeless(QWidget* owner);

  explicit frmPrintPreview(QWidget* parent = nullptr);
  ~frmPrintPreview() override;

  // "current page/page count" into the page counter.
  void UpdatePageCount();
  PrintPreviewPane* Preview() const { return SP; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Open();
  void ApplyButtonRule();
  void PreviousPage();
  void NextPage();
  void ZoomChosen(int index);
  void RangeChosen();
  // The range check; the message it failed with, or "".
  QString RangeError() const;
  void PrintPages();
  void OpenPrintSetup();
  void ShowPrinterState();

  QFrame* fraButton = nullptr;
  QPushButton* btnPreviousPage = nullptr;
  QPushButton* btnNextPage = nullptr;
  QComboBox* cmbZoom = nullptr;
  QPushButton* cmdPrintSetup = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* lblPage = nullptr;
  QPushButton* btnPrint = nullptr;
  QFrame* fraRange = nullptr;
  QRadioButton* Option1[3] = {};
  QLineEdit* txtPage[2] = {};
  QLabel* lblTo = nullptr;
  QLabel* lblPrinter = nullptr;
  PrintPreviewPane* SP = nullptr;
};
