// The statements the hub opens beside the balance sheet and the profit statement, on a year damaged
// while it is open: a question about the set (its periods, its record) the damage keeps from an
// answer is told, and the default standing in for the answer is no ground for figures.

#include <gtest/gtest.h>

#include "report/GridModel.h"
#include "statements/Analyses.h"
#include "statements/TaxStatement.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedStatementFigures : public DamagedBooks {};

TEST_F(DamagedStatementFigures, FiguresWorkedOutOnADefaultTheDamageForcedAreNotShown) {
  CloseThrough(2);
  const auto tax = [](int period) {
    return [period] {
      GridModel grid;
      Statements::SetupTaxGrid(grid);
      return Statements::LoadTaxStatement(period, grid) ? QStringLiteral("主要税金应交明细表") : QString();
    };
  };
  const auto analysis = [](Analyses::Kind kind) {
    return [kind] {
      GridModel grid;
      Analyses::SetupGrid(kind, grid);
      Analyses::Query query;
      query.kind = kind;
      query.Range = 2;
      return Analyses::Load(query, grid) ? Analyses::SpecOf(kind).Title : QString();
    };
  };
  const WalkRoad roads[] = {
      {"TBL_Range", "the tax statement of an open period", tax(4)},
      {"TBL_Range", "the tax statement of a closed period", tax(2)},
      {"TBL_AccountWrapInfo", "the tax statement", tax(2)},
      {"TBL_Range", "the overheads' analysis", analysis(Analyses::Kind::Overhead)},
      {"TBL_AccountWrapInfo", "the overheads' analysis", analysis(Analyses::Kind::Overhead)},
      {"TBL_AccountWrapInfo", "the receivables' analysis", analysis(Analyses::Kind::Receivable)},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
