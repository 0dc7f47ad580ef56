// OK of the line-detail dialog: which amount column the line's amount goes to (its own side, or
// the side that settles a business number's balance), the foreign and quantity columns, the item
// ids, the rebuilt line text, and the two refusals.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LineDetailFixture.h"
#include "LineDetailSteps.h"

namespace {

using namespace LineDetailSteps;
namespace Col = LineDetail::Col;

// Takes over an open item as number, balance and balance side. The step keeps the bare pointers
// and runs later, so pass string literals or other text that outlives it.
Step OpenItem(const char* businessNo, const char* balance, const char* side) {
  return [=](State& state) {
    state.TakeOpenItem(QString::fromUtf8(businessNo), QString::fromUtf8(balance), QString::fromUtf8(side));
  };
}

// Chooses a party by id and name together, as opposed to typing an id that is then checked.
Step Party(const char* id, const char* name) {
  return [=](State& state) {
    state.TakePick(Control::CustomerId, QString::fromLatin1(id), QString::fromUtf8(name));
  };
}

class LineDetailWriteBack : public LineDetailFixture {};

// Checks the amount columns, the current column and the messages together, since confirming moves
// the amount and the cursor as one.
TEST_F(LineDetailWriteBack, TheAmountGoesToTheSideThatSettlesTheLine) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> cells;
    int currentCol;
    // "FromBillSimple" makes a line without figure sections keep its own 800.00; with an empty
    // text the 300.00 of the open item replaces it.
    const char* fromBillSimple;
    std::vector<Step> steps;
    const char* amounts;  // columns 4 | 5 | 8 | 9 | 10 | 11 | 12 | 13
    int currentColAfter;
    QStringList messages;
  };
  // A 借 balance lands in column 5 and a 贷 balance in 4, with the other column emptied; 平 touches
  // neither. A credit of 500.00 at rate 5 and price 20 yields 100.00 foreign and 25.00 in
  // quantity. For 20,000,000 at 0.0001 the foreign amount would need 12 digits, so it stays at
  // 2,000,000 / 0.0001 = 20,000,000,000.00. In the quantity-amount case the foreign figure is
  // 99,999,999,999 / 6.8, the result of the key before the last.
  const Case cases[] = {
      {"a debit line without figures stays a debit (贷 settles it)", {{2, "1221"}, {4, "1,000.00"}, {5, ""}}, 4, "",
       {}, "1,000.00|||||||", 4, {}},
      {"an open item with a 借 balance is settled by a credit", {{2, "1122"}, {4, "1,000.00"}}, 4, "",
       {OpenItem("A01", "300.00", "借")}, "|300.00||||||", 5, {}},
      {"an open item with a 贷 balance is settled by a debit", {{2, "1122"}, {5, "400.00"}}, 5, "",
       {OpenItem("A01", "250.00", "贷")}, "250.00|||||||", 4, {}},
      {"an open item with a 平 balance leaves both amount columns", {{2, "1122"}, {4, "1,000.00"}, {5, "9"}}, 4, "",
       {OpenItem("A01", ".00", "平")}, "1,000.00|9||||||", 4, {}},
      {"a foreign amount with nothing to settle goes to the line's own side", {{2, "1002"}}, 4, "",
       {Typed(Control::Currency, "100")}, "680.00||100.00||6.8000|||", 4, {}},
      {"a credit cell of 0.00 makes the line a credit", {{2, "1002"}, {5, "0.00"}}, 4, "",
       {Typed(Control::Currency, "100")}, "|680.00||100.00|6.8000|||", 5, {}},
      {"a credit with a foreign amount and a quantity", {{2, "1405"}, {5, "500.00"}, {10, "5"}, {13, "20"}}, 5, "",
       {}, "|500.00||100.00|5.0000||25.00|20.00", 5, {}},
      {"both sections settle with the larger amount: the base amount", {{2, "1405"}, {5, "600.00"}, {10, "0.0001"}},
       5, "", {Typed(Control::LocalCurrency, "20000000")},
       "|20,000,000.00||20,000,000,000.00|0.0001||0.00|0.00", 5,
       // once while typing, once more as the box is left
       {QStringLiteral("输入金额太大!"), QStringLiteral("输入金额太大!")}},
      {"both sections settle with the larger amount: the quantity amount", {{2, "1405"}, {5, "600.00"}}, 5, "",
       {Typed(Control::QuantityAmount, "999999999999")},
       "|999,999,999,999.00||14,705,882,352.79|6.8000||0.00|0.00", 5, {}},
      {"simple entry keeps its own amount on a line without figures", {{2, "5001"}, {5, "800.00"}}, 5,
       "FromBillSimple", {OpenItem("A01", "300.00", "借")}, "|800.00||||||", 5, {}},
      {"the voucher editor takes the settlement amount there", {{2, "5001"}, {5, "800.00"}}, 5, "",
       {OpenItem("A01", "300.00", "借")}, "|300.00||||||", 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.ClearText(Grid::CellRange::All());
    for (const auto& [col, text] : c.cells) grid.SetText(1, col, QString::fromUtf8(text));
    // Confirm writes the current column back, so it has to be set again for every case.
    target.currentCol = c.currentCol;
    target.fromBillSimple = QString::fromLatin1(c.fromBillSimple);
    prompter.Clear();
    State state;
    state.Open(target);
    for (const Step& step : c.steps) step(state);
    ASSERT_TRUE(state.Confirm(target).has_value()) << prompter.Texts().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Cells({Col::Debit, Col::Credit, Col::CurrencyDebit, Col::CurrencyCredit, Col::Rate, Col::QuantityDebit,
                     Col::QuantityCredit, Col::UnitPrice}),
              QString::fromUtf8(c.amounts));
    // The cursor follows the amount: a debit line in column 4 settled by a credit ends up in 5.
    EXPECT_EQ(target.currentCol, c.currentColAfter);
    EXPECT_EQ(prompter.Texts(), c.messages);
  }
}

