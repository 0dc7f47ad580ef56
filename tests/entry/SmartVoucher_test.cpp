// Smart voucher entry in the core: a business opened as rows, the rows 插行 and 删行 change, the
// cursor's walk, and the save: its refusals with their messages, the balancing line, and one
// voucher of the current user through the voucher store, all or nothing.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/User.h"
#include "entry/Service.h"
#include "entry/SmartVoucher.h"
#include "support/UnreadRows.h"
#include "vouchers/EditorSaveFixture.h"

namespace {

using SmartVoucher::Cell;
using SmartVoucher::Entry;
using SmartVoucher::Role;
using SmartVoucher::Row;
using Outcome = SmartVoucher::SaveResult::Outcome;

struct DefRow {
  const char* account;
  int side;     // 1 借, 2 贷
  int display;  // 1 typed, 2 balancing
  const char* front;
};

// The 2009 set of three voucher types in period 1, the accountant 张会计 logged on, and the
// business 现销收款 (收): the bank takes what balances, sales and output tax are typed on the
// credit side, and a bank fee is typed on the debit side.
class SmartVoucherTest : public EditorSaveFixture {
 protected:
  void SetUp() override {
    EditorSaveFixture::SetUp();
    if (HasFatalFailure()) return;
    ClsUser user;
    user.UserName = QStringLiteral("张会计");
    user.UserAuth = ClsUser::Enterer;  // who enters vouchers
    ModCommon::SetCurrentUser(user);
    AddBusiness(QStringLiteral("0001"), QStringLiteral("现销收款"), kReceipt,
                {{"1002", 1, 2, "收到货款存入"}, {"5101", 2, 1, "确认收入"}, {"2171", 2, 1, "计提"},
                 {"5502", 1, 1, "银行扣手续费"}});
    prompter.Clear();
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    EditorSaveFixture::TearDown();
  }

  static void AddBusiness(const QString& id, const QString& content, int kind, const std::vector<DefRow>& rows) {
    ClsService service;
    service.ID = id;
    service.Content = content;
    service.BillType = kind;
    for (const DefRow& def : rows) {
      ClsServiceAccount row;
      row.ID = id;
      row.AccCode = QString::fromLatin1(def.account);
      row.AccJD = def.side;
      row.IsDisplay = def.display;
      row.FrontDes = QString::fromUtf8(def.front);
      service.AddServiceAccount(row);
    }
    ASSERT_TRUE(ModService::InsertService(service));
  }

  // The business as the window opens it, dated in the current period.
  static Entry Open(const QString& number, const QString& name) {
    Entry entry;
    entry.number = number;
    entry.name = name;
    const StoreLookup<SmartVoucher::Header> header = SmartVoucher::LoadHeader(number);
    EXPECT_TRUE(header.found.has_value());
    if (header.found) entry.billType = header.found->billType;
    const auto rows = SmartVoucher::LoadRows(number);
    EXPECT_TRUE(rows.has_value());
    if (rows) entry.rows = *rows;
    entry.dateText = QStringLiteral("2009-01-20");
    entry.shown = true;
    return entry;
  }
  static void Choose(Row& row, const char* code) {
    for (size_t i = 0; i < row.choices.size(); ++i) {
      if (row.choices[i].code == QLatin1String(code)) row.chosen = int(i);
    }
    ASSERT_EQ(row.AccountCode(), QLatin1String(code));
  }
  // 现销收款 with every account chosen and the typed amounts 1000 sales, 170 tax, 30 fee.
  static Entry Filled() {
    Entry entry = Open(QStringLiteral("0001"), QStringLiteral("现销收款"));
    Choose(entry.rows[2], "21710105");
    Choose(entry.rows[3], "550208");
    entry.rows[1].amount = QStringLiteral("1000");
    entry.rows[2].amount = QStringLiteral("170");
    entry.rows[3].amount = QStringLiteral("30");
    return entry;
  }

