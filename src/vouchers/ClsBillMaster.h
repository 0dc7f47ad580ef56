#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "data/DbValue.h"
#include "vouchers/ClsBillDetail.h"

// One voucher header (a row of TBL_BillMaster) with its lines. Fields are typed; a date that is
// not valid is the zero date, the absence of a date. The lines are shared: a line changed after it
// was added is changed in the voucher.
class ClsBillMaster {
 public:
  using Line = std::shared_ptr<ClsBillDetail>;

  DbValue MasterNewNo;  // nothing in the program sets or reads it
  qint32 MasterId = 0;
  qint16 BillType = 0;
  qint32 no = 0;
  qint16 Attachment = 0;
  QString Remark;
  QString Enter;
  QDate EnterDate;
  QString Approved;
  QDate ApprovedDate;
  QString Checked;  // the reviewer, or a machine voucher's tag beginning "机制"
  QDate CheckedDate;
  QString Post;
  QDate PostDate;
  QString Cashier;
  QDate CashDate;
  qint16 Status = 0;  // 0 entered, 1 reviewed, 2 posted
  qint16 RedBlue = 0;  // 1 reversing voucher
  qint32 RelatedID = 0;
  qint32 AutoBillID = 0;

  // The lines in the order added.
  const std::vector<Line>& BillDetail() const { return lines_; }
  void SetBillDetail(std::vector<Line> lines) { lines_ = std::move(lines); }
  void AddBillDetail(Line detail) { lines_.push_back(std::move(detail)); }

  // Sums of the lines' base-currency debits and credits, in line order, as they stand now.
  double DebitSum() const;
  double CreditSum() const;

 private:
  std::vector<Line> lines_;
};

// An invoice, carried as a record; nothing in the program stores one. Setters convert like the
// line's and refuse a null.
class ClsInvoice {
 public:
  const QString& InvoiceNo() const { return invoiceNo_; }
  bool SetInvoiceNo(const DbValue& value);
  const QString& InvoiceType() const { return invoiceType_; }
  bool SetInvoiceType(const DbValue& value);
  double Amount() const { return amount_; }
  bool SetAmount(const DbValue& value);
  const QString& Description() const { return description_; }
  bool SetDescription(const DbValue& value);
  qint32 BillMasterId() const { return billMasterId_; }
  bool SetBillMasterId(const DbValue& value);
  const QDate& InvoiceDate() const { return invoiceDate_; }
  bool SetInvoiceDate(const DbValue& value);

 private:
  QString invoiceNo_;
  QString invoiceType_;
  double amount_ = 0;
  QString description_;
  qint32 billMasterId_ = 0;
  QDate invoiceDate_;
};
