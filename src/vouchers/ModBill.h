#pragma once

// The voucher store of the open year file (module ModBill): writing, loading, stepping through
// and reviewing vouchers, the entry-date rule and the voucher texts.
#include "vouchers/BillDate.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillNavigation.h"
#include "vouchers/BillReview.h"
#include "vouchers/BillStore.h"
#include "vouchers/BillText.h"
