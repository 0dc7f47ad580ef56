#pragma once

#include <QLineEdit>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// A set name box: the symbols a set name must not hold cannot be typed, nothing can be pasted,
// and a right click empties the clipboard. Leading and trailing blanks go when it loses focus.
class WrapNameEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit WrapNameEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The fields of a set's parameters, laid out as the new-set dialog and the information view both
// show them. The owner wires the behaviour.
struct WrapInfoForm {
  WrapNameEdit* txtWrapName = nullptr;
  QLineEdit* txtAccLen = nullptr;
  QComboBox* ComboBillType = nullptr;
  QComboBox* ComboKJZD = nullptr;
  QComboBox* ComboQYGM = nullptr;
  QComboBox* ComboIndustry = nullptr;
  QComboBox* comProvince = nullptr;
  QComboBox* comCity = nullptr;
  QComboBox* comArea = nullptr;
  QLabel* lblIndustryRemark = nullptr;
  QComboBox* ComboBWBCode = nullptr;
  QLineEdit* txtBWBName = nullptr;
  QLineEdit* txtKJND = nullptr;
  QDateEdit* DTPickerZTQYRQ = nullptr;
  QRadioButton* optNet = nullptr;
  QPushButton* cmdDone = nullptr;
  QPushButton* cmdCancel = nullptr;
  QFrame* Picture1 = nullptr;

  // Builds every control into the dialog and fills the fixed lists.
  void Build(QDialog* dialog);

  static const QStringList& BillTypes();
  static const QStringList& Systems();
  static const QStringList& Sizes();
};

// The dialogs' own background colour.
void PaintDialog(QWidget* widget);