  static QStringList Headers() {
    return Rows(QStringLiteral(
        "SELECT VCH_MasterID || '|' || VCH_BillType || '|' || VCH_No || '|' || VCH_EnterDate || '|' || VCH_Enter || "
        "'|' || VCH_Attachment || '|' || VCH_Status FROM TBL_BillMaster ORDER BY VCH_MasterID"));
  }
  static QStringList Lines() {
    return Rows(QStringLiteral(
        "SELECT DTL_Explanation || '|' || DTL_AccountCode || '|' || printf('%.2f', DTL_DebitAmount) || '|' || "
        "printf('%.2f', DTL_CreditAmount) FROM TBL_BillDetail ORDER BY rowid"));
  }
  static QStringList Rows(const QString& sql) {
    QStringList rows;
    const auto rs = Database::GetRecordset(sql);
    for (int r = 0; rs && r < rs->RecordCount(); ++r) rows << rs->Value(r, 0).ToString();
    return rows;
  }
};

TEST_F(SmartVoucherTest, TypedRowsOnBothSidesAndTheBalancingRowGiveABalancedVoucher) {
  Entry entry = Filled();
  entry.note = QStringLiteral("王五");
  entry.entries = 3;
  const SmartVoucher::SaveResult result = SmartVoucher::Save(entry);
  ASSERT_EQ(result.outcome, Outcome::Saved);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证保存成功。")});
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Information);
  // The bank takes the credits less the fee typed on its own side: 1000 + 170 - 30.
  EXPECT_EQ(Headers(), QStringList{QString::number(result.masterId) + QStringLiteral("|1|1|2009-01-20|张会计|3|0")});
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral("现销收款(王五)|1002|1140.00|0.00"),
                                  QStringLiteral("现销收款(王五)|5101|0.00|1000.00"),
                                  QStringLiteral("现销收款(王五)|21710105|0.00|170.00"),
                                  QStringLiteral("现销收款(王五)|550208|30.00|0.00")}));
  EXPECT_TRUE(result.ClearsWindow());
  EXPECT_FALSE(result.StopsClose());
}

TEST_F(SmartVoucherTest, TypeFollowsTheSetsSchemeAndTheNumberItsMonth) {
  // 收 3 in January and 收 7 in February are there: the new 收 voucher of January is number 4.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 3, QDate(2009, 1, 5))));
  ASSERT_TRUE(ModBill::InsertBill(Voucher(2, kReceipt, 7, QDate(2009, 2, 5))));
  ASSERT_EQ(SmartVoucher::Save(Filled()).outcome, Outcome::Saved);
  // In a set of the one type 记 the business's kind does not count: 记 1.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 0"));
  ASSERT_EQ(SmartVoucher::Save(Filled()).outcome, Outcome::Saved);
  EXPECT_EQ(Numbers(), QStringLiteral("1-1:3=1 1-1:4=3 1-2:7=2 4-1:1=4"));
}

