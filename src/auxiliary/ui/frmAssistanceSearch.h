#pragma once

#include "books/ui/BookQueryDialog.h"

struct AuxiliaryChoice;
class QButtonGroup;
class QDateEdit;

// "辅助核算余额表查询条件": the dimension, a leaf account flagged for it, the periods and the
// hide-zero choice of the auxiliary balance report (frmAccFZHS). Every opening builds its lists
// anew; the report's return hands its choices back through Restore.
class frmAssistanceSearch : public BookQueryDialog {
  Q_OBJECT

 public:
  explicit frmAssistanceSearch(QWidget* parent = nullptr);

  // The choices as the controls hold them.
  AuxiliaryChoice Choice() const;
  // The report's choices back in the controls, by list position (the dimension first, which
  // refills the accounts); a position the fresh lists no longer have leaves that list as it is.
  void Restore(const AuxiliaryChoice& choice);

  // The date range and voucher status kept for the item analysis' return; nothing here reads them.
  QDateEdit* StartDate() const { return DTPickerStartDate; }
  QDateEdit* EndDate() const { return DTPickerEndDate; }
  QButtonGroup* BillStatus() const { return OptionBillStatus; }

 protected:
  bool Check() override;
  BookWindow* MakeBook() override;
  QWidget* FirstControl() const override;

 private:
  void FillAccounts();
  // False, told, when the periods could not be read: the lists stay empty.
  bool FillPeriods();
  bool periodsUnread_ = false;  // empty period lists are no choice of every period

  QComboBox* ComboAssistance = nullptr;
  QComboBox* ComboAccCode = nullptr;
  QComboBox* ComboStartMonth = nullptr;
  QComboBox* ComboEndMonth = nullptr;
  QDateEdit* DTPickerStartDate = nullptr;
  QDateEdit* DTPickerEndDate = nullptr;
  QButtonGroup* OptionBillStatus = nullptr;
};
