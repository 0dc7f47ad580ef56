// What the editor asks of a line's account while the lines are typed: whether the line-detail
// dialog serves it (three forms that differ on purpose), and the tip over each cell.

#include <gtest/gtest.h>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "vouchers/EditorCellRules.h"
#include "vouchers/LineDetailFixture.h"
#include "vouchers/VoucherSheet.h"

namespace {

using EditorCellRules::DetailForm;

// Puts accounts of several kinds through the editor's cell rules and compares the answers with
// tables. SetUp adds one account and settles the base currency's rate on top of what the inherited
// fixture stores. The tests then ask whether an account needs the line-detail dialog, which
// currency name belongs to a code, and which tip a cell shows. The tips over amounts tie back to
// the first question, since they must agree with its Digit form.
class EditorCellRulesTest : public LineDetailFixture {
 protected:
  void SetUp() override {
    LineDetailFixture::SetUp();
    // Current-account items only, kept in the base currency.
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_WBHS, ACC_BZ, ACC_Quantity, ACC_FZHS, "
                        "DTL_No) VALUES ('2202', '应付账款', 3, 'RMB', 0, '0000', 1)"));
    // Deleting first leaves a single RMB row, whether or not the fixture had already stored one.
    Exec(QStringLiteral("DELETE FROM TBL_Rate WHERE Rat_Code = 'RMB'"));
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES "
                        "('RMB', '人民币', '2009-01-01', 1)"));
  }
};

TEST_F(EditorCellRulesTest, EachMomentAsksItsOwnFormOfTheLineDetailQuestion) {
  // Digit is expected for accounts kept daily or monthly or with quantities; Paste adds those with
  // a party. Button takes every row but 1004, whose currency is the base one. So 2202 opens by the
  // button alone, while 1122, which has a party besides, also opens on a paste.
  const struct {
    const char* code;
    const char* why;
    bool button, paste, digit;
  } cases[] = {
      {"1002", "dollars kept daily", true, true, true},
      {"1006", "euros kept monthly", true, true, true},
      {"1005", "monthly with no currency: not the base one", true, true, true},
      {"1004", "the base currency kept daily", false, true, true},
      {"1003", "dollars at a fixed rate", true, false, false},
      {"1221", "a party", true, true, false},
      {"5001", "party, department, clerk and project", true, true, false},
      {"1243", "quantities", true, true, true},
      {"1405", "dollars and quantities", true, true, true},
      {"2202", "current-account items alone", true, false, false},
      {"1122", "a party with current-account items", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<ClsAccount> account = ModAccount::GetAccount(QString::fromLatin1(c.code));
    // Stops the test here if the account is missing, because the lines below dereference the
    // optional.
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(EditorCellRules::NeedsLineDetail(*account, DetailForm::Button), c.button);
    EXPECT_EQ(EditorCellRules::NeedsLineDetail(*account, DetailForm::Paste), c.paste);
    EXPECT_EQ(EditorCellRules::NeedsLineDetail(*account, DetailForm::Digit), c.digit);
  }
}

TEST_F(EditorCellRulesTest, TheCurrencyNameComesFromTheRateListTrimmed) {
  EXPECT_EQ(EditorCellRules::AccountCurrencyName(QStringLiteral("1002")), QStringLiteral("美元"));
  EXPECT_EQ(EditorCellRules::AccountCurrencyName(QStringLiteral(" 1006 ")), QStringLiteral("欧元"));
  // An account without a currency and a blank code give an empty name, not an error.
  EXPECT_EQ(EditorCellRules::AccountCurrencyName(QStringLiteral("1005")), QString());
  EXPECT_EQ(EditorCellRules::AccountCurrencyName(QStringLiteral("9999")), QString());
  EXPECT_EQ(EditorCellRules::AccountCurrencyName(QStringLiteral("  ")), QString());
  // A code with a quote is a value, not part of the statement.
  EXPECT_EQ(EditorCellRules::AccountCurrencyName(QStringLiteral("10'02")), QString());
}

TEST_F(EditorCellRulesTest, TipsAreFixedTextsAndOverAnAmountOnlyWhereADigitOpensTheDialog) {
  GridModel sheet;
  VoucherSheet::Prepare(sheet);
  VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
  sheet.SetText(1, VoucherSheet::kAccountCode, QStringLiteral("1002"));  // dollars: a digit opens it
  sheet.SetText(2, VoucherSheet::kAccountCode, QStringLiteral("1221"));  // a party: a digit does not
  const QString amountTip = QStringLiteral("按任意数字健，打开辅助核算金额输入窗口。");
  // The first four tips depend on the column alone, so row 3 shows them with no account typed. The
  // amount tips depend on the row's account: 1002 has Digit true in the table above and shows the
  // tip, 1221 has it false and shows none. The rate column stays without a tip even for 1002.
  const struct {
    int row, col;
    QString tip;
  } cases[] = {
      {1, VoucherSheet::kExplanation, QStringLiteral("按[Ctrl+O]按钮，选择摘要。")},
      {2, VoucherSheet::kAccountCode, QStringLiteral("按[Ctrl+O]按钮，选择科目。")},
      {3, VoucherSheet::kAccountName, QStringLiteral("科目名称不可以输入,选择科目后自动显示。")},
      {3, VoucherSheet::kDetailButton, QStringLiteral("打开辅助核算输入窗口。")},
      {1, VoucherSheet::kDebit, amountTip},
      {1, VoucherSheet::kCredit, amountTip},
      {2, VoucherSheet::kDebit, QString()},
      {3, VoucherSheet::kCredit, QString()},  // no account yet
      {1, VoucherSheet::kRate, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.col);
    EXPECT_EQ(EditorCellRules::CellTip(sheet, c.row, c.col), c.tip);
  }
}

}  // namespace