TEST_F(SmartVoucherTest, RefusalsStoreNothingAndSayWhy) {
  const struct Case {
    const char* what;
    std::function<void(Entry&)> change;
    const char* message;
    int icon;
    Outcome outcome;
    Cell cell;
  } cases[] = {
      {"a date that is no date", [](Entry& e) { e.dateText = QStringLiteral("2009-13-45"); },
       "输入的记账日期错误，请确认.", Msg::OKOnly, Outcome::DateRefused, {}},
      {"the current month of the year before", [](Entry& e) { e.dateText = QStringLiteral("2008-01-20"); },
       "输入的记账日期不在当前期间", Msg::Exclamation, Outcome::DateRefused, {}},
      {"a later month", [](Entry& e) { e.dateText = QStringLiteral("2009-02-01"); }, "输入的记账日期不在当前期间",
       Msg::Exclamation, Outcome::DateRefused, {}},
      {"an amount of 0", [](Entry& e) { e.rows[2].amount = QStringLiteral("0"); }, "请输入金额", Msg::Exclamation,
       Outcome::RowRefused, {3, 3}},
      {"an empty amount before a missing account",
       [](Entry& e) {
         e.rows[1].amount.clear();
         e.rows[2].chosen = -1;
       },
       "请输入金额", Msg::Exclamation, Outcome::RowRefused, {2, 3}},
      {"no account chosen", [](Entry& e) { e.rows[3].chosen = -1; }, "请选择科目", Msg::Exclamation,
       Outcome::RowRefused, {4, 2}},
      {"an account gone from the chart",
       [](Entry& e) { e.rows[3].choices[size_t(e.rows[3].chosen)].code = QStringLiteral("559999"); },
       "该科目代码不存在，请重新输入。", Msg::Exclamation, Outcome::RowRefused, {4, 2}},
      {"no balancing row and the sides differ",
       [](Entry& e) {
         e.rows[0].role = Role::Typed;
         e.rows[0].amount = QStringLiteral("1");
       },
       "借贷金额不相等，请核对。", Msg::Exclamation, Outcome::Unbalanced, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry entry = Filled();
    c.change(entry);
    prompter.Clear();
    const SmartVoucher::SaveResult result = SmartVoucher::Save(entry);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.cell, c.cell);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    if (!prompter.Messages().empty()) {
      EXPECT_EQ(prompter.Messages().front().icon, c.icon);
    }
    EXPECT_TRUE(result.StopsClose());
    EXPECT_FALSE(result.ClearsWindow());
  }
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
}

TEST_F(SmartVoucherTest, AnAccountWithDetailsIsLeftToTheVoucherEditor) {
  // 1994 keeps departments, 1991 a foreign currency, 1992 quantities, 1997 business numbers.
  for (const char* code : {"1994", "1991", "1992", "1997"}) {
    SCOPED_TRACE(code);
    AddBusiness(QStringLiteral("D") + QLatin1String(code), QStringLiteral("付费"), kPayment,
                {{code, 1, 1, "付"}, {"1001", 2, 2, "现金"}});
    Entry entry = Open(QStringLiteral("D") + QLatin1String(code), QStringLiteral("付费"));
    entry.rows[0].amount = QStringLiteral("50");
    prompter.Clear();
    const SmartVoucher::SaveResult result = SmartVoucher::Save(entry);
    EXPECT_EQ(result.outcome, Outcome::AccountRefused);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("当前科目有辅助核算，请到一般凭证输入中输入！")});
    // The input stays, but a close in progress goes on.
    EXPECT_FALSE(result.ClearsWindow());
    EXPECT_FALSE(result.StopsClose());
  }
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
}

TEST_F(SmartVoucherTest, ARefusedStoreSaysSoAndKeepsTheInput) {
  FailAtThirdLine();
  const Entry entry = Filled();
  const SmartVoucher::SaveResult result = SmartVoucher::Save(entry);
  EXPECT_EQ(result.outcome, Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败，请重试。")});
  EXPECT_FALSE(result.ClearsWindow());
  EXPECT_TRUE(result.StopsClose());
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), 0);
}

// An account of the business whose record cannot be read tells nothing of whether it is still in
// the chart: the save fails, stores nothing, keeps the input and says which file could not be read
// and why, never "该科目代码不存在".
TEST_F(SmartVoucherTest, AnAccountThatCannotBeReadIsSaidAsAReadFailure) {
  const Entry entry = Filled();
  SmartVoucher::SaveResult result;
  QString said;
  {
    const UnreadRows unread(QStringLiteral("TBL_Account"), QStringLiteral("ACC_Name"),
                            QStringLiteral("ACC_Code = '5101'"));
    said = UnreadRows::Said(QStringLiteral("保存失败，请重试。"));
    result = SmartVoucher::Save(entry);
  }
  EXPECT_EQ(result.outcome, Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{said});
  EXPECT_FALSE(result.ClearsWindow());
  EXPECT_TRUE(result.StopsClose());
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
}

