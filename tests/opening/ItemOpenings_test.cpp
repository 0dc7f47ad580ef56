// Per-item opening balances of one account: read and written at the opening period only, in one
// transaction, balances split by the account's side; the sheet's arithmetic and the agreement of
// the dimensions' subtotals; the end of initialisation refusing what the items do not carry.

#include <gtest/gtest.h>

#include "auxiliary/AuxiliaryReport.h"
#include "data/Database.h"
#include "opening/EndInitialisation.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/ItemOpenings.h"
#include "opening/ItemSheet.h"
#include "opening/OpeningEdits.h"
#include "opening/OpeningRollUp.h"
#include "report/GridModel.h"
#include "support/OpeningSet.h"

namespace {

using namespace Opening;

class ItemOpeningsTest : public OpeningSetTest {
 protected:
  // 1131 (debit) kept by parties and departments: two of each.
  void Open(const char* startDate) {
    ASSERT_TRUE(OpenOpeningSet(QString::fromLatin1(startDate)));
    Exec({QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1100' WHERE ACC_Code = '1131'"),
          QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C2', '乙公司'), ('C1', '甲公司')"),
          QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部'), ('D2', '财务部')")});
  }

  static std::vector<ItemLine> Lines(int period) {
    auto lines = ReadItemLines(QStringLiteral("1131"), true, period);
    EXPECT_TRUE(lines);
    return lines ? *lines : std::vector<ItemLine>{};
  }

  static ItemLine* Find(std::vector<ItemLine>& lines, int dimension, const char* id) {
    for (ItemLine& line : lines) {
      if (line.dimension == dimension && line.id == QLatin1String(id)) return &line;
    }
    ADD_FAILURE() << id;
    static ItemLine none;
    return &none;
  }

  static QString Rows(const QString& where = QStringLiteral("1=1")) {
    const auto value = Database::GetValue(
        QStringLiteral("SELECT group_concat(r, ' ') FROM (SELECT CSR_HSType || ':' || CSR_HSId || '@' || CSR_Range || "
                       "'=' || CSR_DebitAmountQM || '/' || CSR_CreditAmountQM AS r FROM TBL_FZHSRest WHERE ") +
        where + QStringLiteral(" ORDER BY CSR_HSType, CSR_HSId, CSR_Range)"));
    return value ? value->ToString() : QStringLiteral("<failed>");
  }
};

TEST_F(ItemOpeningsTest, TheSheetListsEachFlaggedDimensionWithItsSubtotalFirst) {
  Open("2009-04-01");
  const auto lines = Lines(3);
  QStringList shown;
  for (const ItemLine& line : lines) shown << QString::number(line.dimension) + line.id + line.name;
  EXPECT_EQ(shown, QStringList({"1*往来单位小计", "1C1甲公司", "1C2乙公司", "2*部门小计", "2D1销售部", "2D2财务部"}));
}

// The opening period by start month: January gives 0, April 3.
class ItemOpeningsPeriodTest : public ItemOpeningsTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(ItemOpeningsPeriodTest, SavingWritesTheOpeningPeriodOnlyAndLeavesLaterRowsAlone) {
  const auto [start, period] = GetParam();
  Open(start);
  // A row the month close wrote for a later period, under the same account and item.
  Exec({QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM) "
                       "VALUES ('1131', 1, 'C1', %1, 777)")
            .arg(period + 1)});
  auto lines = Lines(period);
  Find(lines, 1, "C1")->figures.opening = 100;
  Find(lines, 1, "C2")->figures.opening = -50;  // against the debit side
  Find(lines, 2, "D1")->figures.opening = 50;
  ASSERT_TRUE(SaveItemLines(QStringLiteral("1131"), true, period, lines));
  ASSERT_TRUE(SaveItemLines(QStringLiteral("1131"), true, period, lines));  // a second save rewrites
  EXPECT_EQ(Rows(), QStringLiteral("1:C1@%1=100.0/0.0 1:C1@%2=777.0/0.0 1:C2@%1=0.0/50.0 2:D1@%1=50.0/0.0 "
                                   "2:D2@%1=0.0/0.0")
                        .arg(period)
                        .arg(period + 1));
  // Reading back gives the signed figures; the later row is not seen.
  auto again = Lines(period);
  EXPECT_EQ(Find(again, 1, "C2")->figures.opening, -50);
  EXPECT_EQ(Find(again, 1, "*")->figures.opening, 50);
  EXPECT_TRUE(SubtotalsAgree(again, true));
}

INSTANTIATE_TEST_SUITE_P(Starts, ItemOpeningsPeriodTest,
                         ::testing::Values(std::pair{"2009-01-01", 0}, std::pair{"2009-04-01", 3}),
                         [](const auto& info) { return info.param.second == 0 ? "January" : "April"; });

TEST_F(ItemOpeningsTest, ACreditAccountStoresItsBalancesOnTheCreditSide) {
  Open("2009-04-01");
  auto lines = Lines(3);
  Find(lines, 1, "C1")->figures = {120, 30, 10, 100};
  Find(lines, 1, "C2")->figures = {-20, 0, 0, -20};
  ASSERT_TRUE(SaveItemLines(QStringLiteral("1131"), false, 3, lines));
  const auto row = Database::GetValue(QStringLiteral(
      "SELECT group_concat(CSR_HSId || ':' || CSR_DebitAmountQC || '/' || CSR_CreditAmountQC || '/' || "
      "CSR_DebitAmountBQ || '/' || CSR_CreditAmountBQ || '/' || CSR_DebitAmountQM || '/' || CSR_CreditAmountQM, ' ') "
      "FROM (SELECT * FROM TBL_FZHSRest WHERE CSR_HSType = 1 ORDER BY CSR_HSId)"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->ToString(), QStringLiteral("C1:0.0/120.0/30.0/10.0/0.0/100.0 C2:20.0/0.0/0.0/0.0/20.0/0.0"));
}

TEST_F(ItemOpeningsTest, AFailureInTheMiddleOfTheSaveLeavesNoRow) {
  Open("2009-04-01");
  // The database refuses the third item: the two before it must not stay.
  Exec({QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_FZHSRest WHEN NEW.CSR_HSId = 'D1' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
  auto lines = Lines(3);
  Find(lines, 1, "C1")->figures.opening = 100;
  EXPECT_FALSE(SaveItemLines(QStringLiteral("1131"), true, 3, lines));
  EXPECT_EQ(Rows(), QString());
  EXPECT_TRUE(prompter.Texts().isEmpty());  // the window says "保存数据出错!" itself, once
}

TEST_F(ItemOpeningsTest, SubtotalsAgreeAtTheCent) {
  const auto two = [](ItemFigures first, ItemFigures second) {
    return std::vector<ItemLine>{{1, "*", "", true, first}, {2, "*", "", true, second}};
  };
  struct Case {
    const char* name;
    std::vector<ItemLine> lines;
    bool agree;
  } cases[] = {
      {"equal", two({95, 10, 5, 100}, {95, 10, 5, 100}), true},
      {"below the cent", two({95, 10, 5, 100.001}, {95, 10, 5, 100}), true},
      {"a cent apart", two({95, 10, 5, 100.01}, {95, 10, 5, 100}), false},
      {"net movement differs", two({95, 10, 5, 100}, {95, 11, 5, 100}), false},
      {"the same net movement", two({95, 10, 5, 100}, {95, 11, 6, 100}), true},
      {"year opening differs", two({94, 10, 5, 100}, {95, 10, 5, 100}), false},
      // A foreign account's parties and departments hold the same dollars too.
      {"the same dollars", two({95, 10, 5, 100, 14.5}, {95, 10, 5, 100, 14.5}), true},
      {"dollars a cent apart", two({95, 10, 5, 100, 14.5}, {95, 10, 5, 100, 14.49}), false},
      {"one dimension", {{1, "*", "", true, {0, 1, 2, 3}}}, true},
      {"none", {}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubtotalsAgree(c.lines, true), c.agree) << c.name;
    EXPECT_EQ(SubtotalsAgree(c.lines, false), c.agree) << c.name;
  }
}

// The window's verdict, once the sheet stores the first subtotal as the account's row, is the end
// of initialisation's verdict: one rule, never two that can disagree.
TEST_F(ItemOpeningsTest, TheWindowAndTheEndOfInitialisationJudgeAlike) {
  Open("2009-04-01");
  struct Case {
    const char* name;
    ItemFigures c1, c2, d1;
    bool balanced;
  } cases[] = {
      {"agree", {90, 20, 10, 100}, {}, {90, 20, 10, 100}, true},
      {"opposite items net to the other dimension", {100, 0, 0, 100}, {-100, 0, 0, -100}, {}, true},
      {"same net movement, other gross", {90, 20, 10, 100}, {}, {90, 30, 20, 100}, true},
      {"openings differ", {90, 20, 10, 100}, {}, {80, 20, 10, 90}, false},
      {"a cent apart", {0, 0, 0, 100.01}, {}, {0, 0, 0, 100}, false},
  };
  for (const bool debitSide : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (debitSide ? " debit" : " credit"));
      auto lines = Lines(3);
      Find(lines, 1, "C1")->figures = c.c1;
      Find(lines, 1, "C2")->figures = c.c2;
      Find(lines, 2, "D1")->figures = c.d1;
      ASSERT_TRUE(SaveItemLines(QStringLiteral("1131"), debitSide, 3, lines));
      auto stored = ReadItemLines(QStringLiteral("1131"), debitSide, 3);
      ASSERT_TRUE(stored);
      const bool windowSays = SubtotalsAgree(*stored, debitSide);
      const ItemFigures first = FirstSubtotal(*stored);
      ASSERT_EQ(Summarise({false,
                           {{QStringLiteral("1131"),
                             PlaceBySide(debitSide, first.yearOpening, first.debitMove, first.creditMove, first.opening),
                             std::nullopt, std::nullopt}}}),
                SummariseResult::Done);
      EXPECT_EQ(windowSays, c.balanced);
      EXPECT_EQ(CheckAccountItems(QStringLiteral("1131"), 3).state == CheckState::Balanced, c.balanced);
    }
  }
}

TEST_F(ItemOpeningsTest, TypingAFigureGivesTheYearOpeningAndTheSubtotals) {
  struct Case {
    bool debitSide;
    double opening, debit, credit, yearOpening;
  } cases[] = {{false, 100, 30, 10, 120}, {true, 100, 30, 10, 80}, {true, -50, 0, 0, -50}};
  for (const Case& c : cases) {
    GridModel grid;
    LayOutItemSheet(grid, false);
    FillItemSheet(grid, {{1, "*", "往来单位小计", true, {}}, {1, "C1", "甲", false, {}}, {1, "C2", "乙", false, {}}});
    grid.SetNumber(2, ItemCol::Opening, c.opening);
    ApplyItemEdit(grid, 2, ItemCol::Opening, c.debitSide);
    grid.SetNumber(2, ItemCol::DebitMove, c.debit);
    ApplyItemEdit(grid, 2, ItemCol::DebitMove, c.debitSide);
    grid.SetNumber(2, ItemCol::CreditMove, c.credit);
    ApplyItemEdit(grid, 2, ItemCol::CreditMove, c.debitSide);
    EXPECT_EQ(grid.Value(2, ItemCol::YearOpening), c.yearOpening);
    EXPECT_EQ(grid.Value(1, ItemCol::YearOpening), c.yearOpening);
    EXPECT_EQ(grid.Value(1, ItemCol::Opening), c.opening);
    const std::vector<ItemLine> lines = ItemLinesOf(grid);
    EXPECT_EQ(lines[1].figures.creditMove, c.credit);
  }
  // Right after loading a zero subtotal is blank; after an edit that leaves it at 0 it shows 0.00.
  GridModel grid;
  LayOutItemSheet(grid, true);
  FillItemSheet(grid, {{2, "*", "部门小计", true, {}}, {2, "D1", "销售部", false, {}}});
  EXPECT_EQ(grid.Text(1, ItemCol::Opening), QString());
  grid.SetNumber(2, ItemCol::Opening, 0);
  ApplyItemEdit(grid, 2, ItemCol::Opening, true);
  EXPECT_EQ(grid.Text(1, ItemCol::Opening), QStringLiteral("0.00"));
  EXPECT_TRUE(grid.IsColumnHidden(ItemCol::DebitMove));  // a January start keeps no movement before it
}

TEST_F(ItemOpeningsTest, TheEndOfInitialisationRefusesItemsThatDisagree) {
  Open("2009-04-01");
  // The account's own row says 100; the parties carry 100, the departments 60.
  ASSERT_EQ(Summarise({true,
                       {{QStringLiteral("1131"), PlaceBySide(true, 100, 0, 0, 100), std::nullopt, std::nullopt},
                        {QStringLiteral("3101"), PlaceBySide(false, 100, 0, 0, 100), std::nullopt, std::nullopt}}}),
            SummariseResult::Done);
  auto lines = Lines(3);
  Find(lines, 1, "C1")->figures = {100, 0, 0, 100};
  Find(lines, 2, "D1")->figures = {60, 0, 0, 60};
  ASSERT_TRUE(SaveItemLines(QStringLiteral("1131"), true, 3, lines));
  EXPECT_FALSE(SubtotalsAgree(*ReadItemLines(QStringLiteral("1131"), true, 3), true));
  prompter.Clear();
  EXPECT_EQ(EndInitialisation({}), EndOutcome::Refused);
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_EQ(prompter.Texts().last(),
            QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!\n科目1131下设的核算项目数据不平衡!"));
}

// The second year of a set started in January: the new year turned December's item rows into
// period 0 as they were, opening and movement columns included. The per-item window, the opening
// check and the auxiliary report read such a row alike: it opens with what it closes with and moves
// nothing. By hand: 甲公司 stored 100.00 opening, 80.00 / 30.00 moved, 150.00 closing; 销售部 40.00
// opening, 110.00 / 0.00 moved, 150.00 closing; both read 150.00, 0.00 / 0.00, 150.00.
TEST_F(ItemOpeningsTest, TheOpeningRowsANewYearKeptReadAlikeEverywhere) {
  Open("2009-01-01");
  Exec({QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, "
                       "CSR_DebitAmountQC, CSR_CreditAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, "
                       "CSR_DebitAmountQM, CSR_CreditAmountQM) VALUES "
                       "('1131', 1, 'C1', 0, 100, 0, 80, 30, 150, 0), ('1131', 2, 'D1', 0, 40, 0, 110, 0, 150, 0)")});
  const SummariseRequest account{
      false, {{QStringLiteral("1131"), PlaceBySide(true, 150, 0, 0, 150), std::nullopt, std::nullopt}}};
  ASSERT_EQ(Summarise(account), SummariseResult::Done);

  auto lines = Lines(0);
  for (const auto& [dimension, id] : {std::pair{1, "C1"}, std::pair{2, "D1"}}) {
    const ItemFigures& f = Find(lines, dimension, id)->figures;
    EXPECT_EQ((std::vector<double>{f.yearOpening, f.debitMove, f.creditMove, f.opening}),
              (std::vector<double>{150, 0, 0, 150}))
        << id;
  }
  EXPECT_TRUE(SubtotalsAgree(lines, true));
  EXPECT_EQ(CheckAccountItems(QStringLiteral("1131"), 0).state, CheckState::Balanced);

  for (const int dimension : {1, 2}) {
    const auto rows = Auxiliary::ReadReportRows({dimension, QStringLiteral("1131"), 1, 1, true});
    ASSERT_TRUE(rows && rows->size() == 1u) << dimension;
    const Auxiliary::ReportRow& row = rows->front();
    EXPECT_EQ((std::vector<double>{row.debitOpening, row.creditOpening, row.debitMovement, row.creditMovement,
                                   row.debitClosing, row.creditClosing}),
              (std::vector<double>{150, 0, 0, 0, 150, 0}))
        << dimension;
  }
}

}  // namespace
