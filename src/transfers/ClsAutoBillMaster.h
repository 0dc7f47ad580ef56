#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "transfers/ClsAutoBillDetail.h"

// One transfer scheme (a row of TBL_AutoBillMaster) with its lines in their stored order. A plain
// record; OverCount is worked out by a generation run.
class ClsAutoBillMaster {
 public:
  qint32 ID = 0;      // ABM_ID; 0 until stored
  QString Name;       // the voucher's name, shown in brackets in the run's results
  QString Ranges;     // the months it may run in: "1,2,12"
  qint16 BillType = 0;  // the voucher type code of the vouchers it makes
  std::vector<ClsAutoBillDetail> Details;
  double OverCount = 0;  // the transfer total: the transfer-out lines' amounts, signs kept
};
