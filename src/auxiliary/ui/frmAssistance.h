#pragma once

#include <QString>

#include "books/ui/BookWindow.h"

class QLabel;

// "辅助核算分析结果": one account's voucher lines in a range of days, summed per item of one auxiliary
// dimension (debit and credit totals). The opener sets the six properties and then opens the window
// (BookWindow::Open); they keep their values after the window is gone, for the return to the query.
class frmAssistance : public BookWindow {
  Q_OBJECT
  Q_PROPERTY(QString FZHSType READ FZHSType WRITE setFZHSType)
  Q_PROPERTY(QString AccCode READ AccCode WRITE setAccCode)
  Q_PROPERTY(int AccCodeIndex READ AccCodeIndex WRITE setAccCodeIndex)
  Q_PROPERTY(QString stDate READ stDate WRITE setStDate)
  Q_PROPERTY(QString EndDate READ EndDate WRITE setEndDate)
  Q_PROPERTY(int BillStatus READ BillStatus WRITE setBillStatus)

 public:
  explicit frmAssistance(QWidget* parent = nullptr);

  QString FZHSType() const { return fzhsType_; }
  void setFZHSType(const QString& v) { fzhsType_ = v; }
  QString AccCode() const { return accCode_; }
  void setAccCode(const QString& v) { accCode_ = v; }
  int AccCodeIndex() const { return accCodeIndex_; }
  void setAccCodeIndex(int v) { accCodeIndex_ = v; }
  // Days as "yyyy-mm-dd".
  QString stDate() const { return stDate_; }
  void setStDate(const QString& v) { stDate_ = v; }
  QString EndDate() const { return endDate_; }
  void setEndDate(const QString& v) { endDate_ = v; }
  int BillStatus() const { return billStatus_; }
  void setBillStatus(int v) { billStatus_ = v; }

  // Rows 2, 4, ... green, solid black borders, every cell locked.
  void SetCellStyle(int rowCount);

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override { return {0.3, 0.4, 0.1, 0.5}; }
  std::function<void()> HandBack() const override;

 private:
  QString fzhsType_;
  QString accCode_;
  int accCodeIndex_ = 0;
  QString stDate_;
  QString endDate_;
  int billStatus_ = 0;
  QLabel* Label1 = nullptr;
  QLabel* LabelACCName = nullptr;
};
