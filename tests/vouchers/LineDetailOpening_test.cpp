// Opening the line-detail dialog on a grid line: which sections the account switches on, how the
// line is read into the boxes, the item-id checks, and the balance of a business number.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LineDetailFixture.h"
#include "LineDetailSteps.h"

namespace {

using namespace LineDetailSteps;
using LineDetail::Label;
using LineDetail::Section;

class LineDetailOpening : public LineDetailFixture {
 protected:
  // The sections in the order foreign currency, quantity, party, department, clerk, project,
  // business number, as 1 and 0.
  static QString Sections(const State& state) {
    QString flags;
    // The position in the string is the numeric value of the section, so inserting or moving a
    // section shifts the expected strings of the table below.
    for (int s = 0; s < LineDetail::kSections; ++s) flags += state.IsOn(Section(s)) ? u'1' : u'0';
    return flags;
  }
};

// Pins the sections, the currency label and the messages that opening alone produces, without
// touching a box.
TEST_F(LineDetailOpening, TheAccountSwitchesTheSections) {
  struct Case {
    const char* account;
    const char* sections;
    const char* currencyLabel;
    QStringList messages;
  };
  // The label falls back to 外币 whenever the foreign section is off, even for 1003, which has USD
  // as its currency. An unknown code leaves the business number on, and an empty code leaves on
  // everything but the two amount sections; both open with a message.
  const Case cases[] = {
      {"1002", "1000000", "美元", {}},
      {"1006", "1000000", "欧元", {}},  // the name trimmed
      {"1003", "0000000", "外币", {}},  // mode 3 keeps no foreign amounts
      {"1004", "0000000", "外币", {}},  // kept in the base currency
      {"1005", "0000000", "外币", {}},  // no currency at all
      {"1122", "0010001", "外币", {}},
      {"1243", "0100000", "外币", {}},
      {"1405", "1100000", "美元", {}},
      {"5001", "0011110", "外币", {}},
      {"9999", "0000001", "外币", {QStringLiteral("科目代码不存在！9999")}},
      {"", "0011111", "外币", {QStringLiteral("请输入科目代码。")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    Line({{2, c.account}});
    prompter.Clear();
    State state;
    state.Open(target);
    EXPECT_EQ(Sections(state), QString::fromLatin1(c.sections));
    EXPECT_EQ(state.LabelText(Label::CurrencyName), QString::fromUtf8(c.currencyLabel));
    EXPECT_EQ(prompter.Texts(), c.messages);
    for (const auto& shown : prompter.Messages()) {
      EXPECT_EQ(shown.icon, Msg::Exclamation);
      EXPECT_EQ(shown.caption, QStringLiteral("提示信息"));
    }
  }
}

TEST_F(LineDetailOpening, TheBaseCurrencyIsTheSetsNotAFixedCode) {
  // Written in lower case on purpose: it must still match the USD of account 1002, whose foreign
  // section then goes off, while RMB on 1004 becomes a foreign currency.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BWBCode = 'usd'"));
  for (const auto& [account, on] : {std::pair("1002", false), std::pair("1004", true)}) {
    Line({{2, account}});
    State state;
    state.Open(target);
    EXPECT_EQ(state.IsOn(Section::Currency), on) << account;
  }
}

TEST_F(LineDetailOpening, RatesNamesAndTheBaseCurrencyComeFromTheLookups) {
  // Records calls in order, so the comparison at the end checks the arguments, the sequence and
  // that neither lookup is asked twice.
  QStringList asked;
  LineDetail::Lookups lookups;
  lookups.accountRate = [&asked](const QString& account) {
    asked << QStringLiteral("rate ") + account;
    return 7.25;
  };
  lookups.currencyName = [&asked](const QString& currency) {
    asked << QStringLiteral("name ") + currency;
    return QStringLiteral(" 美金 ");
  };
  lookups.baseCurrencyCode = [] { return QStringLiteral("HKD"); };
  // With HKD as base currency the RMB account is a foreign one, and 72.50 at the looked-up rate of
  // 7.25 gives 10.00.
  Line({{2, "1004"}, {4, "72.50"}});
  State state(lookups);
  state.Open(target);
  EXPECT_TRUE(state.IsOn(Section::Currency));  // RMB is no base currency of this set
  EXPECT_EQ(state.LabelText(Label::CurrencyName), QStringLiteral("美金"));
  EXPECT_EQ(AmountBoxes(state), QStringLiteral("10.00|7.2500|72.50|||"));
  // The name is looked up by currency code, the rate by account code.
  EXPECT_EQ(asked, (QStringList{QStringLiteral("name RMB"), QStringLiteral("rate 1004")}));
}

TEST_F(LineDetailOpening, TheLineIsReadIntoTheBoxes) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> cells;
    int currentCol;
    const char* boxes;  // foreign | rate | base amount | quantity | price | amount
    // The text of the amount cell as it stands: "680" is not reformatted to "680.00", although the
    // base amount box is.
    const char* money;
    // The side that would settle the line: 贷 for an amount in the debit column 4, 借 for one in the
    // credit column 5.
    const char* side;
  };
  // The missing figure is derived: 680 / 6.4 = 106.25 foreign, 100 / 8 = 12.50 in quantity.
  // Without a rate there is nothing to divide by, so the foreign box stays empty beside 0.0000.
  // When the current column is 5 but the amount stands in 4, it is taken from there, and a cell of
  // "0.00" counts as empty for this.
  const Case cases[] = {
      {"the rate from the line", {{2, "1002"}, {4, "680.00"}, {10, "6.4"}}, 4, "106.25|6.4000|680.00|||", "680.00",
       "贷"},
      {"the currency's rate when the line has none", {{2, "1002"}, {4, "680"}}, 4, "100.00|6.8000|680.00|||", "680",
       "贷"},
      {"the base amount from the other side when its own is empty", {{2, "1002"}, {4, "680.00"}}, 5,
       "100.00|6.8000|680.00|||", "680.00", "贷"},
      {"a currency without a rate", {{2, "1007"}, {5, "50.00"}}, 5, "|0.0000|50.00|||", "50.00", "借"},
      {"a quantity from amount and price", {{2, "1243"}, {4, "100.00"}, {13, "8"}}, 4, "|||12.50|8.00|100.00",
       "100.00", "贷"},
      {"the quantity amount from the other side when its own is empty", {{2, "1243"}, {4, "100.00"}, {5, "0.00"}}, 5,
       "|||0.00|0.00|100.00", "100.00", "贷"},
      {"an empty line is settled on the credit side", {{2, "1221"}}, 4, "|||||", "", "借"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.ClearText(Grid::CellRange::All());
    for (const auto& [col, text] : c.cells) grid.SetText(1, col, QString::fromUtf8(text));
    // The current column tells which side is the line's own and is read first.
    target.currentCol = c.currentCol;
    State state;
    state.Open(target);
    EXPECT_EQ(AmountBoxes(state), QString::fromUtf8(c.boxes));
    EXPECT_EQ(state.LabelText(Label::Money), QString::fromUtf8(c.money));
    EXPECT_EQ(state.LabelText(Label::Relation), QString::fromUtf8(c.side));
    // Opening also writes to the target: projectCode receives the account code of column 2.
    EXPECT_EQ(target.projectCode, grid.Text(1, 2));
  }
  // The prompter is not cleared between the cases, so this covers them all: even a missing rate is
  // not reported on opening.
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(LineDetailOpening, AnIdMustNameAnItem) {
  struct Case {
    Control box;
    const char* id;
    bool passes;
    Label label;
    const char* name;
    QStringList messages;
  };
  // Trailing blanks count, so "01 " is not found, but case does not, so "c1" finds clerk C1. An id
  // of blanks alone passes with an empty name, as if none were given.
  const Case cases[] = {
      {Control::CustomerId, "K9", false, Label::CustomerName, "", {QStringLiteral("往来单位或个人不存在!")}},
      {Control::DepartmentId, "02", false, Label::DepartmentName, "", {QStringLiteral("部门不存在！")}},
      {Control::ClerkId, "C9", false, Label::ClerkName, "", {QStringLiteral("职员不存在!")}},
      {Control::ProjectId, "P9", false, Label::ProjectName, "", {QStringLiteral("项目不存在！")}},
      {Control::DepartmentId, "01 ", false, Label::DepartmentName, "", {QStringLiteral("部门不存在！")}},
      {Control::CustomerId, "K1", true, Label::CustomerName, "客户:甲", {}},
      {Control::DepartmentId, "01", true, Label::DepartmentName, "财务部", {}},
      {Control::ClerkId, "c1", true, Label::ClerkName, "张三", {}},
      {Control::ProjectId, "P1", true, Label::ProjectName, "新厂房", {}},
      {Control::ProjectId, " ", true, Label::ProjectName, "", {}},
  };
  // 5001 has all four item sections on, so one line serves every box.
  Line({{2, "5001"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    prompter.Clear();
    State state;
    state.Open(target);
    state.Change(c.box, QString::fromUtf8(c.id), c.box);
    // Validate both decides whether the box may be left and fills the name label, so it must run
    // before the label is read.
    EXPECT_EQ(state.Validate(c.box), c.passes);
    EXPECT_EQ(state.LabelText(c.label), QString::fromUtf8(c.name));
    EXPECT_EQ(prompter.Texts(), c.messages);
    for (const auto& shown : prompter.Messages()) EXPECT_EQ(shown.style, Msg::OKOnly + Msg::Exclamation);
    // Any change of the id takes the name away until the id is checked again.
    state.Change(c.box, QString::fromUtf8(c.id) + u'x', c.box);
    EXPECT_EQ(state.LabelText(c.label), QString());
  }
}

class BusinessNumber : public LineDetailFixture {
 protected:
  // Opens a debit line of 1,000.00 on the receivables, types the number and leaves the box.
  bool Leave(const char* businessNo) {
    Line({{2, "1122"}, {4, "1,000.00"}});
    state.Open(target);
    state.Change(Control::BusinessNo, QString::fromLatin1(businessNo), Control::BusinessNo);
    // True means that the focus returns to the box, so EXPECT_FALSE(Leave(...)) is the case where
    // leaving succeeds.
    return state.LostFocus(Control::BusinessNo, Control::Other);
  }
  QString Pair() const { return state.LabelText(Label::Money) + u'|' + state.LabelText(Label::Relation); }

  // A member rather than a local, so that a test can go on to Confirm after Leave. Each Leave
  // opens it anew.
  State state;
};

TEST_F(BusinessNumber, TheBalanceOfTheNumberOnTheLinesAccountSettlesTheLine) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> items;  // debit, credit on 1122 under A01
    const char* pair;
  };
  // Debits minus credits, shown without a sign and with the side beside it: 100 - 1,400.50 gives
  // 1,300.50 and 贷. Amounts under one have no leading zero, hence ".00" and ".50".
  const Case cases[] = {
      {"more debit", {{500, 0}, {0, 200}}, "300.00|借"},
      {"more credit", {{100, 0}, {0, 1400.5}}, "1,300.50|贷"},
      {"settled", {{300, 0}, {0, 300}}, ".00|平"},
      {"under one", {{0.5, 0}}, ".50|借"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    for (const auto& [debit, credit] : c.items) AddItem(QStringLiteral("A01"), QStringLiteral("1122"), debit, credit);
    // Were it counted, the first case would show 10,299.00 instead of 300.00.
    AddItem(QStringLiteral("A01"), QStringLiteral("1221"), 9999, 0);  // another account's item
    // The trailing blank must not hide the items, which are stored under "A01".
    EXPECT_FALSE(Leave("A01 "));
    EXPECT_EQ(Pair(), QString::fromUtf8(c.pair));
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // Confirms the last case: a 借 balance of .50 is settled by a credit, so the 1,000.00 in the
  // debit column gives way to .50 in column 5.
  ASSERT_TRUE(state.Confirm(target).has_value());
  EXPECT_EQ(Cells({4, 5}), QStringLiteral("|.50"));
}

TEST_F(BusinessNumber, ANumberWithoutItemsOnTheAccountIsAskedFor) {
  // The number exists, but on 1221, so for a line on 1122 it counts as unknown.
  AddItem(QStringLiteral("A01"), QStringLiteral("1221"), 500, 0);
  // The answer must be queued before Leave, which asks the question while it runs.
  prompter.Answer(Msg::Yes);
  EXPECT_FALSE(Leave("A01"));
  EXPECT_EQ(state.Text(Control::BusinessNo), QStringLiteral("A01"));
  EXPECT_EQ(Pair(), QStringLiteral("1,000.00|贷"));  // the line's own
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("业务编号不存在是否继续"));
  EXPECT_EQ(prompter.Messages()[0].style, Msg::YesNo + Msg::Information);

  prompter.Answer(Msg::No);
  // Answering No empties the box and keeps the focus there; Yes above kept the number.
  EXPECT_TRUE(Leave("A01"));  // the focus goes back into the box
  EXPECT_EQ(state.Text(Control::BusinessNo), QString());
}

TEST_F(BusinessNumber, TheItemsOfTheVoucherBeingEditedStayOut) {
  struct Item {
    double debit;
    double credit;
    qint64 voucher;  // 0: an initial item, of no voucher
    const char* date;
  };
  struct Case {
    const char* name;
    std::vector<Item> items;
    // Voucher id and year; empty for a voucher not saved yet, which has no items to leave out.
    std::optional<LineDetail::EditedVoucher> edited;
    const char* pair;
  };
  // With voucher 7 of 2009 being edited, its 400 drops out: 1,000 - 100 = 900.00, where the
  // initial item without a voucher still counts. The id alone does not decide: the 250 of voucher
  // 7 dated 2008 stays in. If nothing remains, the line's own amount and side are kept.
  const Case cases[] = {
      {"a new voucher counts every item", {{1000, 0, 5, "2009-02-01"}, {0, 400, 7, "2009-03-01"}}, std::nullopt,
       "600.00|借"},
      {"a saved voucher leaves its own items out",
       {{1000, 0, 5, "2009-02-01"}, {0, 400, 7, "2009-03-01"}, {0, 100, 0, "2009-01-01"}},
       LineDetail::EditedVoucher{7, 2009}, "900.00|借"},
      {"its own items alone leave the line as it is", {{0, 400, 7, "2009-03-01"}}, LineDetail::EditedVoucher{7, 2009},
       "1,000.00|贷"},
      {"an earlier year's item of the same voucher id counts", {{250, 0, 7, "2008-11-30"}, {0, 400, 7, "2009-03-01"}},
       LineDetail::EditedVoucher{7, 2009}, "250.00|借"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse the same number and voucher ids, so rows of the previous one would enter the
    // balance.
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    for (const Item& item : c.items) {
      AddItem(QStringLiteral("A01"), QStringLiteral("1122"), item.debit, item.credit,
              item.voucher ? DbValue(item.voucher) : DbValue::Null(), QString::fromLatin1(item.date));
    }
    target.editedVoucher = c.edited;
    EXPECT_FALSE(Leave("A01"));
    EXPECT_EQ(Pair(), QString::fromUtf8(c.pair));
  }
  // A number whose items all belong to the edited voucher is still a known one and must not raise
  // the question of an unknown number.
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

}  // namespace
