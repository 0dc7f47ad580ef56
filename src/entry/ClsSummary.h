#pragma once

#include <QString>
#include <vector>

#include "vouchers/ClsBillDetail.h"

// One voucher template in memory: its id, its content and its account rows as voucher lines
// (explanation = the content, the account code and the default amounts; 0 for an empty amount).
class clsSummary {
 public:
  // A spare member nothing sets or reads; kept so the record has every member the windows know.
  QString SummaryAccountID;
  QString SummaryID;
  QString SummaryContent;

  void AddAccount(const ClsBillDetail& detail) { accounts_.push_back(detail); }
  // In the order they were loaded or added.
  const std::vector<ClsBillDetail>& Accounts() const { return accounts_; }

 private:
  std::vector<ClsBillDetail> accounts_;
};
