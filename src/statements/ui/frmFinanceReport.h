#pragma once

#include <QDialog>
#include <QString>

#include "statements/StatementPeriods.h"

class QComboBox;
class QPushButton;

// "财务报表": the choice of a statement and a period of the open year, from the set's first period
// to the first one not closed. 确定(&N) closes the dialog and opens the statement maximised in the
// main window, in place of an open window of that statement.
class frmFinanceReport : public QDialog {
  Q_OBJECT
  // Callers choose the statement by its index in the report list (0, 1, 2).
  Q_PROPERTY(int Report READ ReportIndex WRITE SelectReport)
  // Set by the balance-sheet menu item; the report list sets it again whenever 资产负债表 is chosen.
  Q_PROPERTY(bool FromZCFZB MEMBER fromZCFZB_)

 public:
  explicit frmFinanceReport(QWidget* parent = nullptr);

  int ReportIndex() const;
  // The report selection: the caption becomes the statement's name and the period list is built
  // anew with its last period chosen.
  void SelectReport(int index);
  // Chooses the period a statement window showed; a period no longer offered leaves the list's
  // choice as it is.
  void SelectPeriod(const QString& period);

  // 确定(&N). False when the period is empty and the dialog stays open.
  bool Confirm();

  // The chooser on a statement (and a period, when given), modal over the main window.
  static void Choose(Statements::Statement statement, const QString& period = QString());

 protected:
  bool event(QEvent* event) override;

 private:
  void Build();
  void FillPeriodList();
  void OpenStatement(Statements::Statement statement, const QString& period);

  QComboBox* Report = nullptr;
  QComboBox* ComboRange = nullptr;
  QPushButton* cmdConfirm = nullptr;
  QPushButton* cmdCancel = nullptr;
  bool fromZCFZB_ = false;
  bool firstActivation_ = true;
};