// The year, the period and the voucher type the voucher takes from the set: one that cannot be
// read stores nothing, and only the reader's message is shown.
TEST_F(SmartVoucherTest, ASetQuestionThatCannotBeReadStoresNothingAndSaysItOnce) {
  const Entry entry = Filled();
  for (const auto& [table, column] : {std::pair{"TBL_AccountWrapInfo", "AWI_BillType"},
                                      std::pair{"TBL_AccountWrapInfo", "AWI_KJND"}, std::pair{"TBL_Range", "Flag"}}) {
    SCOPED_TRACE(column);
    prompter.Clear();
    SmartVoucher::SaveResult result;
    {
      const UnreadRows unread(QLatin1String(table), QLatin1String(column), QStringLiteral("1"));
      result = SmartVoucher::Save(entry);
    }
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
  }
}

TEST_F(SmartVoucherTest, NothingToStoreAndNoBusinessShowNothing) {
  Entry closed = Filled();
  closed.shown = false;
  EXPECT_EQ(SmartVoucher::Save(closed).outcome, Outcome::NoBusiness);
  Entry empty = Filled();
  empty.rows.clear();
  EXPECT_EQ(SmartVoucher::Save(empty).outcome, Outcome::NothingStored);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
}

TEST_F(SmartVoucherTest, RowsListTheLeavesAndOnlyOneRowBalances) {
  // Two rows marked as balancing (an imported definition can have them); two leaves of one name.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD) VALUES ('5999', '杂项', 1), "
                      "('599901', '其他', 1), ('599902', '其他', 1)"));
  AddBusiness(QStringLiteral("0002"), QStringLiteral("两个平衡行"), kTransfer,
              {{"1001", 1, 2, "甲"}, {"5999", 2, 2, "乙"}, {"5101", 2, 1, "丙"}});
  const std::optional<std::vector<Row>> rows = SmartVoucher::LoadRows(QStringLiteral("0002"));
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].role, Role::Balancing);
  EXPECT_EQ((*rows)[1].role, Role::Typed);
  EXPECT_EQ((*rows)[0].frontDes, QStringLiteral("甲"));
  // A leaf: the one entry, chosen. A parent: its leaves by code, none chosen, shared names told apart.
  EXPECT_EQ((*rows)[0].AccountCode(), QStringLiteral("1001"));
  EXPECT_EQ((*rows)[1].chosen, -1);
  QStringList names;
  for (const SmartVoucher::Choice& choice : (*rows)[1].choices) names << choice.code + QLatin1Char(' ') + choice.name;
  EXPECT_EQ(names, (QStringList{QStringLiteral("599901 其他（599901）"), QStringLiteral("599902 其他（599902）")}));
  EXPECT_EQ((*rows)[1].ChoiceNamed(QStringLiteral(" 其他（599902） ")), 1);
  EXPECT_FALSE((*rows)[1].debit);
  EXPECT_TRUE((*rows)[0].debit);
  EXPECT_TRUE(SmartVoucher::LoadRows(QStringLiteral("none"))->empty());
}

TEST_F(SmartVoucherTest, InsertCopiesATypedRowButNeverTheBalancingOne) {
  std::vector<Row> rows = Filled().rows;
  EXPECT_FALSE(SmartVoucher::InsertRow(rows, 1));  // the balancing row
  ASSERT_TRUE(SmartVoucher::InsertRow(rows, 3));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3].role, Role::Added);
  EXPECT_EQ(rows[3].AccountCode(), QStringLiteral("21710105"));
  EXPECT_EQ(rows[3].choices.size(), rows[2].choices.size());
  EXPECT_EQ(rows[3].amount, QStringLiteral("170"));
  EXPECT_FALSE(rows[3].debit);
  // An added row types its amount like any other and the balancing row follows it.
  rows[3].amount = QStringLiteral("5");
  EXPECT_DOUBLE_EQ(SmartVoucher::BalancingAmount(rows), 1145.0);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.IsBalancing(); }), 1);

  EXPECT_TRUE(SmartVoucher::DeleteRow(rows, 1));
  EXPECT_TRUE(SmartVoucher::DeleteRow(rows, 1));
  EXPECT_TRUE(SmartVoucher::DeleteRow(rows, 1));
  EXPECT_FALSE(SmartVoucher::DeleteRow(rows, 1));  // two rows stay
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_FALSE(SmartVoucher::InsertRow(rows, 3));
}

