#pragma once

#include <QDialog>
#include <array>

#include "desk/Calculator.h"

class QEvent;
class QLineEdit;
class QListWidget;
class QPushButton;

// "累加器": the adding machine. Amounts typed on its keypad or keyboard are added to or taken
// from a running sum, written on a tape and counted; 确定(&N) hands the sum and the count to the
// window that opened it (see CalculatorLink) and closes. The rules are Calculator::Machine's; the
// window routes keys and shows the machine's state.
class frmCalculator : public QDialog {
  Q_OBJECT

 public:
  explicit frmCalculator(QWidget* parent = nullptr);
  ~frmCalculator() override;

  // 确定(&N): asks, checks the limit and hands the result back; closes only once the receiving
  // window has written it.
  void Return();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  // Every control sees its keys here first, as the keypad would take them.
  bool KeyPressed(int key, const QString& text, Qt::KeyboardModifiers modifiers);

  void Digit(int digit);
  void Point();
  void Plus();
  void Minus();
  void Equals();
  void ClearEntry();
  void ClearAll();
  void Backspace();
  // Esc: the entry goes and the window closes; nothing is handed back.
  void Leave();
  void Refresh();
  // After every key the hidden default button has the focus: Enter and Space then mean =.
  void Rest();

  Calculator::Machine machine_;

  QLineEdit* txtResult = nullptr;
  QLineEdit* txtTime = nullptr;
  QListWidget* listNote = nullptr;
  std::array<QPushButton*, 10> btnDigits{};
  QPushButton* btnAdd = nullptr;
  QPushButton* btnMinus = nullptr;
  QPushButton* btnAmount = nullptr;
  QPushButton* btnDot = nullptr;
  QPushButton* btnClearAll = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnHide = nullptr;
};
