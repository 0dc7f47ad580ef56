#pragma once

#include "books/BookQueries.h"
#include "books/ui/BookQueryDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "总分类账查询条件": the periods, level, an optional account code (typed, or picked with "..." or
// F7) and the hide-zero choice of the general ledger (frmGenLed).
class frmGenLedSearch : public BookQueryDialog {
  Q_OBJECT

 public:
  explicit frmGenLedSearch(QWidget* parent = nullptr);

  Books::GeneralLedgerQuery Query() const;
  void Restore(const Books::GeneralLedgerQuery& query);

  // The account picker; its leaf account's code replaces the box's text.
  void PickAccount();

 protected:
  bool Check() override;
  BookWindow* MakeBook() override;
  QWidget* FirstControl() const override;
  QWidget* FocusOf(Books::RefusalFocus focus) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* ComboStartMonth = nullptr;
  QComboBox* ComboEndMonth = nullptr;
  QLineEdit* txtAccCode = nullptr;
  QPushButton* cmdSelectAccCode = nullptr;
};
