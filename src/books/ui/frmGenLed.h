#pragma once

#include "books/BookQueries.h"
#include "books/ui/BookWindow.h"

// "总分类账": per account its opening row, then a "本期合计" and a "本年累计" row for each period
// of the range, each with the balance after the period and its direction.
class frmGenLed : public BookWindow {
  Q_OBJECT

 public:
  explicit frmGenLed(const Books::GeneralLedgerQuery& query, QWidget* parent = nullptr);

  const Books::GeneralLedgerQuery& Query() const { return query_; }

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override { return {0.4, 0.3, 0.2, 0.6}; }
  std::function<void()> HandBack() const override;

 private:
  Books::GeneralLedgerQuery query_;
};
