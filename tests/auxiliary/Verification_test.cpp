// Verification of current-account items: the listing's businesses, running balances and sum rows,
// automatic verification of balanced businesses (to the cent, only the queried item, null and
// empty numbers kept apart), the single-item flag and the balance check made on closing.

#include <gtest/gtest.h>

#include "auxiliary/Verification.h"
#include "data/Database.h"
#include "support/TempProgramFolder.h"

namespace {

using ModItemLedger::VerificationQuery;
using ModItemLedger::VerificationRow;
using ModItemLedger::VerificationRowKind;

// 9901 is kept by party and department, 9902 by party only (its items carry '' as department).
// Parties C'1 甲公司 and C2 乙公司; department D1 销售部.
class VerificationTest : public TempProgramFolder {
 protected:
  // The order matters: the base class prepares the folder, then the set is opened, and only then
  // can the accounts, parties and department be inserted.
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
    Exec("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_BZ, ACC_JD, ACC_FZHS, DTL_No) "
         "VALUES ('9901', '应收测试', 'RMB', 1, '1100', 1), ('9902', '应付测试', 'RMB', 2, '1000', 1)");
    Exec("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C''1', '甲公司'), ('C2', '乙公司')");
    Exec("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')");
  }
  // A negative result means the statement failed, while 0 affected rows is accepted, as when the
  // ledger is cleared while already empty.
  static void Exec(const char* sql) { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0) << sql; }

  // The default party id contains an apostrophe, so nearly every test also sends one through the
  // queries. The department defaults to an empty string, not to null.
  struct Item {
    DbValue number;
    const char* date;
    double debit;
    double credit;
    const char* customer = "C'1";
    const char* department = "";
    int status = 0;
    const char* account = "9901";
  };
  // Returns the id of the new row, read back as the highest one in the table, so it has to be read
  // before anything else is inserted. EXPECT stands here because gtest's ASSERT macros work only
  // in functions that return void.
  static qint64 Add(const Item& i) {
    EXPECT_GE(Database::ExecuteSql(
                  QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                                 "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_DepartmentID, DTL_Status) "
                                 "VALUES (?, ?, ?, '摘要', ?, ?, ?, ?, ?)"),
                  {i.account, i.number, i.date, i.debit, i.credit, i.customer, i.department, i.status}),
              0);
    return Database::GetValue(QStringLiteral("SELECT max(DTL_DetailId) FROM TBL_Business"))->ToInt64();
  }
  // Reads the column directly, so the results of AutoVerify and SetItemVerified are checked
  // without relying on ReadItemFlag.
  static int Status(qint64 id) {
    return Database::GetValue(QStringLiteral("SELECT DTL_Status FROM TBL_Business WHERE DTL_DetailId = ?"), {id})
        ->ToInt();
  }
  // Dimension 1 selects by party, and the final false leaves verified items out of the listing.
  static VerificationQuery PartyQuery(const char* party = "C'1", const char* account = "9901") {
    return {QString::fromUtf8(account), 1, QString::fromUtf8(party), false};
  }
  // One line per row: mark, number, party, department, debit, credit, side, balance.
  static std::string Lines(const std::optional<std::vector<VerificationRow>>& rows) {
    if (!rows) return "<failed>";
    QStringList lines;
    for (const VerificationRow& r : *rows) {
      const bool item = r.kind == VerificationRowKind::Item;
      // Sum rows have no business number to show, so their explanation, 小计 or 总计, takes that
      // column. All eight texts go into a single arg call, which fills the places in one pass;
      // chained calls would also replace a %1 that occurred inside a value.
      lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(r.verified ? QStringLiteral("*") : QString(), item ? r.number : r.explanation, r.names[0],
                        r.names[1], ModItemLedger::VerificationAmountText(r.debit),
                        ModItemLedger::VerificationAmountText(r.credit), r.side,
                        ModItemLedger::VerificationAmountText(r.balance));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
  }
};

