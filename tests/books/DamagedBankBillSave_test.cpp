// A bank statement line saved into a year damaged while it is open: whether its settlement number
// is stored already is a question the damage may keep from an answer, never answered "no"; the
// damage is told once, with no word of a line missing or a save that failed besides.

#include <gtest/gtest.h>

#include "books/BankBills.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedBankBillSave : public DamagedBooks {
 protected:
  static clsBankBill Bill(const QString& number) {
    clsBankBill bill;
    bill.AccountCode = QStringLiteral("100201");
    bill.BankBillCode = number;
    bill.BankBillDate = QDate(2009, 3, 7);
    bill.AmountDebit = 88;
    return bill;
  }
};

TEST_F(DamagedBankBillSave, TheDamageIsToldOnceAndNothingElseIsSaid) {
  ASSERT_TRUE(ModBankBill::InsertBankBill(Bill(QStringLiteral("S1"))));
  const auto save = [](const char* number, ModBankBill::Mode mode) {
    return [number, mode] { return ModBankBill::SaveBankBill(Bill(QString::fromUtf8(number)), mode); };
  };
  const WalkRoad roads[] = {
      {"IX_BankBill_CodeAccount", "a stored line updated", save("S1", ModBankBill::Mode::Update)},
      {"TBL_BankBill", "a stored line updated", save("S1", ModBankBill::Mode::Update)},
      {"IX_BankBill_CodeAccount", "a new line saved", save("S2", ModBankBill::Mode::New)},
      {"TBL_BankBill", "a new line saved", save("S2", ModBankBill::Mode::New)},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
