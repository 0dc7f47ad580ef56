// Opening current-account items: what the chart says of an account, the checks in the order the
// dialog walks its cells, and the insert and update of one item (ids '' when unused, the verified
// flag kept, nothing stored when the database refuses).

#include <gtest/gtest.h>

#include <functional>

#include "auxiliary/ClsWL.h"
#include "auxiliary/InitialItems.h"
#include "data/Database.h"
#include "opening/CurrentItems.h"
#include "support/TempProgramFolder.h"

namespace {

using ModItemLedger::AccountFlags;
using ModItemLedger::InitialItem;
namespace Col = ModItemLedger::InitialCol;

// Drives ModItemLedger against a demo set that has not been started and opens on 2009-04-01, with
// six extra accounts whose flags differ. A test usually starts from Complete(), spoils or
// redirects a few fields, reads the account's flags with ReadAccountFlags and hands item and flags
// to CheckInitialItem or SaveInitialItem. What reached TBL_Business is then read back as one text,
// and the prompter shows what the user was told. The flags have to be read for the item's own
// account before saving, because they decide which item cells are stored.
class InitialItemsTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    SetState state;
    state.started = false;
    state.startDate = QStringLiteral("2009-04-01");
    ASSERT_TRUE(OpenDemoSet(state));
    // The characters of ACC_FZHS switch party, department, clerk and project on, in that order,
    // and DTL_No says whether the account is followed by business number. The odd lengths are
    // deliberate input: '01' leaves the missing places off, '00011' has a fifth character that
    // changes none of the four, and '' turns all four off.
    Exec("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS, DTL_No) VALUES "
         "('9901', '应收甲', 1, '1010', 1), ('9902', '普通', 1, '1111', 0), ('9903', '应付', 2, '00000', 1), "
         "('9904', '其他应收', 1, '01', 1), ('99''5', '引号', 1, '00011', 1), ('9906', '无标志', 1, '', 1)");
  }
  // Zero affected rows pass, and a negative result is a failure. The ASSERT leaves this helper,
  // not the test that called it.
  static void Exec(const char* sql) { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0) << sql; }
  static QString Value(const QString& sql) {
    // A failed query, a NULL and an empty text come back as three different texts, so a mismatch
    // shows which one occurred.
    const std::optional<DbValue> value = Database::GetValue(sql);
    if (!value) return QStringLiteral("<failed>");
    return value->IsNull() ? QStringLiteral("<null>") : value->ToString();
  }
  // Every stored column that an opening item carries, one text per item in id order.
  static QString Stored() {
    // In SQLite a NULL operand makes the whole || chain NULL and group_concat then skips that row,
    // so the nullable columns go through ifnull. This also keeps NULL apart from '', which matters
    // for the ids of unused dimensions.
    return Value(QStringLiteral(
        "SELECT group_concat(r, ' / ') FROM (SELECT DTL_DetailId || ':' || DTL_AccountCode || '|' || "
        "ifnull(DTL_No, '<null>') || '|' || ifnull(DTL_CustomerID, '<null>') || '|' || "
        "ifnull(DTL_DepartmentID, '<null>') || '|' || ifnull(DTL_ClerkID, '<null>') || '|' || "
        "ifnull(DTL_ProjectID, '<null>') || '|' || ifnull(DTL_Date, '<null>') || '|' || DTL_Explanation || '|' || "
        "printf('%.2f', DTL_DebitAmount) || '|' || printf('%.2f', DTL_CreditAmount) || '|' || DTL_Status || '|' || "
        "ifnull(DTL_MasterId, '<null>') AS r FROM TBL_Business ORDER BY DTL_DetailId)"));
  }
  // An item of 9901 (party and clerk) that passes every check.
  static InitialItem Complete() {
    // Blanks around the texts, apostrophes and a half cent are built in, so a save that passes has
    // also trimmed, quoted and rounded.
    InitialItem item;
    item.accountCode = QStringLiteral(" 9901 ");
    item.number = QStringLiteral(" B'01 ");
    // The cells are in the order party, department, clerk, project, the same order as
    // AccountFlags::dimensions.
    item.items = {QStringLiteral("C'1 - 甲公司"), QString(), QStringLiteral("K1-张三"), QString()};
    item.date = QStringLiteral("2009-03-31");
    item.explanation = QStringLiteral(" 期初'应收 ");
    item.debit = 100.005;
    return item;
  }
};

