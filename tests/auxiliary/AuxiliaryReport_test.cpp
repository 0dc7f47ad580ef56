/*
 * Checks the auxiliary balance report from its account and period choices, through the row query,
 * to its labels and export header. The database tests first call Open, which opens a set and
 * replaces its accounts, items and balances, then insert the balance rows they need and read them
 * back through the Auxiliary functions. That order matters, because Open empties the balance
 * tables. Row lists are mostly compared as one string of period, item id and name, so a wrong row,
 * order or name shows in one failure. The tests of period capping, condition checks and texts need
 * no set and run without the fixture.
 */
#include "auxiliary/AuxiliaryReport.h"

#include <gtest/gtest.h>

#include "data/Database.h"
#include "report/ModExcel.h"
#include "support/AppTestFolder.h"

namespace {

using Auxiliary::ReportQuery;
using Auxiliary::ReportRow;

// A 2009 set kept by party (1) and department (2):
//   1122 应收票据 parent, party     112201 甲票据 party     112202 乙-票据 department
//   1131 应收账款 party+department  2121   应付账款 department  5101 收入, no dimension
// Per-item rows of 1131 as month close writes them, stored out of order on purpose; the rows of
// party K2 spell its id "k2", which still finds its name.
class AuxiliaryReportTest : public AppTestFolder {
 protected:
  // The start date decides which stored period holds the opening: period 0 for a January start,
  // period 3 for an April one. A failed ASSERT in here returns from this helper alone, so the test
  // is marked failed but its body still runs on.
  void Open(const QString& startDate = QStringLiteral("2009-01-01")) {
    SetState state;
    state.startDate = startDate;
    OpenSet(QStringLiteral("辅助"), 2009, state);
    // The last placeholder takes the dimension flags, one digit per dimension in order: "1000" is
    // kept by dimension 1, "0100" by dimension 2, "1100" by both and "0000" by none.
    const QString account = QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS) VALUES (?, ?, 1, ?)");
    // The deletes run before the inserts, so rows already in the set can neither clash with these
    // nor turn up in a result.
    ASSERT_TRUE(Database::ExecuteBatch({
        {QStringLiteral("DELETE FROM TBL_Account")},
        {QStringLiteral("DELETE FROM TBL_Rest")},
        {QStringLiteral("DELETE FROM TBL_FZHSRest")},
        {QStringLiteral("DELETE FROM tbl_Customer")},
        {QStringLiteral("DELETE FROM TBL_Department")},
        {account, {QStringLiteral("1122"), QStringLiteral("应收票据"), QStringLiteral("1000")}},
        {account, {QStringLiteral("112201"), QStringLiteral("甲票据"), QStringLiteral("1000")}},
        {account, {QStringLiteral("112202"), QStringLiteral("乙-票据"), QStringLiteral("0100")}},
        {account, {QStringLiteral("1131"), QStringLiteral("应收账款"), QStringLiteral("1100")}},
        {account, {QStringLiteral("2121"), QStringLiteral("应付账款"), QStringLiteral("0100")}},
        {account, {QStringLiteral("5101"), QStringLiteral("收入"), QStringLiteral("0000")}},
        {QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('K1', '甲'), ('K2', '乙')")},
        {QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '财务部')")},
    }));
  }

  // "acc|type|id|range|QCd|QCc|BQd|BQc|QMd|QMc"
  static void Store(const QStringList& rows) {
    std::vector<DbStatement> batch;
    for (const QString& row : rows) {
      // A row must have ten fields, since f[0] to f[9] are read without a length check, and text
      // that is not a number becomes 0. "1131|1|K1|1|100|0|50|0|150|0" is account 1131, dimension
      // 1, item K1, period 1: opening debit 100, debit movement 50, closing debit 150.
      const QStringList f = row.split(QLatin1Char('|'));
      batch.push_back({QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, "
                                      "CSR_DebitAmountQC, CSR_CreditAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, "
                                      "CSR_DebitAmountQM, CSR_CreditAmountQM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {f[0], f[1].toInt(), f[2], f[3].toInt(), f[4].toDouble(), f[5].toDouble(), f[6].toDouble(),
                        f[7].toDouble(), f[8].toDouble(), f[9].toDouble()}});
    }
    ASSERT_TRUE(Database::ExecuteBatch(batch)) << Database::LastError().toStdString();
  }

