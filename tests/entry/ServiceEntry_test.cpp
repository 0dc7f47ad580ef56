// Smart entry without its window: the leaf choices of a business row, the rows' roles through
// 插行 and 删行, the balancing amount, the checks before a save (with the mended balance and
// balancing-row rules), the window's date rule, the record the rows become, and the grid cells.

#include <gtest/gtest.h>

#include "DetailAccountKinds.h"
#include "data/Database.h"
#include "entry/ServiceEntry.h"
#include "entry/ServiceEntryGrid.h"
#include "report/GridModel.h"
#include "support/TempProgramFolder.h"

namespace {

using ServiceEntry::Field;
using ServiceEntry::Role;
using ServiceEntry::Sheet;
using Outcome = ServiceEntry::Sheet::Outcome;

// A row of a business: account, side, display flag, texts before and after.
ClsServiceAccount Def(const char* account, int side, int display, const char* front = "", const char* after = "") {
  // Side is 1 for debit and 2 for credit. Display 1 makes a row the user types into, and display 2
  // makes it the balancing row.
  ClsServiceAccount row;
  row.AccCode = QString::fromLatin1(account);
  row.AccJD = side;
  row.IsDisplay = display;
  row.FrontDes = QString::fromUtf8(front);
  row.AfterDes = QString::fromUtf8(after);
  return row;
}

// The heading is the same for every test, since only the rows decide how a Sheet behaves here.
ClsService Business(std::vector<ClsServiceAccount> rows) {
  ClsService service;
  service.ID = QStringLiteral("0001");
  service.Content = QStringLiteral("支付办公费");
  service.BillType = 2;
  service.ServiceAccount = std::move(rows);
  return service;
}

// The demo set of 2009, started on 2009-01-01, periods 1 and 2 closed (current period 3), with a
// receivables account whose two parties share a name.
class ServiceEntryTest : public TempProgramFolder {
 protected:
  // A fatal failure in here makes gtest skip the test body, so no test runs on a half-built set.
  void SetUp() override {
    TempProgramFolder::SetUp();
    SetState state;
    state.closedThrough = 2;
    ASSERT_TRUE(OpenDemoSet(state));
    // 113101 gets two children and so is no leaf itself. The leaves under 1131 are 11310101,
    // 11310102 and 113102, and the last two share the name 其他单位.
    for (const auto& [code, name] : {std::pair{"113101", "其他单位"}, std::pair{"11310101", "东方公司"},
                                     std::pair{"11310102", "其他单位"}, std::pair{"113102", "其他单位"}}) {
      ASSERT_GE(
          Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD) VALUES (?, ?, 1)"),
                               {QString::fromLatin1(code), QString::fromUtf8(name)}),
          0);
    }
    // Tests compare the whole list of messages, so anything said while the set was opened must not
    // remain.
    prompter.Clear();
  }

  // The order of the choices is kept, because the tests check it too.
  static QStringList Codes(const std::vector<ServiceEntry::AccountChoice>& choices) {
    QStringList codes;
    for (const auto& c : choices) codes << c.code;
    return codes;
  }
  // The office-expense payment: 5502 typed on the debit side, 1001 balancing on the credit side.
  static ClsService Office() {
    return Business({Def("5502", 1, 1, "支付", "费用"), Def("1001", 2, 2, "从", "支出")});
  }
  // EXPECT is used because gtest's ASSERT macros need a function returning void. A refused start
  // is still reported, and the test goes on with the sheet as it is.
  Sheet Started(const ClsService& service) {
    Sheet sheet;
    EXPECT_EQ(sheet.Start(service), Outcome::Done);
    return sheet;
  }
};

