#pragma once

#include <QDialog>
#include <QString>

#include "accounts/ClsAccount.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "公式定义": composes the formula of a transfer line (and its quantity formula when the line's
// account keeps quantities) from operator buttons and account tokens. The formula itself cannot be
// typed; the quantity formula also takes digits and minus signs. The result is
// "<formula>|<quantity formula>" ("0" for no quantity formula), or "" when the user leaves.
class FrmFormula : public QDialog {
  Q_OBJECT

 public:
  explicit FrmFormula(const ClsAccount& account, QWidget* parent = nullptr);

  // Shows the dialog modally with both formulas empty, or filled with the line's, and returns the
  // result once it closes.
  static QString CreateFormula(const ClsAccount& account, QWidget* parent = nullptr);
  static QString EditFormula(const ClsAccount& account, const QString& formula, const QString& quantityFormula,
                             QWidget* parent = nullptr);

  void SetFormulas(const QString& formula, const QString& quantityFormula);
  QString Result() const;

  // 填入公式, 清除公式 and 确定, as their buttons run them.
  void WriteToken();
  void RemoveFormula();
  void Confirm();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void FillKinds();
  // The dialog shown, when its kinds could be read, and the formula it confirmed.
  QString Run();
  // Puts the text in the current formula box where its caret last stood, and the caret after it.
  void InsertText(const QString& text);
  void PickAccount(QLineEdit* box);
  // The formula parses; otherwise its message is shown and the box takes the focus.
  bool Parses(QPlainTextEdit* box, const QString& what);
  void Refuse(const QString& message, QWidget* focus);

  bool keepsQuantity_ = false;
  bool confirmed_ = false;
  bool kindsRead_ = false;  // the kinds to fetch could be read (an unread list was told)
  QString confirmedFormula_;
  QString confirmedQuantity_;
  QPlainTextEdit* current_ = nullptr;
  int formulaCaret_ = 0;
  int quantityCaret_ = 0;

  QGroupBox* fraFormula = nullptr;
  QGroupBox* fraNumberFormula = nullptr;
  QPlainTextEdit* TxtFormula = nullptr;
  QPlainTextEdit* TxtNumberFormula = nullptr;
  QLineEdit* TxtFromAccount = nullptr;
  QLineEdit* TxtToAccount = nullptr;
  QPushButton* CmdSelFrom = nullptr;
  QPushButton* CmdSelTo = nullptr;
  QComboBox* CmbYear = nullptr;
  QComboBox* CmbRange = nullptr;
  QTreeWidget* TVAmountKind = nullptr;
  QPushButton* CmdWrite = nullptr;
  QPushButton* CmdRemove = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdCancel = nullptr;
};