  // The opening (period 0) and the closes of periods 1 and 2 for account 1131.
  static void StoreClosedMonths() {
    // K1's figures chain from close to close: period 0 ends at 100, period 1 adds 50 to reach 150,
    // period 2 takes off 40 to reach 110. O'Neil has no period 0 row, so no opening is expected
    // for that party.
    Store({
        QStringLiteral("1131|1|k2|2|0|0|0|0|0|0"),             // all zero
        QStringLiteral("1131|1|K1|2|150|0|0|40|110|0"),
        QStringLiteral("1131|1|O'Neil|1|0|0|0.001|0.001|0|0"),  // zero at the cent
        QStringLiteral("1131|1|K1|0|0|0|0|0|100|0"),
        QStringLiteral("1131|1|K1|1|100|0|50|0|150|0"),
        QStringLiteral("1131|1|k2|1|0|0|0|0|0|0"),
        QStringLiteral("1131|1|k2|0|0|0|0|0|0|0"),
        QStringLiteral("1131|1|O'Neil|2|0|0|20|0|20|0"),        // no master row
        QStringLiteral("1131|2|D1|1|0|0|70|0|70|0"),            // other dimension
        QStringLiteral("2121|1|K1|1|0|0|9|0|9|0"),              // other account
    });
  }

  // A failed read is recorded as a test failure and becomes an empty list, so a caller that
  // indexes the result should assert its size or keys first.
  static std::vector<ReportRow> Rows(const ReportQuery& query) {
    const auto rows = Auxiliary::ReadReportRows(query);
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::vector<ReportRow>{});
  }

  // "period:id:name" of each row, joined by blanks (readable when a comparison fails).
  static std::string Keys(const std::vector<ReportRow>& rows) {
    QStringList keys;
    // The id and name go in through one two-argument call, so a percent sign in an id is not taken
    // for a placeholder. An item without a master row has an empty name and ends in a colon, as in
    // "1:O'Neil:".
    for (const auto& r : rows) keys << QStringLiteral("%1:%2:%3").arg(r.period).arg(r.itemId, r.itemName);
    return keys.join(QLatin1Char(' ')).toStdString();
  }
  static std::string Keys(const QStringList& expected) { return expected.join(QLatin1Char(' ')).toStdString(); }
};

TEST_F(AuxiliaryReportTest, OffersTheLeafAccountsFlaggedForTheDimensionInCodeOrder) {
  Open();
  const auto entries = [](int dimension) {
    QStringList list;
    const auto accounts = Auxiliary::ReadReportAccounts(dimension);
    // The marker keeps a failed read apart from a successful one that finds no account, which
    // gives an empty string.
    if (!accounts) return std::string("<failed>");
    for (const auto& a : *accounts) list << a.Entry();
    return list.join(QLatin1Char(' ')).toStdString();
  };
  // The flagged parent 1122 is left out; its child flagged for another dimension is not offered.
  EXPECT_EQ(entries(1), "112201-甲票据 1131-应收账款");
  EXPECT_EQ(entries(2), "112202-乙-票据 1131-应收账款 2121-应付账款");
  EXPECT_EQ(entries(3), "");
  EXPECT_EQ(entries(0), "");
  // The code ends at the first hyphen. This name holds a hyphen of its own, so cutting at the last
  // one would give "112202-乙".
  EXPECT_EQ(Auxiliary::CodeOfEntry(QStringLiteral("112202-乙-票据")), QStringLiteral("112202"));
  EXPECT_EQ(Auxiliary::DimensionLabels(),
            (QStringList{QStringLiteral("往来"), QStringLiteral("部门"), QStringLiteral("职员"), QStringLiteral("项目")}));
}

