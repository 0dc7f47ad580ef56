#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The balance of one business number (业务编号) on one account in the current-account item ledger
// (TBL_Business), as the line-detail dialog settles a line against it.
namespace LineDetail {

// The voucher whose own items stay out of the sums: a saved voucher being edited again. Its
// items are those with its id and a date in its year (items of earlier years keep ids of their
// own year's file).
struct EditedVoucher {
  qint64 masterId = 0;
  int year = 0;
};

struct BusinessBalance {
  bool hasItems = false;       // any item of the number on the account, the voucher's own included
  bool hasOtherItems = false;  // any item beside the voucher's own
  double debit = 0;            // sums over the items beside the voucher's own
  double credit = 0;
};

// Nothing when the ledger could not be read.
std::optional<BusinessBalance> GetBusinessBalance(const QString& businessNo, const QString& accountCode,
                                                  const std::optional<EditedVoucher>& leaveOut);

// The settlement pair of a balance: the amount in the balance pattern, without its sign, and the
// side it stands on ("借", "贷" or "平").
struct Settlement {
  QString amount;
  QString side;
};
Settlement SettlementOf(double debit, double credit);

}  // namespace LineDetail