TEST_F(ServiceEntryTest, ARowOffersTheLeavesUnderItsAccountHighestCodeFirst) {
  EXPECT_EQ(Codes(*ServiceEntry::LeafChoices(QStringLiteral("5502"))),
            (QStringList{"550208", "550207", "550206", "550205", "550204", "550203", "550202", "550201"}));
  EXPECT_EQ(ServiceEntry::LeafChoices(QStringLiteral("5502"))->front().name, QStringLiteral("其他"));
  // An account without children offers itself, so a business row may name a leaf directly.
  EXPECT_EQ(Codes(*ServiceEntry::LeafChoices(QStringLiteral("1001"))), QStringList{"1001"});
  // An unknown account gives an empty list rather than a missing result.
  EXPECT_TRUE(ServiceEntry::LeafChoices(QStringLiteral("9999"))->empty());

  // A single leaf is chosen at once; a row with several waits for the user.
  const Sheet sheet = Started(Office());
  ASSERT_EQ(sheet.Count(), 2);
  EXPECT_EQ(sheet.At(0).role, Role::Typed);
  // -1 stands for no choice. 5502 has eight leaves, so nothing is chosen until the user picks one.
  EXPECT_EQ(sheet.At(0).chosen, -1);
  EXPECT_EQ(sheet.At(1).role, Role::Balancing);
  EXPECT_EQ(sheet.At(1).ChosenCode(), QStringLiteral("1001"));
  EXPECT_EQ(sheet.At(1).frontDes + sheet.At(1).afterDes, QStringLiteral("从支出"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ServiceEntryTest, LeavesThatShareANameAreToldApartByTheirCodes) {
  Sheet sheet = Started(Business({Def("1131", 1, 1), Def("1001", 2, 2)}));
  // Only the names that occur twice carry their code. The codes sort as text, highest first, so
  // 113102 comes before the longer 11310102: they first differ in the sixth character, 2 against
  // 1.
  EXPECT_EQ(sheet.ChoiceTexts(0), (QStringList{QStringLiteral("其他单位（113102）"), QStringLiteral("其他单位（11310102）"),
                                               QStringLiteral("东方公司")}));
  sheet.ChooseText(0, QStringLiteral("其他单位（11310102）"));
  EXPECT_EQ(sheet.At(0).ChosenCode(), QStringLiteral("11310102"));
  // The bare name is not one of the offered texts, so it matches neither leaf. The earlier choice
  // is cleared rather than kept, and the row then counts as having no account.
  sheet.ChooseText(0, QStringLiteral("其他单位"));
  EXPECT_EQ(sheet.At(0).chosen, -1);
}

TEST_F(ServiceEntryTest, ABusinessWithTwoBalancingRowsIsRefusedAndTheRowsStay) {
  Sheet sheet = Started(Office());
  // An amount is typed first, so that the end of the test can tell kept rows from rows rebuilt out
  // of the same business.
  sheet.SetAmount(0, 12.5);
  // The first two rows both have display 2, which makes two balancing rows.
  EXPECT_EQ(sheet.Start(Business({Def("5502", 1, 2), Def("1001", 2, 2), Def("1002", 2, 1)})), Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("只能设置一条记录的显示金额为“否”。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  ASSERT_EQ(sheet.Count(), 2);
  EXPECT_EQ(*sheet.At(0).amount, 12.5);
}

TEST_F(ServiceEntryTest, TheBalancingRowTakesWhatTheTypedRowsLeaveOpen) {
  // Typed 100 on a debit row and 30 on a credit row; the balancing row on either side.
  const struct {
    int balancingSide;
    double expected;
  } cases[] = {{2, 70}, {1, -70}};
  for (const auto& c : cases) {
    Sheet sheet = Started(Business({Def("1002", 1, 1), Def("1131", 2, 1), Def("1001", c.balancingSide, 2)}));
    sheet.SetAmount(0, 100);
    sheet.SetAmount(1, 30);
    sheet.SetAmount(2, 5);  // never typed into the balancing row
    EXPECT_DOUBLE_EQ(sheet.BalancingAmount(), c.expected) << c.balancingSide;
    // 1131 has several leaves, so one must be picked before Check can pass. 1001 and 1002 are
    // leaves and choose themselves.
    sheet.ChooseText(1, QStringLiteral("东方公司"));
    EXPECT_FALSE(sheet.Check().has_value()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    // A passing Check writes the balancing amount into the row, replacing whatever SetAmount tried
    // to put there.
    EXPECT_DOUBLE_EQ(*sheet.At(2).amount, c.expected);
  }
}

TEST_F(ServiceEntryTest, TheChecksRefuseInOrderAndSayWhereToGo) {
  // Rows count from 0 here, as in Sheet. Row -1 with Field::None means that the refusal concerns
  // the whole sheet and there is no cell to go to.
  struct Case {
    const char* what;
    std::vector<ClsServiceAccount> rows;
    std::vector<std::pair<int, std::optional<double>>> amounts;
    std::vector<std::pair<int, const char*>> picks;  // row, account name
    const char* message;                            // nullptr: passes
    int row;
    Field field;
  };
  // An amount is optional, so a typed zero passes while an untouched row does not. The sides are
  // compared in cents: 0.1 + 0.2 is not exactly 0.3 as a double, yet the case passes, while 100
  // against 99.99 is refused. Sheets without a row to type into are refused even though their
  // sides would agree at zero.
  const Case cases[] = {
      {"no account chosen", {Def("5502", 1, 1), Def("1001", 2, 2)}, {{0, 10}}, {}, "请输入项目。", 0, Field::Account},
      {"no amount typed", {Def("1001", 1, 1), Def("5502", 1, 1), Def("1002", 2, 2)}, {{0, 10}}, {{1, "办公费"}},
       "请输入金额。", 1, Field::Amount},
      {"no balancing row, sides differ", {Def("1001", 1, 1), Def("1002", 2, 1)}, {{0, 100}, {1, 99.99}}, {},
       "借贷金额不相等，请核对。", -1, Field::None},
      {"no balancing row, sides agree to the cent", {Def("1001", 1, 1), Def("1001", 1, 1), Def("1002", 2, 1)},
       {{0, 0.1}, {1, 0.2}, {2, 0.3}}, {}, nullptr, -1, Field::None},
      {"a zero amount is an amount", {Def("1001", 1, 1), Def("1002", 2, 2)}, {{0, 0}}, {}, nullptr, -1, Field::None},
      // Definitions a file brought in without a row to type into.
      {"no rows", {}, {}, {}, "该业务没有可输入金额的科目，请先在业务定义中修改。", -1, Field::None},
      {"a balancing row alone", {Def("1001", 1, 2)}, {}, {}, "该业务没有可输入金额的科目，请先在业务定义中修改。", -1,
       Field::None},
  };
  for (const Case& c : cases) {
    // The messages are compared as a complete list, so those of the case before must go first.
    prompter.Clear();
    Sheet sheet = Started(Business(c.rows));
    for (const auto& [row, amount] : c.amounts) sheet.SetAmount(row, amount);
    for (const auto& [row, name] : c.picks) sheet.ChooseText(row, QString::fromUtf8(name));
    const std::optional<ServiceEntry::Refusal> refusal = sheet.Check();
    // A passing case must also be silent. It leaves the loop pass here because there is no refusal
    // to read below.
    if (!c.message) {
      EXPECT_FALSE(refusal.has_value()) << c.what;
      EXPECT_TRUE(prompter.Texts().isEmpty()) << c.what;
      continue;
    }
    ASSERT_TRUE(refusal.has_value()) << c.what;
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
    EXPECT_EQ(refusal->row, c.row) << c.what;
    EXPECT_EQ(refusal->field, c.field) << c.what;
  }
}

TEST_F(ServiceEntryTest, AnAccountThatNeedsLineDetailsIsRefusedAtItsRow) {
  AddDetailAccounts();
  // The table's last entry needs no details and must pass, which shows that the refusal comes from
  // the account's settings and not from its place in the sheet.
  for (const DetailAccountKind& kind : kDetailAccountKinds) {
    SCOPED_TRACE(kind.what);
    // The account in the second row, the rows before and after it plain and complete.
    Sheet sheet = Started(Business({Def("1002", 1, 1), Def(kind.code, 1, 1), Def("1001", 2, 2)}));
    // Each of these accounts is a leaf and is chosen at once. Without a chosen account Check would
    // refuse the same row and field for another reason.
    ASSERT_EQ(sheet.At(1).ChosenCode(), QLatin1String(kind.code));
    sheet.SetAmount(0, 100);
    sheet.SetAmount(1, 50);
    prompter.Clear();
    const std::optional<ServiceEntry::Refusal> refusal = sheet.Check();
    if (!kind.needsDetails) {
      EXPECT_FALSE(refusal.has_value());
      EXPECT_TRUE(prompter.Texts().isEmpty());
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, kDetailAccountRefusal);
    EXPECT_EQ(refusal->row, 1);
    EXPECT_EQ(refusal->field, Field::Account);
    ASSERT_EQ(prompter.Texts(), QStringList{kDetailAccountRefusal});
    // This refusal comes with the Information icon, whereas the refused business start and the
    // date rule use Exclamation.
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    // Refused before the balancing row took its amount.
    EXPECT_FALSE(sheet.At(2).amount.has_value());
  }
}

TEST_F(ServiceEntryTest, AddedRowsComeAndGoTheBusinessRowsStay) {
  // The sheet has row 0 typed and row 1 balancing. The balancing row has to stay last.
  Sheet sheet = Started(Office());
  // Below the balancing row nothing is added, and nothing is said.
  EXPECT_EQ(sheet.InsertBelow(1), Outcome::Refused);
  EXPECT_TRUE(prompter.Texts().isEmpty());

  sheet.ChooseText(0, QStringLiteral("办公费"));
  sheet.SetAmount(0, 80);
  ASSERT_EQ(sheet.InsertBelow(0), Outcome::Done);
  ASSERT_EQ(sheet.Count(), 3);
  // The new row takes side, texts and choices from the row above it, but neither its chosen
  // account nor its amount, which belong to that row alone.
  const ServiceEntry::Row& added = sheet.At(1);
  EXPECT_EQ(added.role, Role::Added);
  EXPECT_EQ(added.side, ServiceEntry::kDebit);
  EXPECT_EQ(added.frontDes + added.afterDes, QStringLiteral("支付费用"));
  EXPECT_EQ(added.choices.size(), 8u);
  EXPECT_EQ(added.chosen, -1);
  EXPECT_FALSE(added.amount.has_value());

  // Rows 0 and 2 come from the business and cannot be removed. Each attempt gives its own message,
  // so the same text is expected twice.
  EXPECT_FALSE(sheet.Remove(0));
  EXPECT_FALSE(sheet.Remove(2));
  EXPECT_EQ(prompter.Texts(), QStringList(2, QStringLiteral("固定业务说明行不能删除。")));
  EXPECT_EQ(sheet.Count(), 3);

  sheet.ChooseText(1, QStringLiteral("差旅费"));
  sheet.SetAmount(1, 20.456);
  prompter.Clear();
  // Check has to come before Build, because it is what fills in the balancing row's amount.
  ASSERT_FALSE(sheet.Check().has_value());
  const ClsServiceMaster record = sheet.Build(2, QStringLiteral("支付办公费"), QDate(2009, 3, 5));
  EXPECT_EQ(record.BillType, 2);
  EXPECT_EQ(record.Exp, QStringLiteral("支付办公费"));
  EXPECT_EQ(record.EnterDate, QDate(2009, 3, 5));
  QStringList lines;
  for (const ClsServiceDetail& d : record.ServiceDetail) {
    // The calls to arg fill the lowest free place markers in turn, so their order must follow the
    // fields. %8%9 stand together, which joins the two texts without a bar.
    lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8%9")
                 .arg(d.AccCode, d.SelectAccCode)
                 .arg(d.AccJD)
                 .arg(d.IsDisplay)
                 .arg(d.DebitAmount, 0, 'f', 2)
                 .arg(d.CreditAmount, 0, 'f', 2)
                 .arg(d.AllowDelete, d.FrontDes, d.AfterDes);
  }
  // Each line carries the chosen leaf first and then the account the business names. 20.456 reads
  // 20.46 at two decimals, and the credit side takes the sum of both debits, 80.00 + 20.46 =
  // 100.46. Allow marks the added row alone.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("550204|5502|1|1|80.00|0.00||支付费用"),
                                QStringLiteral("550205|5502|1|1|20.46|0.00|Allow|支付费用"),
                                QStringLiteral("1001|1001|2|2|0.00|100.46||从支出")}));

  EXPECT_TRUE(sheet.Remove(1));
  EXPECT_EQ(sheet.Count(), 2);
}

TEST_F(ServiceEntryTest, AStoredRecordShowsItsLeavesAndAmounts) {
  ClsServiceMaster record;
  record.Exp = QStringLiteral("支付办公费");
  record.EnterDate = QDate(2009, 3, 5);
  // acc is the leaf that was chosen, select the account of the business row it was chosen under.
  // Load needs both: select gives the choices, acc the one to show.
  const auto line = [](const char* acc, const char* select, qint16 side, qint16 display, double debit, double credit) {
    ClsServiceDetail d;
    d.AccCode = QString::fromLatin1(acc);
    d.SelectAccCode = QString::fromLatin1(select);
    d.AccJD = side;
    d.IsDisplay = display;
    d.DebitAmount = debit;
    d.CreditAmount = credit;
    return d;
  };
  record.AddServiceDetail(line("550204", "5502", 1, 1, 80, 0));
  record.AddServiceDetail(line("550299", "5502", 1, 1, 20, 0));  // no longer an account
  record.AddServiceDetail(line("1001", "1001", 2, 2, 0, 100));
  Sheet sheet;
  ASSERT_EQ(sheet.Load(record), Outcome::Done);
  ASSERT_EQ(sheet.Count(), 3);
  EXPECT_EQ(sheet.At(0).ChosenName(), QStringLiteral("办公费"));
  // The amount is read from the debit or credit field according to the side: 80 from the debit
  // here, 100 from the credit of row 2.
  EXPECT_EQ(*sheet.At(0).amount, 80);
  // 550299 is not among the leaves of 5502, so the row loads without a choice. Loading still
  // succeeds, and it is Check below that makes the user pick an account again.
  EXPECT_EQ(sheet.At(1).chosen, -1);
  EXPECT_EQ(sheet.At(1).role, Role::Typed);
  EXPECT_EQ(sheet.At(2).role, Role::Balancing);
  EXPECT_EQ(*sheet.At(2).amount, 100);
  // A loaded line is the business's: it cannot be removed.
  EXPECT_FALSE(sheet.Remove(0));
  // Drops the message left by the refused removal.
  prompter.Clear();
  const std::optional<ServiceEntry::Refusal> refusal = sheet.Check();
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->message, QStringLiteral("请输入项目。"));
  EXPECT_EQ(refusal->row, 1);
}

TEST_F(ServiceEntryTest, TheDateRuleTakesOnlyOpenDaysOfTheFiscalYear) {
  // Started on 2009-02-01 with only period 2 closed: period 1 is the current one.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ='2009-02-01'")), 0);
  // The comparison yields 1 for period 2 and 0 for the others, so this one statement also reopens
  // whatever was closed before.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag=(Range=2)")), 0);
  // Some dates break two rules, and the text shows which is checked first. 2008-12-31 also lies
  // before the start date but gets the fiscal year text. 2009-02-10 also lies after the current
  // period 1 but gets the closed month text.
  const struct {
    QDate date;
    const char* message;  // nullptr: taken
  } cases[] = {
      {QDate(2008, 12, 31), "只能输入当前会计年度的日期。"},  // an earlier year as well
      {QDate(2010, 1, 1), "只能输入当前会计年度的日期。"},
      {QDate(2009, 2, 10), "2月已经结账，不能输入或修改2月的账目。"},
      {QDate(2009, 1, 31), "不能输入开账日期(2009-02-01)之前的数据。"},
      {QDate(2009, 3, 1), "不能输入1月以后的账目。"},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    EXPECT_FALSE(ServiceEntry::CheckBillDate(c.date)) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)})
        << c.date.toString(Qt::ISODate).toStdString();
  }
  // The usual set: 1 and 2 closed, 3 current.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag=(Range<=2)")), 0);
  prompter.Clear();
  // The last day of the current period is taken without a message, so the list below holds just
  // the refusal of the following day.
  EXPECT_TRUE(ServiceEntry::CheckBillDate(QDate(2009, 3, 31)));
  EXPECT_FALSE(ServiceEntry::CheckBillDate(QDate(2009, 4, 1)));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能输入3月以后的账目。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
}