TEST_F(SmartVoucherTest, EnterWalksAccountAmountButtonAndPassesTheBalancingRow) {
  const std::vector<Row> rows = Filled().rows;  // row 1 balances
  const struct {
    int row, col;
    SmartVoucher::Stop stop;
  } cases[] = {
      {1, 2, {{2, 2}, false}},  // the balancing row: straight to the next account
      {2, 2, {{2, 3}, false}},
      {2, 3, {{2, 4}, false}},
      {2, 4, {{3, 2}, false}},
      {4, 3, {{4, 4}, false}},
      {4, 4, {{4, 4}, true}},  // after the last button: 保存(F3)
  };
  for (const auto& c : cases) {
    const SmartVoucher::Stop stop = SmartVoucher::EnterFrom(rows, c.row, c.col);
    EXPECT_EQ(stop.save, c.stop.save) << c.row << "," << c.col;
    if (!c.stop.save) {
      EXPECT_EQ(stop.cell, c.stop.cell) << c.row << "," << c.col;
    }
  }
  std::vector<Row> last(rows.begin() + 1, rows.begin() + 2);
  last.push_back(rows[0]);  // the balancing row last
  EXPECT_TRUE(SmartVoucher::EnterFrom(last, 2, 2).save);
}

TEST_F(SmartVoucherTest, TwoRowsStartWhereTheFirstInputIsMissing) {
  Row preset;
  preset.choices = {{QStringLiteral("1001"), QStringLiteral("现金")}};
  preset.chosen = 0;
  Row open = preset;
  open.chosen = -1;
  Row balancing = preset;
  balancing.role = Role::Balancing;
  const struct {
    const char* what;
    std::vector<Row> rows;
    Cell cell;
  } cases[] = {
      {"first account open", {open, preset}, {1, 2}},
      {"both preset", {preset, preset}, {1, 3}},
      {"first balances, second preset", {balancing, preset}, {2, 3}},
      {"first balances, second open", {balancing, open}, {2, 2}},
      {"first typed, second open", {preset, open}, {1, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(SmartVoucher::InitialCell(c.rows), c.cell) << c.what;
  EXPECT_FALSE(SmartVoucher::InitialCell({preset, preset, preset}).has_value());
}

TEST_F(SmartVoucherTest, TheKeywordIsTakenAsTyped) {
  AddBusiness(QStringLiteral("0003"), QStringLiteral("支付50%定金"), kPayment, {{"1001", 2, 1, "付"}});
  AddBusiness(QStringLiteral("0004"), QStringLiteral("支付500元"), kPayment, {{"1001", 2, 1, "付"}});
  AddBusiness(QStringLiteral("0005"), QStringLiteral("王'五借款"), kPayment, {{"1001", 2, 1, "付"}});
  EXPECT_EQ(*SmartVoucher::NamesContaining(QStringLiteral("50%")), QStringList{QStringLiteral("支付50%定金")});
  EXPECT_EQ(*SmartVoucher::NamesContaining(QStringLiteral("支付")),
            (QStringList{QStringLiteral("支付50%定金"), QStringLiteral("支付500元")}));
  EXPECT_EQ(*SmartVoucher::NamesContaining(QStringLiteral("'")), QStringList{QStringLiteral("王'五借款")});
  EXPECT_EQ(*SmartVoucher::NumberNamed(QStringLiteral("王'五借款")), QStringLiteral("0005"));
  EXPECT_EQ(*SmartVoucher::NumberNamed(QStringLiteral("支付")), QString());
}

}  // namespace
