/*
 * Checks how ModBill::ReplaceMachineBills swaps a month's vouchers carrying one tag for newly
 * generated ones. The tests store vouchers with fixed ids and numbers, run the replacement and
 * compare the month as one line of text from March(). A successful run renumbers what stays and
 * fills in the ids of the vouchers passed in. A failed or refused run has to leave the month
 * reading as it did before, and tells its caller through the outcome and the refusal text instead
 * of a prompt.
 */
#include <gtest/gtest.h>

#include "VoucherFixture.h"
#include "vouchers/BillStore.h"
#include "vouchers/MachineBills.h"

namespace {

class MachineBills : public VoucherFixture {
 protected:
  // The tag is set on the fixture's voucher just before the insert. An ASSERT in a helper leaves
  // only the helper, so a failed insert is recorded while the test runs on.
  void Store(ClsBillMaster bill, const QString& checked = QString()) {
    bill.Checked = checked;
    ASSERT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
  }

  // "type-no:tag" of every voucher of the month, by type and number.
  QString March() {
    // Without ifnull an untagged voucher would turn the whole concatenation into NULL, and
    // group_concat would silently leave it out. The upper date bound is exclusive, so March 31 is
    // in and April 1 is out.
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT VCH_BillType || '-' || VCH_No || ':' || "
                                "ifnull(VCH_Checked, '') AS t FROM TBL_BillMaster WHERE VCH_EnterDate >= '2009-03-01' "
                                "AND VCH_EnterDate < '2009-04-01' ORDER BY VCH_BillType, VCH_No)"));
  }

  // Id and number are 0 because the replacement assigns both.
  static ClsBillMaster Generated(qint16 type) {
    ClsBillMaster bill = Voucher(0, type, 0, QDate(2009, 3, 31));
    bill.Checked = ModBill::kCarryForwardTag;
    bill.Status = 1;
    return bill;
  }
};

// Transfers 2 and 4 go, so 1, 3 and 5 close up to 1, 2 and 3, and the two new ones take 4 and 5.
// Receipt 1 goes, receipt 2 becomes 1, and the new receipt takes 2.
TEST_F(MachineBills, ReplacesTheTaggedVouchersOfTheMonthAndClosesTheirGaps) {
  const QString tag = ModBill::kCarryForwardTag;
  const QString other = ModBill::kExchangeAdjustTag;
  Store(Voucher(1, kTransfer, 1, QDate(2009, 3, 2)));
  Store(Voucher(2, kTransfer, 2, QDate(2009, 3, 31)), tag);
  Store(Voucher(3, kTransfer, 3, QDate(2009, 3, 5)));
  Store(Voucher(4, kTransfer, 4, QDate(2009, 3, 31)), tag);
  Store(Voucher(5, kTransfer, 5, QDate(2009, 3, 31)), other);
  Store(Voucher(6, kReceipt, 1, QDate(2009, 3, 31)), tag);
  Store(Voucher(7, kReceipt, 2, QDate(2009, 3, 9)));
  Store(Voucher(8, kTransfer, 1, QDate(2009, 4, 30)), tag);  // another month stays

  std::vector<ClsBillMaster> bills{Generated(kTransfer), Generated(kReceipt), Generated(kTransfer)};
  bills.push_back(Generated(kTransfer));
  bills.back().SetBillDetail({});  // nothing to save
  QString refusal;
  ASSERT_EQ(ModBill::ReplaceMachineBills(tag, QDate(2009, 3, 31), bills, refusal), ModBill::ReplaceOutcome::Done);

  EXPECT_EQ(March(), QStringLiteral("1-1: 1-2:机制 结转损益 3-1: 3-2: 3-3:机制 期末调汇 3-4:机制 结转损益 "
                                    "3-5:机制 结转损益"));
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = 8")), QStringLiteral("1"));
  // Ids follow the largest, one after the other, and the lines carry them.
  EXPECT_EQ(bills[0].MasterId, 9);
  // Ids follow the order of the vector, not the voucher type: the receipt stands second and gets
  // 10. The voucher without lines uses up neither an id nor a number.
  EXPECT_EQ(bills[1].MasterId, 10);
  EXPECT_EQ(bills[2].MasterId, 11);
  EXPECT_EQ(bills[3].MasterId, 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT DTL_MasterId) FROM TBL_BillDetail "
                                 "WHERE DTL_MasterId > 8")),
            QStringLiteral("9,10,11"));
}

TEST_F(MachineBills, AFailedReplacementKeepsTheOldVouchers) {
  const QString tag = ModBill::kCarryForwardTag;
  Store(Voucher(1, kTransfer, 1, QDate(2009, 3, 31)), tag);
  Store(Voucher(2, kTransfer, 2, QDate(2009, 3, 5)));
  // The trigger fails the replacement at its first voucher line, so an unchanged month shows that
  // no part of the swap was kept.
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_BillDetail BEGIN SELECT RAISE(ABORT, 'x'); END"));
  std::vector<ClsBillMaster> bills{Generated(kTransfer)};
  QString refusal;
  EXPECT_EQ(ModBill::ReplaceMachineBills(tag, QDate(2009, 3, 31), bills, refusal), ModBill::ReplaceOutcome::Failed);
  EXPECT_EQ(March(), QStringLiteral("3-1:机制 结转损益 3-2:"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// The refusal comes before any write: 转-4, which nothing reverses, stays with 转-2, whose reversal
// 转-3 still points at it.
TEST_F(MachineBills, AReversedVoucherRefusesTheWholeReplacement) {
  const QString tag = ModBill::kDepreciationTag;
  Store(Voucher(1, kTransfer, 1, QDate(2009, 3, 2)));
  Store(Voucher(2, kTransfer, 2, QDate(2009, 3, 31)), tag);
  Store(Voucher(3, kTransfer, 3, QDate(2009, 3, 31)));
  Store(Voucher(4, kTransfer, 4, QDate(2009, 3, 31)), tag);
  // Makes voucher 3 the reversal of voucher 2, which carries the tag and would otherwise be
  // replaced.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 2, VCH_RedBlue = 1 WHERE VCH_MasterId = 3"));
  const QString before = March();
  std::vector<ClsBillMaster> bills{Generated(kTransfer)};
  QString refusal;
  EXPECT_EQ(ModBill::ReplaceMachineBills(tag, QDate(2009, 3, 31), bills, refusal), ModBill::ReplaceOutcome::Refused);
  // Told by the caller once its write has ended.
  EXPECT_EQ(refusal, QStringLiteral("凭证[转-002]已被冲销，请先删除冲销凭证。"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(March(), before);
  // Four vouchers of two lines each: no line was deleted and none was added.
  EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), 8);
}

}  // namespace
