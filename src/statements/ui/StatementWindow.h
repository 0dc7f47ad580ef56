#pragma once

#include <QString>

#include "books/ui/BookWindow.h"
#include "statements/StatementPeriods.h"

// A statement (资产负债表, 利润表, 主要税金应交明细表) of one period, on the book frame: the sheet is
// computed once while the window loads; another period means another window, opened from the
// statement chooser. The sheet's first row holds its headings, so the workbook takes the rows
// under them and prints no header rows of its own.
class StatementWindow : public BookWindow {
  Q_OBJECT
  // The period as the chooser's list shows it ("4"); set before the window loads.
  Q_PROPERTY(QString Range READ Range WRITE SetRange)

 public:
  // The names a statement's window and its controls go by.
  struct Form {
    const char* name;
    const char* titleLabel;
    const char* periodLabel;
    const char* grid;
    Margins margins;
  };

  StatementWindow(Statements::Statement statement, const Form& form, QWidget* parent = nullptr);

  Statements::Statement Kind() const { return statement_; }
  QString Range() const { return range_; }
  void SetRange(const QString& range) { range_ = range.trimmed(); }
  int Period() const { return range_.toInt(); }
  // The balance sheet's test of its totals, once loaded; true for the other statements.
  bool Balanced() const { return balanced_; }
  // What the user is told when it does not balance: the totals that differ, and a profit not
  // carried forward (Statements::UnbalancedText); "资产负债表不平！" alone after a failed load.
  QString UnbalancedText() const { return unbalancedText_; }

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override { return margins_; }
  int ExportFirstRow() const override { return 2; }
  bool PrintColumnHeaders() const override { return false; }
  // The chooser comes back on this statement with this window's period chosen.
  std::function<void()> HandBack() const override;

 private:
  Statements::Statement statement_;
  Margins margins_;
  QString range_;
  bool balanced_ = false;
  QString unbalancedText_;
};
