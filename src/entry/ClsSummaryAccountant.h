#pragma once

#include <QString>
#include <optional>

#include "data/DbValue.h"

class ClsAccount;

// One simple template: a content, a voucher type of the three-type scheme (1 收, 2 付, 3 转;
// -1 when none was chosen) and the codes of its debit and credit accounts. A plain record: it
// holds no connection, and the accounts are read from the chart when asked for.
class ClsSummaryAccountant {
 public:
  // SMR_ID as text; any value given becomes its text.
  const QString& SummaryID() const { return summaryId_; }
  void SetSummaryID(const DbValue& value) { summaryId_ = value.ToString(); }

  // The content as the user sees it, apostrophes and all.
  const QString& SummaryContent() const { return summaryContent_; }
  void SetSummaryContent(const QString& content) { summaryContent_ = content; }

  qint16 SummaryBillTypeCode() const { return billTypeCode_; }
  // False, keeping the code, when the value is not a number that fits 16 bits.
  bool SetSummaryBillTypeCode(const DbValue& value);

  // A null leaves the code as it was: a null found in the table reads as the code held.
  const QString& SummaryDebitAccountCode() const { return debitCode_; }
  void SetSummaryDebitAccountCode(const DbValue& value);
  const QString& SummaryCreditAccountCode() const { return creditCode_; }
  void SetSummaryCreditAccountCode(const DbValue& value);

  // The accounts of the codes; nothing when the code is empty or no account has it.
  std::optional<ClsAccount> SummaryDebitAccount() const;
  std::optional<ClsAccount> SummaryCreditAccount() const;

 private:
  QString summaryId_;
  QString summaryContent_;
  qint16 billTypeCode_ = 0;
  QString debitCode_;
  QString creditCode_;
};
