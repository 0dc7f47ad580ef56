// A card's year-start figures as every reader of them gets them: the card sums of the 1501 and
// 1502 rows and the opening sheet's asset list ask the rule the card window's opening page asks.

#include <gtest/gtest.h>

#include "assets/CardYearStart.h"
#include "opening/AssetSheet.h"
#include "report/GridModel.h"
#include "support/OpeningSet.h"

namespace {

class CardYearStartTest : public OpeningSetTest {};

// 18,999.60 over 60 months without residual: 316.66 a month from June 2008. The set started on
// 2008-12-01 after five months (5 x 316.66 = 1,583.30, all of 2008, typed as this year's
// additions), and the card was saved then. In 2009, the second year (started 2009-01-01), the
// books open 1502 with what six months charged by the end of 2008: 6 x 316.66 = 1,899.96; the
// cost is 18,999.60 at the year's start, nothing added yet. The stored year-start columns still
// say 2008's start; while the set has not started, the figures saved with the card are its own.
TEST_F(CardYearStartTest, EveryReaderTakesTheCardsFiguresAtTheOpenYearsStart) {
  ASSERT_TRUE(OpenOpeningSet(QStringLiteral("2009-01-01")));
  ClsGLInfo card;
  card.GDZCId = QStringLiteral("A1");
  card.GDZCName = QStringLiteral("车床");
  card.GDZCType = 1;
  card.GDZCInDate = QStringLiteral("2008-06-15");
  card.GDZCEndDate = QStringLiteral("2013-06-30");
  card.GDZCAccCode = QStringLiteral("1501");
  card.LJZJAccCode = QStringLiteral("1502");
  card.RZYZ = 18999.60;
  card.LJZJ = 1583.30;
  card.JZ = 17416.30;
  card.YJJCZL = QStringLiteral("0");
  card.UseMonth = 60;
  card.UsedMonth = 6;
  card.MonthZJL = QStringLiteral("1.6667");
  card.MonthZJE = 316.66;
  card.LastMonthZJE = 316.66;
  card.GDZCAmountAdd = card.GDZCAmountQC = 18999.60;
  card.LJZJAmountAdd = card.LJZJAmountQC = 1583.30;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));

  const struct {
    bool started;
    std::vector<double> cost;          // NC, Add, Cut, QC
    std::vector<double> depreciation;  // NC, Add, Cut, QC
  } cases[] = {
      {false, {0, 18999.60, 0, 18999.60}, {0, 1583.30, 0, 1583.30}},
      {true, {18999.60, 0, 0, 18999.60}, {1899.96, 0, 0, 1899.96}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started ? "second year" : "not started");
    Exec({QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = %1").arg(c.started ? 1 : 0)});

    const auto atStart = ModGLInfo::CardsAtYearStart();
    ASSERT_TRUE(atStart);
    const ClsGLInfo cost = ModGLInfo::SumsOf(*atStart, QStringLiteral("1501"), QString());
    const ClsGLInfo depreciation = ModGLInfo::SumsOf(*atStart, QString(), QStringLiteral("1502"));
    EXPECT_EQ((std::vector<double>{cost.GDZCAmountNC, cost.GDZCAmountAdd, cost.GDZCAmountCut, cost.GDZCAmountQC}),
              c.cost);
    EXPECT_EQ((std::vector<double>{depreciation.LJZJAmountNC, depreciation.LJZJAmountAdd,
                                   depreciation.LJZJAmountCut, depreciation.LJZJAmountQC}),
              c.depreciation);

    // The asset list of the opening sheet (and its export, a copy of it): removals as debit,
    // additions as credit under 累计折旧.
    GridModel grid(0, 0);
    Opening::LayOutAssetSheet(grid);
    const auto cards = Opening::RebuildAssetSheet(grid);
    ASSERT_TRUE(cards && cards->size() == 1u);
    EXPECT_EQ(cards->front()->LJZJAmountQC, 1583.30) << "the register's own card is handed back";
    using namespace Opening::AssetCol;
    EXPECT_EQ((std::vector<double>{grid.Value(1, CostYearOpening), grid.Value(1, CostDebit), grid.Value(1, CostCredit),
                                   grid.Value(1, CostOpening)}),
              c.cost);
    EXPECT_EQ((std::vector<double>{grid.Value(1, DepYearOpening), grid.Value(1, DepCredit), grid.Value(1, DepDebit),
                                   grid.Value(1, DepOpening)}),
              c.depreciation);
  }
}

// The lathe of a set not yet started (2009-01-01): in-date 2008-01-20, 5 %, 120 months, cost
// 24,000.00, 11 months used, so 11 x 190.00 = 2,090.00 on the straight line. Stored, opened again,
// corrected to a cost of 30,000.00 (residual 1,500.00), then to 10 months used (the in-date a
// month later). By hand:
// - typed 2,090.00 (the straight line's own figure, 190.00 a month, offset 0): it stays; 30,000 -
//   1,500 - 2,090 = 26,410.00 over 109 months = 242.29, the last 26,410 - 108 x 242.29 = 242.68,
//   net 27,910.00; over 110 months 240.09, the last 26,410 - 109 x 240.09 = 240.19.
// - typed 2,500.00 (186.24 a month, offset 451.36): 26,000.00 over 109 = 238.53, the last 238.76;
//   over 110 = 236.36, the last 236.76; net 27,500.00.
// - 2,090.00 not typed: 28,500 / 120 = 237.50 a month, 11 x 237.50 = 2,612.50 (net 27,387.50),
//   then 10 x 237.50 = 2,375.00 (net 27,625.00), the last month 237.50.
// The figures keep where they come from: the user's typed, the program's not.
TEST(CardOnFile, ATypedFigureStaysThroughTheCorrectionsAndTheProgramsFollowsThem) {
  using CardFigures::Box;
  const struct {
    const char* what;
    ClsGLInfo::Typed typed;
    double figure, monthly, offset;
    QStringList afterCost;    // LJZJ, JZ, MonthZJE, the last month
    QStringList afterInDate;  // the same
  } cases[] = {
      {"typed, the straight line's own", ClsGLInfo::Typed::Yes, 2090, 190, 0,
       {"2090.00", "27910.00", "242.29", "242.68"}, {"2090.00", "27910.00", "240.09", "240.19"}},
      {"typed, another", ClsGLInfo::Typed::Yes, 2500, 186.24, 451.36, {"2500.00", "27500.00", "238.53", "238.76"},
       {"2500.00", "27500.00", "236.36", "236.76"}},
      {"not typed", ClsGLInfo::Typed::No, 2090, 190, 0, {"2612.50", "27387.50", "237.50", "237.50"},
       {"2375.00", "27625.00", "237.50", "237.50"}},
  };
  const auto figures = [](const CardFigures::Card& card) {
    return QStringList{card[Box::LJZJ], card[Box::JZ], card[Box::MonthZJE], CardFigures::Money(card.lastMonthValue)};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClsGLInfo stored;
    stored.GDZCId = QStringLiteral("0001");
    stored.RZYZ = 24000;
    stored.YJJCZL = QStringLiteral("5");
    stored.YJJCZ = 1200;
    stored.UseMonth = 120;
    stored.UsedMonth = 11;
    stored.LJZJ = c.figure;
    stored.MonthZJE = c.monthly;
    stored.LJZJOffset = c.offset;
    stored.LJZJTyped = c.typed;
    const std::optional<CardFigures::Card> onFile = ModGLInfo::FiguresOnFile(stored, false, 11);
    ASSERT_TRUE(onFile);
    CardFigures::Card card = *onFile;
    EXPECT_EQ(card[Box::LJZJ], CardFigures::Money(c.figure));
    card[Box::RZYZ] = QStringLiteral("30000.00");
    card = CardFigures::Recalculate(card, Box::RZYZ);
    EXPECT_EQ(figures(card), c.afterCost);
    card[Box::UsedMonth] = QStringLiteral("10");
    card = CardFigures::Recalculate(card, Box::UsedMonth);
    EXPECT_EQ(figures(card), c.afterInDate);
    EXPECT_EQ(ModGLInfo::TypedOf(card, ClsGLInfo::Typed::Standing), c.typed);
  }
}

}  // namespace