// An unknown or empty code is an answer, not a failure: the optional is filled and all flags are
// off. The code is trimmed before the lookup, so " 9901 " reads like "9901", and 99'5 must survive
// quoting.
TEST_F(InitialItemsTest, AccountFlagsFollowTheChartAndAreAllOffWithoutAnAccount) {
  const struct {
    const char* code;
    bool byNumber;
    std::array<bool, 4> dimensions;
  } cases[] = {
      {"9901", true, {true, false, true, false}},   {" 9901 ", true, {true, false, true, false}},
      {"9902", false, {true, true, true, true}},    {"9903", true, {false, false, false, false}},
      {"9904", true, {false, true, false, false}},  {"99'5", true, {false, false, false, true}},
      {"9906", true, {false, false, false, false}}, {"", false, {false, false, false, false}},
      {"8888", false, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    const std::optional<AccountFlags> flags = ModItemLedger::ReadAccountFlags(QString::fromUtf8(c.code));
    ASSERT_TRUE(flags) << c.code;
    EXPECT_EQ(flags->byNumber, c.byNumber) << c.code;
    EXPECT_EQ(flags->dimensions, c.dimensions) << c.code;
  }
}

// The cut is at the first hyphen, so "A-B-C" gives "A", and a cell that begins with a hyphen gives
// an empty id just as a blank one does.
TEST_F(InitialItemsTest, AnItemCellStandsForTheTrimmedTextBeforeItsFirstHyphen) {
  const struct {
    const char* cell;
    const char* id;
  } cases[] = {{"C1-甲公司", "C1"}, {"C1 - 甲公司", "C1"}, {" C1 ", "C1"}, {"", ""},
               {"  ", ""},          {"A-B-C", "A"},       {"-名", ""},    {"C'1 - x", "C'1"}};
  for (const auto& c : cases) EXPECT_EQ(ModItemLedger::ItemIdOf(QString::fromUtf8(c.cell)), c.id) << c.cell;
}

// The order shown is account, number, dimensions in use, date, explanation, amount, and the first
// failure is the one returned. Several cases break two things at once to pin this: "no date" also
// clears the explanation, yet the date is reported.
TEST_F(InitialItemsTest, ChecksRunInCellOrderEachWithItsMessageAndCell) {
  using Change = std::function<void(InitialItem&)>;
  // The account column only selects the flags; the item keeps its own code unless the change
  // clears it. So 9902 is refused because its byNumber flag is off, although the item still says
  // 9901. Cases with an empty change fail on what Complete() lacks, such as the project that 99'5
  // asks for. Amounts of 0.004 and -0.004 both round to zero cents and count as no amount.
  const struct {
    const char* what;
    const char* account;
    Change change;
    const char* message;  // nullptr: the item passes
    int column;
  } cases[] = {
      {"no account", "", [](InitialItem& i) { i = InitialItem{}; }, "请选择正确往来核销科目", Col::Account},
      {"an account not followed by number", "9902", [](InitialItem&) {}, "请选择正确往来核销科目", Col::Account},
      {"everything empty", "9901", [](InitialItem& i) { i = InitialItem{}; }, "业务编号不能为空", Col::Number},
      {"blank number", "9901", [](InitialItem& i) { i.number = QStringLiteral("  "); }, "业务编号不能为空",
       Col::Number},
      {"party before clerk", "9901", [](InitialItem& i) { i.items = {}; }, "单位不能为空", Col::Customer},
      {"clerk", "9901", [](InitialItem& i) { i.items[2] = QStringLiteral(" "); }, "职员不能为空", Col::Clerk},
      {"department after number, before explanation", "9904",
       [](InitialItem& i) { i.explanation.clear(); }, "部门不能为空", Col::Department},
      {"project", "99'5", [](InitialItem&) {}, "项目不能为空", Col::Project},
      {"no date", "9901", [](InitialItem& i) { i.date.clear(); i.explanation.clear(); }, "日期不能为空", Col::Date},
      {"a date that is none", "9901", [](InitialItem& i) { i.date = QStringLiteral("2009-02-30"); }, "日期不能为空",
       Col::Date},
      {"after the start", "9901", [](InitialItem& i) { i.date = QStringLiteral("2009-04-02"); },
       "日期不能晚于账套启用日期（2009-04-01）", Col::Date},
      {"explanation", "9901", [](InitialItem& i) { i.explanation = QStringLiteral(" "); i.debit = 0; }, "摘要不能为空",
       Col::Explanation},
      {"no amount", "9903", [](InitialItem& i) { i.debit = 0; }, "请输入借方或者贷方金额！", Col::Debit},
      {"less than a cent", "9903", [](InitialItem& i) { i.debit = 0.004; i.credit = -0.004; },
       "请输入借方或者贷方金额！", Col::Debit},
      {"unused dimensions may stay empty", "9903", [](InitialItem& i) { i.items = {}; }, nullptr, 0},
      {"the start date itself", "9901", [](InitialItem& i) { i.date = QStringLiteral("2009-04-01"); }, nullptr, 0},
      {"a credit alone", "9901", [](InitialItem& i) { i.debit = 0; i.credit = 0.01; }, nullptr, 0},
  };
  for (const auto& c : cases) {
    // A fresh item per case keeps one case's damage out of the next.
    InitialItem item = Complete();
    c.change(item);
    const std::optional<AccountFlags> flags = ModItemLedger::ReadAccountFlags(QString::fromUtf8(c.account));
    ASSERT_TRUE(flags) << c.what;
    const auto failure = ModItemLedger::CheckInitialItem(item, *flags, QStringLiteral("2009-04-01"));
    if (!c.message) {
      // The streamed text is evaluated only when the expectation fails, so failure is not
      // dereferenced while it is empty.
      EXPECT_FALSE(failure) << c.what << ": " << failure->message.toStdString();
      // The checks below dereference failure, which is empty for a passing case.
      continue;
    }
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->message, QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(failure->column, c.column) << c.what;
  }
}

TEST_F(InitialItemsTest, InsertWritesOneOpeningItemWithEmptyIdsForUnusedDimensions) {
  InitialItem item = Complete();
  item.items[1] = QStringLiteral("D1-旧部门");  // left in a cell the account does not use
  // value() throws if the flags could not be read, which fails the test instead of saving with
  // made-up flags.
  ASSERT_TRUE(ModItemLedger::SaveInitialItem(item, ModItemLedger::ReadAccountFlags(item.accountCode).value()));
  // Traced from Complete(): " B'01 " is trimmed, "C'1 - 甲公司" becomes C'1, the department cell is
  // dropped because 9901 does not use it, and 100.005 is stored as 100.01. Status 0 is unverified,
  // and the NULL master id marks an opening item as opposed to a voucher's line.
  EXPECT_EQ(Stored(), "1:9901|B'01|C'1||K1||2009-03-31|期初'应收|100.01|0.00|0|<null>");
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join('\n').toStdString();
}

TEST_F(InitialItemsTest, UpdateRewritesTheItemAndOpensTheGroupItsVerifiedFlagWasSetIn) {
  ASSERT_TRUE(ModItemLedger::SaveInitialItem(Complete(), ModItemLedger::ReadAccountFlags(QStringLiteral("9901")).value()));
  // Set directly in the table, so that the update below has a verified item to open.
  Exec("UPDATE TBL_Business SET DTL_Status = 1");

  ClsWL row;  // as the opening sheet hands it over
  // A filled id makes the save an update; the blanks around it must not turn it into an insert or
  // a miss.
  row.WLID = QStringLiteral(" 1 ");
  row.WLAccId = QStringLiteral("9904");
  row.WLCode = QStringLiteral("B02");
  row.WLExplanation = QStringLiteral("改");
  row.WLDate = QStringLiteral("2009-01-15");
  // 9904 uses the department alone, so this party must not be stored even though the cell is
  // filled.
  row.WLCustomer = QStringLiteral("C'1 - 甲公司");
  row.WLDepartment = QStringLiteral("D1 - 财务部");
  row.WLCreditAmount = QStringLiteral("20.5");
  const InitialItem changed = ModItemLedger::ItemOf(row);
  ASSERT_TRUE(ModItemLedger::SaveInitialItem(changed, ModItemLedger::ReadAccountFlags(changed.accountCode).value()));
  // The old values are fully replaced: the debit of 100.01 is now 0.00, party and clerk are '',
  // and the status has gone from 1 to 0.
  EXPECT_EQ(Stored(), "1:9904|B02||D1|||2009-01-15|改|0.00|20.50|0|<null>");
}

// Two verified groups of opening items, B1 and B2, each a debit and a credit of one party. What
// the opening sheet does to item 1 of B1, and what stays verified after.
TEST_F(InitialItemsTest, ADeletedOrChangedVerifiedItemOpensItsGroupAndNoOther) {
  // Both groups net to zero, 100 against 100 and 50 against 50, and start verified. The fixed ids
  // let the expected flags name the rows.
  const auto arrange = [] {
    Exec("DELETE FROM TBL_Business");
    Exec("INSERT INTO TBL_Business (DTL_DetailId, DTL_MasterId, DTL_AccountCode, DTL_No, DTL_CustomerID, DTL_ClerkID, "
         "DTL_DepartmentID, DTL_ProjectID, DTL_Date, DTL_Explanation, DTL_DebitAmount, DTL_CreditAmount, DTL_Status) VALUES "
         "(1, NULL, '9901', 'B1', 'C1', 'K1', '', '', '2009-03-01', '销售', 100, 0, 1), "
         "(2, NULL, '9901', 'B1', 'C1', 'K1', '', '', '2009-03-05', '收款', 0, 100, 1), "
         "(3, NULL, '9901', 'B2', 'C1', 'K1', '', '', '2009-03-01', '销售', 50, 0, 1), "
         "(4, NULL, '9901', 'B2', 'C1', 'K1', '', '', '2009-03-05', '收款', 0, 50, 1)");
  };
  // Builds item 1 just as arrange stores it, so the edit is the sole difference the save can see.
  // The returned function holds its own copy of edit, since the reference parameter is gone by the
  // time it runs.
  const auto change = [](const std::function<void(InitialItem&)>& edit) {
    return [edit] {
      InitialItem item;
      item.id = QStringLiteral("1");
      item.accountCode = QStringLiteral("9901");
      item.number = QStringLiteral("B1");
      item.items = {QStringLiteral("C1"), QString(), QStringLiteral("K1"), QString()};
      item.date = QStringLiteral("2009-03-01");
      item.explanation = QStringLiteral("销售");
      item.debit = 100;
      edit(item);
      return ModItemLedger::SaveInitialItem(item, ModItemLedger::ReadAccountFlags(item.accountCode).value());
    };
  };
  // The flags read as id:status. Account, amount, number and party bear on the matching of a
  // group, so changing the amount, number or party opens items 1 and 2; explanation and date do
  // not, and leave all four at 1.
  const struct {
    const char* what;
    std::function<bool()> act;
    const char* flags;
  } cases[] = {
      {"deleted", [] { return Opening::DeleteCurrentItem(QStringLiteral("1")) == 1; }, "2:0 3:1 4:1"},
      {"amount changed", change([](InitialItem& i) { i.debit = 120; }), "1:0 2:0 3:1 4:1"},
      {"business number changed", change([](InitialItem& i) { i.number = QStringLiteral("B3"); }), "1:0 2:0 3:1 4:1"},
      {"party changed", change([](InitialItem& i) { i.items[0] = QStringLiteral("C2"); }), "1:0 2:0 3:1 4:1"},
      // It comes into B2 open; B2 still nets to nothing.
      {"moved to the other group", change([](InitialItem& i) { i.number = QStringLiteral("B2"); }), "1:0 2:0 3:1 4:1"},
      {"explanation and date changed", change([](InitialItem& i) {
         i.explanation = QStringLiteral("销售甲");
         i.date = QStringLiteral("2009-02-27");
       }),
       "1:1 2:1 3:1 4:1"},
  };
  for (const auto& c : cases) {
    // Each act alters the table, so it is rebuilt before every case.
    arrange();
    ASSERT_TRUE(c.act()) << c.what;
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_DetailId || ':' || DTL_Status, ' ') FROM "
                                   "(SELECT * FROM TBL_Business ORDER BY DTL_DetailId)"))
                  .toStdString(),
              c.flags)
        << c.what;
  }
}