// Unlike the statement, this listing keeps null and empty numbers as two businesses, each with its
// own 小计. The null one comes first although its items are dated later. The 总计 debit is 5 + 7 + 100
// + 0.30 = 112.30, against 105.30 credit.
TEST_F(VerificationTest, ListingGroupsRunsOfOneBusinessWithRunningBalancesAndSums) {
  Add({DbValue::Null(), "2009-01-03", 5, 0});
  Add({DbValue::Null(), "2009-01-04", 0, 5});
  Add({"", "2009-01-02", 7, 0});
  Add({"B1", "2009-01-05", 100, 0});
  Add({"B1", "2009-01-06", 0, 100});
  Add({"B2", "2009-02-01", 0.1, 0, "C'1", "D1"});
  Add({"B2", "2009-02-02", 0.2, 0, "C'1", "D1"});
  Add({"B2", "2009-02-03", 0, 0.3, "C'1", "D1"});
  Add({"B2", "2009-02-04", 0, 40, "C'1", "D1", 1});  // verified: listed only on request
  const QStringList expected{
      "|无|甲公司||5.00||借|5.00",
      "|无|甲公司|||5.00|平|",
      "|小计|||5.00|5.00|平|",
      "|发票号：|甲公司||7.00||借|7.00",
      "|小计|||7.00||借|7.00",
      "|发票号：B1|甲公司||100.00||借|100.00",
      "|发票号：B1|甲公司|||100.00|平|",
      "|小计|||100.00|100.00|平|",
      "|发票号：B2|甲公司|销售部|0.10||借|0.10",
      "|发票号：B2|甲公司|销售部|0.20||借|0.30",
      "|发票号：B2|甲公司|销售部||0.30|平|",  // 0.1 + 0.2 - 0.3 is not zero in binary; the cents are
      "|小计|||0.30|0.30|平|",
      "|总计|||112.30|105.30|借|7.00",
  };
  EXPECT_EQ(Lines(ModItemLedger::LoadVerificationRows(PartyQuery())), expected.join(QLatin1Char('\n')).toStdString());

  VerificationQuery all = PartyQuery();
  all.includeVerified = true;
  const auto rows = ModItemLedger::LoadVerificationRows(all);
  ASSERT_TRUE(rows.has_value());
  // The verified item adds exactly one row, as its business is already listed. This has to be an
  // ASSERT, because the next check steps 11 rows into the vector.
  ASSERT_EQ(rows->size(), expected.size() + 1);
  // The first 11 rows are the same as before. From there the verified 40.00 enters the sums: B2
  // goes to 0.30 - 40.30, or 40.00 credit, and the total to 112.30 - 145.30, or 33.00 credit.
  EXPECT_EQ(Lines(std::vector<VerificationRow>(rows->begin() + 11, rows->end())),
            "*|发票号：B2|甲公司|销售部||40.00|贷|40.00\n|小计|||0.30|40.30|贷|40.00\n|总计|||112.30|145.30|贷|33.00");
}

// By date the two parties alternate under the number B1. Grouping by number and date alone would
// split the first party's business in two, so its items of 1 and 3 January have to stand together,
// even at 0, before the other party's.
TEST_F(VerificationTest, ABusinessStandsTogetherWhenPartiesOfOneNumberInterleaveAndItemRowsCarryTheirIds) {
  const qint64 first = Add({"B1", "2009-01-01", 10, 0, "C'1"});
  Add({"B1", "2009-01-02", 20, 0, "C2"});
  Add({"B1", "2009-01-03", 0, 10, "C'1"});
  // Dimension 0 with an empty id asks for all parties of the account.
  const auto rows = ModItemLedger::LoadVerificationRows({QStringLiteral("9901"), 0, {}, false});
  const QStringList expected{"|发票号：B1|甲公司||10.00||借|10.00", "|发票号：B1|甲公司|||10.00|平|",
                             "|小计|||10.00|10.00|平|",
                             "|发票号：B1|乙公司||20.00||借|20.00", "|小计|||20.00||借|20.00",
                             "|总计|||30.00|10.00|借|20.00"};
  EXPECT_EQ(Lines(rows), expected.join(QLatin1Char('\n')).toStdString());
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->front().detailId, first);
  EXPECT_EQ(rows->front().ids[0], QStringLiteral("C'1"));
  EXPECT_EQ(rows->front().date, QStringLiteral("2009-01-01"));
  // Index 2 is the 小计 row. It stands for no single item, so its id is 0, and code acting on a
  // selected row can tell the difference by that.
  EXPECT_EQ(rows->at(2).detailId, 0);
  // An account without items lists nothing at all, not even a 总计.
  EXPECT_EQ(Lines(ModItemLedger::LoadVerificationRows(PartyQuery("C'1", "9902"))), "");
}