TEST_F(ServiceEntryTest, TheGridShowsEachRowByItsRole) {
  Sheet sheet = Started(Office());
  sheet.ChooseText(0, QStringLiteral("办公费"));
  sheet.SetAmount(0, 1234.5);
  ASSERT_EQ(sheet.InsertBelow(0), Outcome::Done);
  GridModel grid;
  ServiceEntryGrid::SetUp(grid);
  // Fill puts sheet row 0 into grid row 1. Every sheet row gets a grid row, including the added
  // one that is still empty.
  ServiceEntryGrid::Fill(grid, sheet);
  namespace Col = ServiceEntryGrid::Col;
  ASSERT_EQ(grid.RowCount(), 3);
  QStringList rows;
  for (int row = 1; row <= 3; ++row) {
    QStringList cells;
    for (int col = 1; col <= Col::kCount; ++col) cells << grid.Text(row, col);
    rows << cells.join(QLatin1Char('|'));
  }
  // The balancing amount is blank because Check has not run, although 1234.50 is already open. The
  // added row shows its texts and the account 5502 but no leaf. The cells from the fifth on carry
  // the codes, side, display flag and removal mark behind each row.
  EXPECT_EQ(rows, (QStringList{QStringLiteral("支付|办公费|费用|1,234.50|550204|5502|1|1|"),
                               QStringLiteral("支付||费用|||5502|1|1|Allow"),
                               QStringLiteral("从|现金|支出||1001|1001|2|2|")}));
  EXPECT_EQ(grid.HeaderText(1, Col::kAccount), QStringLiteral("会计科目"));
  EXPECT_EQ(grid.Style(1, Col::kAccount).comboItems.size(), 8);
  for (int col = Col::kAccCode; col <= Col::kAllowDelete; ++col) EXPECT_TRUE(grid.IsColumnHidden(col)) << col;
  // The user may type an amount into typed and added rows. Texts are locked, and so is the
  // balancing amount, which is computed and therefore has its own background.
  EXPECT_TRUE(grid.Style(1, Col::kFrontDes).locked);
  EXPECT_FALSE(grid.Style(2, Col::kAmount).locked);
  EXPECT_TRUE(grid.Style(3, Col::kAmount).locked);
  EXPECT_TRUE(grid.Style(3, Col::kAmount).hasBackColor);
  EXPECT_FALSE(grid.Style(1, Col::kAmount).hasBackColor);
}

}  // namespace