TEST(AuxiliaryPeriodChoices, RunFromTheStartMonthToTheFirstUnclosedPeriodCappedAtTwelve) {
  struct Case {
    int start, maxStored;
    std::vector<int> expected;
  };
  // The choices run from start to the smaller of maxStored + 1 and 12. With 1 and 3 that is 1 to
  // 4; with 5 and 4 it is 5 alone; with 6 and 3 the end, 4, lies before the start, so the list is
  // empty.
  const std::vector<Case> cases{
      {1, 3, {1, 2, 3, 4}},
      {1, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {5, 4, {5}},  // only the opening position stored
      {6, 3, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Auxiliary::PeriodChoices(c.start, c.maxStored), c.expected) << c.start << " " << c.maxStored;
}

TEST_F(AuxiliaryReportTest, PeriodChoicesFollowTheStoredBalancesAndNeedAtLeastOne) {
  Open(QStringLiteral("2009-04-01"));
  EXPECT_FALSE(Auxiliary::ReadPeriodChoices().has_value());
  ASSERT_TRUE(Database::ExecuteBatch({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES "
                                                     "('1131', 3), ('1131', 4), ('1131', 5)")}));
  // The highest stored period is 5, so 6 is the first one not closed. Period 3 holds the opening
  // of an April start and is not offered.
  EXPECT_EQ(Auxiliary::ReadPeriodChoices(), (std::vector<int>{4, 5, 6}));
}

// Books started in April of the year before carried over into this one: the year opens in January
// (its opening rows at period 0), not in April.
TEST_F(AuxiliaryReportTest, ABookStartedInAnEarlierYearOffersThisYearFromJanuary) {
  Open(QStringLiteral("2008-04-01"));
  ASSERT_TRUE(Database::ExecuteBatch({QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES "
                                                     "('1131', 0), ('1131', 1), ('1131', 2)")}));
  // Taking April from the start date would begin at 4, past the last choice of 3, and leave
  // nothing to offer.
  EXPECT_EQ(Auxiliary::ReadPeriodChoices(), (std::vector<int>{1, 2, 3}));
}

TEST_F(AuxiliaryReportTest, ListsItemsThenPeriodsWithTheOpeningWhenTheRangeStartsAtTheStartMonth) {
  Open();
  // Without the key index the rows come back as stored, so only the query's ordering orders them.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP INDEX IF EXISTS UX_FZHSRest_RangeKey")), 0);
  StoreClosedMonths();
  // Periods 1 to 2 also bring in period 0, because 1 is the start month here. Ids sort by
  // character code, capitals before small letters, so "k2" comes after "O'Neil" even though its
  // name is found regardless of case.
  ReportQuery query{1, QStringLiteral("1131"), 1, 2, false};
  EXPECT_EQ(Keys(Rows(query)),
            Keys(QStringList{QStringLiteral("0:K1:甲"), QStringLiteral("1:K1:甲"), QStringLiteral("2:K1:甲"),
                         QStringLiteral("1:O'Neil:"), QStringLiteral("2:O'Neil:"), QStringLiteral("0:k2:乙"),
                         QStringLiteral("1:k2:乙"), QStringLiteral("2:k2:乙")}));

  const auto rows = Rows(query);
  const ReportRow& k1 = rows[1];
  EXPECT_EQ((std::vector<double>{k1.debitOpening, k1.creditOpening, k1.debitMovement, k1.creditMovement,
                                 k1.debitClosing, k1.creditClosing}),
            (std::vector<double>{100, 0, 50, 0, 150, 0}));

  // Hide-zero drops the all-zero rows and the one that is zero at the cent, nothing else.
  query.hideZero = true;
  EXPECT_EQ(Keys(Rows(query)), Keys(QStringList{QStringLiteral("0:K1:甲"), QStringLiteral("1:K1:甲"),
                                            QStringLiteral("2:K1:甲"), QStringLiteral("2:O'Neil:")}));
}

