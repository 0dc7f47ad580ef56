// Loading a stored voucher: the lines' order, rate and unit price derived from the amounts, and
// the stored values that cannot be taken.

#include <gtest/gtest.h>

#include "vouchers/BillLoad.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

// Stores vouchers through InsertBill or plain SQL, reads them back with GetBill and checks what
// the loader derives, how it sorts and what it refuses. Voucher id 1 is used again for each case,
// so TBL_BillMaster is emptied before each store. Only that table is emptied, so the expected
// lines also depend on none being left over from the voucher before.
class BillLoadTest : public VoucherFixture {
 protected:
  // Uses EXPECT because gtest's fatal assertions need a function returning void. If nothing was
  // loaded, it hands back a blank line rather than a null pointer, so the caller can still read
  // Rate() and UnitPrice() and the remaining cases run.
  static ClsBillMaster::Line LoadOneLine(const LineSpec& spec) {
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    EXPECT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 4, 1), {spec})));
    const std::optional<ClsBillMaster> bill = ModBill::GetBill(1);
    EXPECT_TRUE(bill && bill->BillDetail().size() == 1);
    return bill && !bill->BillDetail().empty() ? bill->BillDetail().front() : std::make_shared<ClsBillDetail>();
  }
};

struct Derivation {
  const char* name;
  LineSpec line;
  double rate;
  double unitPrice;
};

TEST_F(BillLoadTest, RateAndUnitPriceAreDerivedHalfToEven) {
  // The rate is the amount over the foreign amount to four decimals, 1000 / 150 = 6.6667; the unit
  // price is the amount over the quantity to two, 500 / 3 = 166.67. Without a divisor the result
  // is 0. At a tie the even digit wins: 1.00005 gives 1.0000, 2.00015 gives 2.0002 and 1.125 gives
  // 1.12. With quantities on both sides the debit counts: 90 / 4 = 22.5, not 50 / 2 = 25.
  const std::vector<Derivation> cases = {
      {"foreign debit", {.debit = 1000, .currencyDebit = 150}, 6.6667, 0},
      {"foreign credit", {.credit = 136.5, .currencyCredit = 20}, 6.825, 0},
      {"no foreign amount", {.debit = 800}, 0, 0},
      {"a tie at the fourth decimal goes to the even digit", {.debit = 1.00005, .currencyDebit = 1}, 1.0, 0},
      {"a tie going up to the even digit", {.debit = 2.00015, .currencyDebit = 1}, 2.0002, 0},
      {"credit quantity", {.credit = 500, .quantityCredit = 3}, 0, 166.67},
      {"a tie at the second decimal", {.debit = 1.125, .quantityDebit = 1}, 0, 1.12},
      {"debit quantity first", {.debit = 90, .credit = 50, .quantityDebit = 4, .quantityCredit = 2}, 0, 22.5},
  };
  for (const Derivation& c : cases) {
    LineSpec spec = c.line;
    // A NULL explanation makes a voucher unloadable, as the last test shows, so each case gets
    // some text; it plays no part in the derived values.
    spec.explanation = QStringLiteral("x");
    const ClsBillMaster::Line line = LoadOneLine(spec);
    EXPECT_DOUBLE_EQ(line->Rate(), c.rate) << c.name;
    EXPECT_DOUBLE_EQ(line->UnitPrice(), c.unitPrice) << c.name;
  }
}

struct Order {
  const char* name;
  std::vector<LineSpec> lines;
  QStringList loaded;  // explanations in the loaded order
};

TEST_F(BillLoadTest, LinesComeLargestDebitFirstThenLargestCreditThenAsStored) {
  // In the reversing voucher the credit line has a debit of 0, which is larger than the other
  // line's -500, so it comes first without any special rule.
  const std::vector<Order> cases = {
      {"debits then the credit",
       {{.explanation = QStringLiteral("300"), .debit = 300},
        {.explanation = QStringLiteral("credit"), .credit = 800},
        {.explanation = QStringLiteral("500"), .debit = 500}},
       {"500", "300", "credit"}},
      {"a reversing voucher's credit line first",
       {{.explanation = QStringLiteral("debit"), .debit = -500}, {.explanation = QStringLiteral("credit"), .credit = -500}},
       {"credit", "debit"}},
      {"equal lines as stored",
       {{.explanation = QStringLiteral("b"), .credit = 5},
        {.explanation = QStringLiteral("a"), .credit = 5},
        {.explanation = QStringLiteral("c"), .credit = 5}},
       {"b", "a", "c"}},
  };
  for (const Order& c : cases) {
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 4, 1), c.lines)));
    const std::optional<ClsBillMaster> bill = ModBill::GetBill(1);
    ASSERT_TRUE(bill.has_value()) << c.name;
    QStringList explanations;
    for (const ClsBillMaster::Line& line : bill->BillDetail()) explanations << line->Explanation();
    EXPECT_EQ(explanations, c.loaded) << c.name;
  }
}

TEST_F(BillLoadTest, NullsThatReadAsNothingAndValuesThatCannotBeTaken) {
  // A writer that gives no attachment count, related voucher or items: they read as 0 and empty.
  const auto storePlain = [] {
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, "
                        "VCH_Status, VCH_Enter) VALUES (1, 1, 3, '2009-04-20', 0, '张三')"));
    // Only the first line has a number, B-1, by which the statements further down pick the line
    // they spoil.
    Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_Explanation, DTL_AccountCode, "
                        "DTL_DebitAmount, DTL_No) VALUES (1, '简单', '1001', 10, 'B-1'), (1, '简单', '1002', 0, NULL)"));
  };
  storePlain();
  const std::optional<ClsBillMaster> bill = ModBill::GetBill(1);
  ASSERT_TRUE(bill.has_value());
  EXPECT_EQ(Describe(*bill), QStringList({"1|1|3|0||张三|2009-04-20||-||-||-||-|0|0|0",
                                          "1|简单|1001|10.00|0.00|0.00|0.00|0|0|||||||B-1",
                                          "1|简单|1002|0.00|0.00|0.00|0.00|0|0|||||||"}));
  // The line with the NULL number is the last one, since its debit of 0 sorts after 10.
  EXPECT_TRUE(bill->BillDetail().back()->MasterNewNo().IsEmpty());

  struct Spoiled {
    const char* name;
    const char* statement;
  };
  // Each statement spoils one value of a freshly stored voucher, so a refusal can come from that
  // value alone. Cut down to 16 bits, 70000 would turn into 4464 instead of being refused.
  const std::vector<Spoiled> spoiled = {
      {"a line without explanation", "UPDATE TBL_BillDetail SET DTL_Explanation = NULL WHERE DTL_No = 'B-1'"},
      {"an amount that is no number", "UPDATE TBL_BillDetail SET DTL_DebitAmount = 'abc' WHERE DTL_No = 'B-1'"},
      {"a number that is no number", "UPDATE TBL_BillMaster SET VCH_No = 'x'"},
      {"a type beyond 16 bits", "UPDATE TBL_BillMaster SET VCH_BillType = 70000"},
      {"a date that is no date", "UPDATE TBL_BillMaster SET VCH_PostDate = 'soon'"},
  };
  for (const Spoiled& s : spoiled) {
    storePlain();
    Exec(QString::fromLatin1(s.statement));
    EXPECT_FALSE(ModBill::GetBill(1).has_value()) << s.name;
  }
  // An id that is not stored gives the same empty result as a spoiled voucher, and neither shows a
  // prompt, so the caller cannot tell them apart.
  EXPECT_FALSE(ModBill::GetBill(2).has_value());
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
