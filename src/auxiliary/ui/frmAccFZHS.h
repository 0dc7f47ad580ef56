#pragma once

#include <QString>

#include "books/ui/BookWindow.h"

class QLabel;

// What the query dialog hands the report: the conditions it is built from and the dialog's list
// positions, kept so that the return brings the dialog back as it was.
struct AuxiliaryChoice {
  int mintSort = 0;        // dimension 1 party, 2 department, 3 clerk, 4 project
  QString mstrAccCode;
  QString mMinRange;       // period texts as the lists show them; may be empty
  QString mMaxRange;       // empty: no period condition
  bool mbFlog = true;      // hide rows whose six amounts are all zero
  QString mstrName;        // the account entry, code "-" name
  int ComboAssistanceIndex = -1;
  int ComboAccCodeIndex = -1;
  int ComboStartMonth = -1;
  int ComboEndMonth = -1;
};

// "辅助核算余额表": the stored per-item balance rows of one account and dimension over a range of
// periods, one row per item and period, the amounts as stored.
class frmAccFZHS : public BookWindow {
  Q_OBJECT

 public:
  explicit frmAccFZHS(const AuxiliaryChoice& choice, QWidget* parent = nullptr);

  const AuxiliaryChoice& Choice() const { return choice_; }
  QString AccountCaption() const;

  void DoPrint() override;

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  QString ExportTitle() const override;
  int ExportColumns() const override { return 9; }
  std::function<void()> HandBack() const override;

 private:
  AuxiliaryChoice choice_;
  QLabel* LabelACCName = nullptr;
};