TEST_F(AuxiliaryReportTest, PeriodConditionTable) {
  Open();
  StoreClosedMonths();
  struct Case {
    std::optional<int> first, last;
    QStringList expected;
  };
  // Each case runs with hide-zero on, which is why k2 and O'Neil's period 1 are missing
  // throughout. Without a period condition the opening row at period 0 is listed too.
  const std::vector<Case> cases{
      {2, 2, {QStringLiteral("2:K1:甲"), QStringLiteral("2:O'Neil:")}},  // no opening after the start month
      {3, 4, {}},                                                         // not yet closed
      {std::nullopt, std::nullopt,                                        // no period condition
       {QStringLiteral("0:K1:甲"), QStringLiteral("1:K1:甲"), QStringLiteral("2:K1:甲"), QStringLiteral("2:O'Neil:")}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Keys(Rows({1, QStringLiteral("1131"), c.first, c.last, true})), Keys(c.expected))
        << c.first.value_or(-1) << ".." << c.last.value_or(-1);
  // Dimension 2 shares account 1131 with the parties, so this shows that the query filters by
  // dimension as well. D1 has no period 0 row, hence a single result.
  EXPECT_EQ(Keys(Rows({2, QStringLiteral("1131"), 1, 1, true})), "1:D1:财务部");
}

TEST_F(AuxiliaryReportTest, TheOpeningOfALaterStartMonthComesWithThatMonthOnly) {
  Open(QStringLiteral("2009-04-01"));
  Store({QStringLiteral("1131|1|K1|3|0|0|0|0|100|0"), QStringLiteral("1131|1|K1|4|100|0|5|0|105|0"),
         QStringLiteral("1131|1|K1|5|105|0|0|5|100|0")});
  // A range that begins at the start month reaches one period lower to take in the opening, here
  // from 4 down to 3.
  EXPECT_EQ(Auxiliary::LowestPeriod(4, 4), 3);
  EXPECT_EQ(Keys(Rows({1, QStringLiteral("1131"), 4, 4, true})), "3:K1:甲 4:K1:甲");
  EXPECT_EQ(Keys(Rows({1, QStringLiteral("1131"), 5, 5, true})), "5:K1:甲");
}

// The second year's opening rows are the first year's December rows carried over: they show the
// balance the year opens with, no movement; a party settled in December opens with nothing.
TEST_F(AuxiliaryReportTest, TheOpeningRowOfAYearStartingInJanuaryShowsNoMovement) {
  Open();
  Store({QStringLiteral("1131|1|K2|0|14400|0|0|5820|8580|0"), QStringLiteral("1131|1|K1|0|300|0|0|300|0|0"),
         QStringLiteral("1131|1|K2|1|8580|0|120|0|8700|0")});
  // K1's stored opening row is not zero, with 300 on both sides, but it closes at 0. Hide-zero
  // drops it because it judges the figures as shown, not as stored.
  const auto rows = Rows({1, QStringLiteral("1131"), 1, 1, true});
  ASSERT_EQ(Keys(rows), "0:K2:乙 1:K2:乙");
  const auto figures = [](const ReportRow& r) {
    return std::vector<double>{r.debitOpening, r.creditOpening, r.debitMovement, r.creditMovement, r.debitClosing,
                               r.creditClosing};
  };
  // The stored row opens at 14400 and has a credit of 5820. The report shows its closing balance,
  // 14400 - 5820 = 8580, as both opening and closing.
  EXPECT_EQ(figures(rows[0]), (std::vector<double>{8580, 0, 0, 0, 8580, 0}));
  EXPECT_EQ(figures(rows[1]), (std::vector<double>{8580, 0, 120, 0, 8700, 0}));
}

TEST_F(AuxiliaryReportTest, AnAccountCodeWithAQuoteIsJustACode) {
  Open();
  // The two rows differ in their movement, 1 against 2, so the figure tells which account was
  // read.
  Store({QStringLiteral("11'31|1|K1|1|0|0|1|0|1|0"), QStringLiteral("1131|1|K1|1|0|0|2|0|2|0")});
  const auto rows = Rows({1, QStringLiteral("11'31"), 1, 1, true});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].debitMovement, 1);
}

