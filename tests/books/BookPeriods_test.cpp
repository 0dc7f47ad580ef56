// Which periods the books and the statements offer: from the year's first month in these books,
// which for books carried over from a set started in an earlier year is January.

#include <gtest/gtest.h>

#include "books/BookQueries.h"
#include "data/Database.h"
#include "statements/BalanceFigures.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

namespace {

class BookPeriods : public TempProgramFolder {};

TEST_F(BookPeriods, RunFromTheYearsFirstMonthInTheseBooks) {
  struct Case {
    const char* start;
    int openingPeriod;  // where the year's opening rows stand
    std::vector<int> periods;
  };
  const Case cases[] = {
      {"2009-04-01", 3, {4, 5, 6}},
      // Started in April 2008 and carried into 2009: the 2009 file opens at period 0.
      {"2008-04-01", 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    SetState state;
    state.startDate = QString::fromLatin1(c.start);
    ASSERT_TRUE(OpenDemoSet(state));
    ASSERT_TRUE(Database::ExecuteBatch(
        {QStringLiteral("DELETE FROM TBL_Rest"),
         {QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', ?), ('1001', ?), ('1001', ?)"),
          {c.openingPeriod, c.openingPeriod + 1, c.openingPeriod + 2}}}));
    EXPECT_EQ(Books::BalanceTablePeriods(), c.periods);
    EXPECT_EQ(Books::GeneralLedgerPeriods(), c.periods);
    EXPECT_EQ(Statements::StartMonth(), c.periods.front());
    Database::CloseConnection();
  }
}

}  // namespace