TEST_F(InitialItemsTest, AnUpdateOfNoOpeningItemStoresNothingAndSaysSo) {
  // The master id 3 makes item 7 a voucher's line, which the opening update must not touch even
  // though the id exists.
  Exec("INSERT INTO TBL_Business (DTL_DetailId, DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Explanation, "
       "DTL_DebitAmount, DTL_CreditAmount) VALUES (7, 3, '9901', 'V1', '凭证', 5, 0)");
  const QString before = Stored();
  for (const char* id : {"7", "8", "x"}) {  // a voucher's item, no item, no number
    // Cleared per id, so the comparison below proves exactly one message for each attempt.
    prompter.Clear();
    InitialItem item = Complete();
    item.id = QString::fromUtf8(id);
    EXPECT_FALSE(ModItemLedger::SaveInitialItem(item, ModItemLedger::ReadAccountFlags(item.accountCode).value())) << id;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("对辅助核算有初始余额的科目生成业务数据出错！")}) << id;
  }
  EXPECT_EQ(Stored(), before);
}

TEST_F(InitialItemsTest, ARefusedWriteLeavesTheTableAsItWas) {
  ASSERT_TRUE(ModItemLedger::SaveInitialItem(Complete(), ModItemLedger::ReadAccountFlags(QStringLiteral("9901")).value()));
  const QString before = Stored();
  // The triggers come after the first save, which has to succeed. They fire once the row is
  // already written, and ABORT then undoes the statement, so the test covers a write that fails
  // late.
  Exec("CREATE TRIGGER refuse_insert AFTER INSERT ON TBL_Business BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Exec("CREATE TRIGGER refuse_update AFTER UPDATE ON TBL_Business BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // The empty id takes the insert path and "1" the update path.
  for (const char* id : {"", "1"}) {
    prompter.Clear();
    InitialItem item = Complete();
    item.id = QString::fromUtf8(id);
    item.number = QStringLiteral("B99");
    EXPECT_FALSE(ModItemLedger::SaveInitialItem(item, ModItemLedger::ReadAccountFlags(item.accountCode).value())) << id;
    // Only the last message is compared, which leaves room for others before it.
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("对辅助核算有初始余额的科目生成业务数据出错！")) << id;
    // A transaction left open here would carry over into the next write on the same connection.
    EXPECT_FALSE(Database::Connection().InTransaction()) << id;
  }
  EXPECT_EQ(Stored(), before);
}

}  // namespace
