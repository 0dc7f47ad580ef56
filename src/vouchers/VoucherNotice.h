#pragma once

#include <QObject>

// Announces that stored vouchers changed (saved, deleted, reviewed, unreviewed, reversed, posted),
// so that open lists re-run their queries when they are next shown.
class VoucherNotice : public QObject {
  Q_OBJECT
 public:
  static VoucherNotice& Instance();
  static void Announce();

 Q_SIGNALS:
  void vouchersChanged();

 private:
  VoucherNotice() = default;
};
