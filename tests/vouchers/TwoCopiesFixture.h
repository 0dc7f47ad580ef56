#pragma once

#include "data/User.h"
#include "vouchers/EditorSaveFixture.h"

// Two copies of the program on one set: this process and a PausedChild caught at one of its step
// points. The set is the editor's fixture with a voucher typed and the supervisor logged on (who
// closes the months); the shared connection is closed, as a fork needs it.
class TwoCopiesTest : public EditorSaveFixture {
 protected:
  // Long enough for this copy to reach its write even on a busy machine; the engine's wait for a
  // lock (5 s) is longer.
  static constexpr int kHoldMs = 1500;

  void SetUp() override {
    EditorSaveFixture::SetUp();
    LogOn(ClsUser::Supervisor);
    TwoLines("2815");
    Database::CloseConnection();
  }
  static bool JanuaryClosed() { return Value(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Range = 1 AND Flag")) == QLatin1String("1"); }
  static int JanuaryVouchers() {
    return Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_EnterDate LIKE '2009-01-%'")).toInt();
  }
  // 1001's debit movement in January's rows; 0 when the month has no row for it.
  static double CashMovement() {
    return Value(QStringLiteral("SELECT total(RST_DebitAmountBQ) FROM TBL_Rest WHERE RST_Range = 1 AND RST_AccId = '1001'")).toDouble();
  }
};