TEST_F(AuxiliaryReportTest, MoreRowsThanA16BitRowNumberHolds) {
  Open();
  // Ids are stored in descending order, from I33000 to I00001, so the first and last rows below
  // also prove the sorting. Padding to five digits makes text order match number order. The
  // movement of 1 keeps the rows from being hidden as zero, and 33000 exceeds 32767, the signed
  // 16-bit limit.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
                "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountBQ) "
                "SELECT '1131', 1, printf('I%05d', 33001 - i), 1, 1 FROM n")),
            0)
      << Database::LastError().toStdString();
  const auto rows = Rows({1, QStringLiteral("1131"), 1, 1, true});
  ASSERT_EQ(rows.size(), 33000u);
  EXPECT_EQ(rows.front().itemId, QStringLiteral("I00001"));
  EXPECT_EQ(rows.back().itemId, QStringLiteral("I33000"));
}

TEST(AuxiliaryReportTexts, ConditionsAreCheckedInOrder) {
  using Auxiliary::ConditionFault;
  struct Case {
    const char16_t *dimension, *account, *start, *end;
    ConditionFault expected;
  };
  // The first case breaks all three conditions and the second breaks two, so they fix which fault
  // is reported first. Blank periods count as no limit. As text "2" would sort after "10" and
  // wrongly give StartAfterEnd.
  const std::vector<Case> cases{
      {u"", u"", u"5", u"3", ConditionFault::NoDimension},
      {u"往来", u"", u"5", u"3", ConditionFault::NoAccount},
      {u"往来", u"1131-应收账款", u"5", u"3", ConditionFault::StartAfterEnd},
      {u"往来", u"1131-应收账款", u"3", u"3", ConditionFault::None},
      {u"往来", u"1131-应收账款", u"", u"", ConditionFault::None},
      {u"往来", u"1131-应收账款", u"2", u"10", ConditionFault::None},  // compared as numbers
  };
  for (const auto& c : cases)
    EXPECT_EQ(Auxiliary::CheckConditions(QString::fromUtf16(c.dimension), QString::fromUtf16(c.account),
                                         QString::fromUtf16(c.start), QString::fromUtf16(c.end)),
              c.expected)
        << QString::fromUtf16(c.start).toStdString() << ".." << QString::fromUtf16(c.end).toStdString();
  EXPECT_EQ(Auxiliary::ConditionMessage(ConditionFault::StartAfterEnd),
            QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。"));
}

TEST(AuxiliaryReportTexts, LabelsAndExportHeader) {
  EXPECT_EQ(Auxiliary::AccountLabel(QStringLiteral("112202-乙-票据")), QStringLiteral("会计科目：(112202)乙-票据"));
  EXPECT_EQ(Auxiliary::PeriodLabel(QStringLiteral("2009"), QStringLiteral("1"), QStringLiteral("3")),
            QStringLiteral("会计期间：2009年1期—2009年3期"));
  // Equal start and end periods collapse to a single period instead of a range.
  EXPECT_EQ(Auxiliary::PeriodLabel(QStringLiteral("2009"), QStringLiteral("3"), QStringLiteral("3")),
            QStringLiteral("会计期间：2009年3期"));
  const QStringList header = Auxiliary::ExportHeaderRows();
  ASSERT_EQ(header.size(), 2);
  EXPECT_EQ(header[0], QStringLiteral("R1:期间,R1:项目代码,R1:项目名称,C1:期初余额,,C1:本期发生额,,C1:期末余额"));
  EXPECT_EQ(header[1], QStringLiteral(",,,1:借方,1:贷方,1:借方,1:贷方,1:借方,1:贷方"));
  QString error;
  // Parsing the rows with the exporter's own parser catches a header that matches the text above
  // but that the export could not use.
  EXPECT_TRUE(ModExcel::ParseHeaderSpec(header, &error).has_value()) << error.toStdString();
}

}  // namespace
