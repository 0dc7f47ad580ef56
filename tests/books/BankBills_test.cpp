// Bank statement lines: stored as typed (quotes included), dates as ISO text, and a line is known
// by its settlement number together with its account.

#include <gtest/gtest.h>

#include "books/BankBills.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "support/BooksFixture.h"

namespace {

// Runs a fixed sequence of bank statement saves against the fixture's database, checking the
// message of each and then the rows left behind. Bill builds a complete line that some steps spoil
// or alter, and Row reads the stored columns back by account and number. The steps share one
// database, so later ones rely on what earlier ones saved.
class BankBillsTest : public BooksFixture {
 protected:
  static clsBankBill Bill(const QString& account, const QString& number) {
    clsBankBill bill;
    bill.AccountCode = account;
    bill.BankBillCode = number;
    // The stray apostrophe here and the quotes in the memo would break an SQL statement assembled
    // by pasting values in.
    bill.Method = QStringLiteral("支票'");
    bill.BankBillDate = QDate(2009, 5, 7);
    bill.AmountDebit = 1234.5;
    bill.BillMemo = QStringLiteral("O'Brien \"付款\"");
    return bill;
  }
  static QString Row(const QString& account, const QString& number) {
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT Method, BankBillDate, AmountDebit, AmountCredit, BillMemo FROM TBL_BankBill "
                       "WHERE AccountCode = ? AND BankBillCode = ?"),
        {account, number});
    // A duplicate row fails the comparison just as a missing one does.
    if (!rs || rs->RecordCount() != 1) return QStringLiteral("<none>");
    QStringList parts;
    for (int c = 0; c < 5; ++c) parts << (rs->Value(0, c).IsNull() ? QStringLiteral("null") : rs->Value(0, c).ToString());
    return parts.join(QLatin1Char('|'));
  }
};

TEST_F(BankBillsTest, SaveChecksStoresAndUpdatesByNumberAndAccount) {
  using ModBankBill::Mode;
  // Order matters: "again" is refused because "new" stored X1 for 100201, and the last update
  // needs the row added for 100202.
  const struct {
    const char* what;
    clsBankBill bill;
    Mode mode;
    const char* shown;
  } steps[] = {
      {"no account", Bill("", "X1"), Mode::New, "请选择账户！"},
      {"no number", Bill("100201", ""), Mode::New, "请输入结算号！"},
      {"no amount", [] { auto b = Bill("100201", "X1"); b.AmountDebit = 0; return b; }(), Mode::New,
       "银行借方或贷方必须输入其中之一！"},
      {"new", Bill("100201", "X1"), Mode::New, "对账单保存成功!"},
      {"again", Bill("100201", "X1"), Mode::New, "结算号已存在!"},
      {"same number, other account", Bill("100202", "X1"), Mode::New, "对账单保存成功!"},
      {"update of a number only another account has", Bill("100201", "X2"), Mode::Update, "结算号为X2的对账单不存在!"},
      {"update", [] { auto b = Bill("100202", "X1"); b.Method.clear(); b.BillMemo.clear(); b.BankBillDate = {};
                      // A credit of 99 alone meets the rule that one side must have an amount.
                      b.AmountDebit = 0; b.AmountCredit = 99; return b; }(), Mode::Update, "对账单更新成功!"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(ModBankBill::SaveBankBill(s.bill, s.mode), QString::fromUtf8(s.shown)) << s.what;
    EXPECT_EQ(prompter.Texts().last(), QString::fromUtf8(s.shown)) << s.what;
  }
  // Still the first values: updating X1 of 100202 left X1 of 100201 untouched.
  EXPECT_EQ(Row("100201", "X1"), QStringLiteral("支票'|2009-05-07|1234.5|0|O'Brien \"付款\""));
  // Cleared texts and an unset date are stored as NULL, a zero amount as 0.
  EXPECT_EQ(Row("100202", "X1"), QStringLiteral("null|null|0|99|null"));
  EXPECT_EQ(ModBankBill::ExistsBankBillCode("X1", "100201"), std::optional<bool>(true));
  EXPECT_EQ(ModBankBill::ExistsBankBillCode("X1", "1001"), std::optional<bool>(false));
  EXPECT_EQ(ModBankBill::BankAccounts(), (QStringList{"100201", "100202"}));
}

}  // namespace
