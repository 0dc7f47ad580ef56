/*
 * Keeps pointers to the controls of both pages so that building, loading, checking and saving can
 * share them. The Build methods fill the pointers, LoadRow writes stored values into the controls,
 * and Entered reads the company's part back out. The widgets belong to their Qt parents, so the
 * class deletes none of them.
 */
#pragma once

#include <QDialog>
#include <QString>

#include "accountsets/WrapParameters.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

// "修改账套信息": the open set's parameters (read-only but for the profit method) on the first
// page and the company's facts on the second; Finish checks the company page and saves both.
class frmAddAccountWrap : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString fClose READ fClose WRITE SetfClose)

 public:
  explicit frmAddAccountWrap(QWidget* parent = nullptr);

  // These accessors back Qt properties, so the values can also be read and set by name through
  // QObject.
  QString Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  QString fClose() const { return fClose_; }
  void SetfClose(const QString& value) { fClose_ = value; }

  bool CheckPageOneData();
  // False means a field failed the check; that field then has the focus if it has a box of its
  // own.
  bool CheckPageTwoData();

 private:
  void BuildPageOne(QWidget* page);
  void BuildPageTwo(QWidget* page);
  void LoadRow();
  void SelectPage(int index);
  void Finish();
  ModWrapParameters::Company Entered() const;

  QString mode_ = QStringLiteral("Update");
  QString fClose_;
  QTabBar* TabStrip1 = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* picZTCSSZ = nullptr;
  QWidget* picQYXXSZ = nullptr;
  QLineEdit* txtWrapName = nullptr;
  QLineEdit* txtAccLen = nullptr;
  QComboBox* ComboKJZD = nullptr;
  QComboBox* ComboQYGM = nullptr;
  QComboBox* ComboBillType = nullptr;
  // Holds the profit method, despite its name.
  QComboBox* ComboIndustry = nullptr;
  QComboBox* ComboBWBCode = nullptr;
  QLineEdit* txtBWBName = nullptr;
  QLineEdit* txtKJND = nullptr;
  QDateEdit* DTPickerZTQYRQ = nullptr;
  QLineEdit* txtCmpName = nullptr;
  QLineEdit* txtCmpFRDB = nullptr;
  QLineEdit* txtCmpKHYH = nullptr;
  QLineEdit* txtCmpZH = nullptr;
  QComboBox* comboCmpNSXZ = nullptr;
  QLineEdit* txtCmpSH = nullptr;
  QLineEdit* txtCmpTel = nullptr;
  QLineEdit* txtCmpFax = nullptr;
  QLineEdit* txtCmpYZBM = nullptr;
  QLineEdit* txtCmpAdress = nullptr;
  QLineEdit* txtCmpMail1 = nullptr;
  QLineEdit* txtCmpMail2 = nullptr;
  // A member, unlike the other buttons, because page changes enable and disable it.
  QPushButton* cmdBack = nullptr;
};