// AutoVerify marks a business only when it has at least two items and its debits equal its credits
// to the cent. Its result counts the items it changed, not all the items of the balanced
// businesses.
TEST_F(VerificationTest, AutomaticVerificationMarksBalancedBusinessesOfTheQueriedItemOnly) {
  struct Case {
    const char* what;
    std::vector<Item> items;
    VerificationQuery query;
    std::vector<int> marked;  // the statuses afterwards, in item order
  };
  const VerificationQuery party = PartyQuery();
  const VerificationQuery withoutDepartment = PartyQuery("C'1", "9902");
  // In the unbalanced case 100.4 against 100 differs by 40 cents, which rounding to whole units
  // would hide. In the case of null and empty numbers the null pair balances at 30 and is marked;
  // merged with the empty one it would be 30 against 60 and nothing would be marked.
  const std::vector<Case> cases{
      {"balanced to the cent", {{"B1", "2009-01-01", 0.1, 0}, {"B1", "2009-01-02", 0.2, 0}, {"B1", "2009-01-03", 0, 0.3}},
       party, {1, 1, 1}},
      {"unbalanced", {{"B1", "2009-01-01", 100.4, 0}, {"B1", "2009-01-02", 0, 100}}, party, {0, 0}},
      {"a single item, even of nothing", {{"B1", "2009-01-01", 0, 0}}, party, {0}},
      {"another party's balanced business stays",
       {{"B1", "2009-01-01", 50, 0, "C2"}, {"B1", "2009-01-02", 0, 50, "C2"}, {"B1", "2009-01-03", 9, 0}},
       party, {0, 0, 0}},
      {"another department makes another business",
       {{"B1", "2009-01-01", 50, 0, "C'1", "D1"}, {"B1", "2009-01-02", 0, 50}}, party, {0, 0}},
      {"an account without the department dimension",
       {{"B7", "2009-01-01", 0, 80, "C'1", "", 0, "9902"}, {"B7", "2009-01-02", 80, 0, "C'1", "", 0, "9902"}},
       withoutDepartment, {1, 1}},
      {"another account's items neither count nor change",
       {{"B1", "2009-01-01", 60, 0, "C'1", "", 0, "9902"}, {"B1", "2009-01-02", 0, 60}}, party, {0, 0}},
      {"null and empty numbers are two businesses",
       {{DbValue::Null(), "2009-01-01", 30, 0}, {"", "2009-01-02", 0, 30}, {DbValue::Null(), "2009-01-03", 0, 30}},
       party, {1, 0, 1}},
      {"a business balanced with a verified item has its open ones marked",
       {{"B1", "2009-01-01", 70, 0, "C'1", "", 1}, {"B1", "2009-01-02", 0, 70}}, party, {1, 1}},
      {"the verified flag of the query narrows nothing",
       {{"B1", "2009-01-01", 70, 0, "C'1", "", 1}, {"B1", "2009-01-02", 0, 70}},
       {QStringLiteral("9901"), 1, QStringLiteral("C'1"), true}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database and reuse the number B1, so items left from the case before
    // would join the next one's businesses and change their sums.
    Exec("DELETE FROM TBL_Business");
    std::vector<qint64> ids;
    for (const Item& item : c.items) ids.push_back(Add(item));
    int expected = 0;  // items that were open and are marked
    // An item that was already verified is not counted. With 70 verified against 70 open both
    // statuses end as 1, but the expected count is 1.
    for (std::size_t k = 0; k < ids.size(); ++k) expected += c.items[k].status == 0 && c.marked[k] == 1;
    // The comparison is with an optional, so a failed run without a value does not pass as a count
    // of 0.
    EXPECT_EQ(ModItemLedger::AutoVerify(c.query), std::optional<int>(expected));
    std::vector<int> statuses;
    for (const qint64 id : ids) statuses.push_back(Status(id));
    EXPECT_EQ(statuses, c.marked);
  }
  // No case may raise a message, including those where nothing is marked.
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(VerificationTest, OneItemFlagChangesNothingElseOfTheItem) {
  const qint64 id = Add({"B1", "2009-01-01", 12.5, 0});
  // Joins the fields that have to survive into one string and leaves DTL_Status out, since that is
  // the one meant to change. In SQL a null operand would make the whole string null, so the item
  // has a value in each of these columns.
  const QString row = QStringLiteral("SELECT DTL_No || '|' || DTL_Date || '|' || DTL_DebitAmount || '|' || "
                                     "DTL_CustomerID || '|' || DTL_AccountCode FROM TBL_Business WHERE DTL_DetailId = ?");
  const QString before = Database::GetValue(row, {id})->ToString();
  using ModItemLedger::ItemFlag;
  EXPECT_EQ(ModItemLedger::ReadItemFlag(id), ItemFlag::Open);
  // The result is the flag as it stood before the call, so the first change returns Open although
  // the item is verified afterwards. A caller can tell from it whether the call changed anything.
  EXPECT_EQ(ModItemLedger::SetItemVerified(id, true), ItemFlag::Open);
  EXPECT_EQ(ModItemLedger::ReadItemFlag(id), ItemFlag::Verified);
  EXPECT_EQ(Status(id), 1);
  // Asked again, as a window filled before the first would ask: it stays as asked.
  EXPECT_EQ(ModItemLedger::SetItemVerified(id, true), ItemFlag::Verified);
  EXPECT_EQ(Status(id), 1);
  EXPECT_EQ(ModItemLedger::SetItemVerified(id, false), ItemFlag::Verified);
  EXPECT_EQ(ModItemLedger::ReadItemFlag(id), ItemFlag::Open);
  // Compared after the flag has been set, set again and cleared, so a change made by any of these
  // calls would show.
  EXPECT_EQ(Database::GetValue(row, {id})->ToString(), before);
  // No item has this id, which is reported as Missing and not as Open. Setting the flag gives the
  // same answer.
  EXPECT_EQ(ModItemLedger::ReadItemFlag(id + 100), ItemFlag::Missing);
  EXPECT_EQ(ModItemLedger::SetItemVerified(id + 100, true), ItemFlag::Missing);
}

// The rows are built in memory, so only the arithmetic and the choice of rows are tested, not the
// loading.
TEST_F(VerificationTest, ClosingCheckWeighsVerifiedItemsToTheCent) {
  const auto row = [](VerificationRowKind kind, bool verified, double debit, double credit) {
    VerificationRow r;
    r.kind = kind;
    r.verified = verified;
    r.debit = debit;
    r.credit = credit;
    return r;
  };
  constexpr auto kItem = VerificationRowKind::Item;
  struct Case {
    const char* what;
    std::vector<VerificationRow> rows;
    bool balanced;
  };
  // Only rows that are both items and verified are weighed. The Total row is flagged verified with
  // a debit of 5 and must still be skipped, so the flag alone is not enough. Without any such row
  // both sides are zero, which counts as balanced.
  const std::vector<Case> cases{
      {"no rows", {}, true},
      {"off by forty cents", {row(kItem, true, 100.40, 0), row(kItem, true, 0, 100.00)}, false},
      {"large and equal", {row(kItem, true, 40000.40, 0), row(kItem, true, 0, 40000.40)}, true},
      {"binary noise", {row(kItem, true, 0.1, 0), row(kItem, true, 0.2, 0), row(kItem, true, 0, 0.3)}, true},
      {"open items and sum rows do not count",
       {row(kItem, false, 5, 0), row(VerificationRowKind::Subtotal, false, 5, 0), row(VerificationRowKind::Total, true, 5, 0)},
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(ModItemLedger::VerifiedRowsBalance(c.rows), c.balanced) << c.what;
}

}  // namespace
