/*
 * Relays each Announce call as a signal of one shared object.
 */
#include "vouchers/VoucherNotice.h"

VoucherNotice& VoucherNotice::Instance() {
  static VoucherNotice notice;
  return notice;
}

void VoucherNotice::Announce() { Q_EMIT Instance().vouchersChanged(); }