TEST_F(LineDetailWriteBack, ItemsAndNumbersAreWrittenAsTheBoxesHoldThem) {
  // X9 is no clerk of the set, and 5001 has no business-number section; B9 must come through all
  // the same.
  Line({{2, "5001"}, {4, "10.00"}, {14, "01"}, {15, "X9"}, {16, "P1"}, {17, "K1"}, {18, "J-7"}, {19, "Z123"},
        {21, "B9"}});
  State state;
  state.Open(target);
  EXPECT_EQ(state.LabelText(LineDetail::Label::DepartmentName), QStringLiteral("财务部"));
  EXPECT_EQ(state.LabelText(LineDetail::Label::ClerkName), QString());  // no such clerk: no name, no message
  // Opening tolerates an unknown id silently, whereas leaving its box after a change would be
  // refused.
  EXPECT_TRUE(prompter.Texts().isEmpty());
  state.TakePick(Control::ClerkId, QStringLiteral("C1"), QStringLiteral("张三"));
  ASSERT_TRUE(state.Confirm(target).has_value());
  EXPECT_EQ(Cells({Col::Department, Col::Clerk, Col::Project, Col::Customer, Col::BankBillCode, Col::CheckNo,
                   Col::BusinessNo}),
            QStringLiteral("01|C1|P1|K1|J-7|Z123|B9"));
}

// The part before the first "---" stays and what follows is built anew, so an old 旧 disappears.
// The names do not follow the order of the sections: the project comes first.
TEST_F(LineDetailWriteBack, TheLineTextIsTheAccountWithTheChosenNamesAndTheBusinessNumber) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> cells;
    std::vector<Step> steps;
    const char* lineText;
  };
  const Case cases[] = {
      {"a party replaces the one named before", {{2, "1221"}, {3, "其他应收款---客户:甲"}, {17, "K1"}},
       {Party("K2", "客户:乙")}, "其他应收款---客户:乙"},
      {"a text without names gets them", {{2, "1221"}, {3, "其他应收款"}}, {Party("K1", "客户:甲")},
       "其他应收款---客户:甲"},
      {"the business number comes last, even from a disabled box",
       {{2, "1221"}, {3, "其他应收款---旧"}, {17, "K1"}, {21, "A01"}}, {}, "其他应收款---客户:甲---A01"},
      {"names in the order project, party, department, clerk",
       {{2, "5001"}, {3, "生产成本"}, {14, "01"}, {15, "C1"}, {16, "P1"}, {17, "K2"}}, {},
       "生产成本---新厂房---客户:乙---财务部---张三"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.ClearText(Grid::CellRange::All());
    for (const auto& [col, text] : c.cells) grid.SetText(1, col, QString::fromUtf8(text));
    State state;
    state.Open(target);
    // Steps must not alter the stored text; the new one is handed out by Confirm alone.
    const QString before = state.LineText();
    for (const Step& step : c.steps) step(state);
    EXPECT_EQ(state.LineText(), before);
    EXPECT_EQ(state.Confirm(target), QString::fromUtf8(c.lineText));
  }
}

TEST_F(LineDetailWriteBack, OkIsRefusedWithoutABusinessNumberOrARate) {
  struct Case {
    const char* account;
    QString message;
    int style;
  };
  // 1122 requires a business number, and 1007 uses GBP, which has no rate here.
  const Case cases[] = {
      {"1122", QStringLiteral("业务编号不能为空"), Msg::OKOnly},
      {"1007", QStringLiteral("汇率不能为0,请重新输入。"), Msg::OKOnly + Msg::Exclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    Line({{2, c.account}, {4, "10.00"}});
    prompter.Clear();
    State state;
    state.Open(target);
    EXPECT_EQ(state.Confirm(target), std::nullopt);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, c.message);
    EXPECT_EQ(prompter.Messages()[0].style, c.style);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    // A refused OK leaves the debit cell as it was.
    EXPECT_EQ(grid.Text(1, Col::Debit), QStringLiteral("10.00"));
  }
  // A currency without a rate shows 0 and no foreign amount until a rate is typed.
  State state;
  // The grid still holds the last case, account 1007 with a debit of 10.00.
  state.Open(target);
  EXPECT_EQ(state.Text(Control::Rate), QStringLiteral("0.0000"));
  EXPECT_EQ(state.Text(Control::Currency), QString());
  Enter(state, Control::Rate, QStringLiteral("9.5"));
  // 95 / 9.5 gives the 10.00 foreign amount expected below, and 95.00 replaces the old debit.
  Enter(state, Control::LocalCurrency, QStringLiteral("95"));
  // An empty text is a success, not a refusal, which would be nullopt. Column 3 is blank here, and
  // the account's name is not filled in for it.
  EXPECT_EQ(state.Confirm(target), QString());
  EXPECT_EQ(Cells({Col::Debit, Col::CurrencyDebit, Col::Rate}), QStringLiteral("95.00|10.00|9.5000"));
}

}  // namespace
