// The books that sum the year (the trial balance, the balance table, the quantity and currency
// ledgers) and the lists their windows offer, on a year damaged while it is open: the damage is
// told once and no figure is shown, also where only the set's record was lost and a default would
// stand in for it.

#include <gtest/gtest.h>

#include "books/BalanceTable.h"
#include "books/BookQueries.h"
#include "books/BankBills.h"
#include "books/CurrencyLedger.h"
#include "books/LedgerRows.h"
#include "books/QuantityLedger.h"
#include "books/TrialBalance.h"
#include "report/GridModel.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedBookSums : public DamagedBooks {};

TEST_F(DamagedBookSums, EachBookTellsTheDamageOnceAndShowsNoFigure) {
  const auto trialBalance = [] {
    GridModel grid;
    Books::SetupTrialBalanceGrid(grid);
    Books::TrialBalanceQuery query;
    query.stDate = QDate(2009, 1, 1);
    query.EndDate = QDate(2009, 4, 30);
    return Books::LoadTrialBalance(query, grid) || grid.RowCount() > 0 ? QStringLiteral("试算平衡表") : QString();
  };
  const auto balanceTable = [] {
    GridModel grid;
    Books::SetupBalanceTableGrid(grid);
    Books::BalanceTableQuery query;
    query.EndMonth = 4;
    return Books::LoadBalanceTable(query, grid) || grid.RowCount() > 0 ? QStringLiteral("科目余额表") : QString();
  };
  const auto request = [](const char* code) {
    Books::LedgerRequest request;
    request.Code = QString::fromUtf8(code);
    request.EndMonth = 4;
    request.SelectedDate = QDate(2009, 1, 1);
    return request;
  };
  const auto quantityLedger = [request] {
    return Books::BuildQuantityLedger(request("1001")) ? QStringLiteral("数量金额明细账") : QString();
  };
  const auto currencyLedger = [request] {
    return Books::BuildCurrencyLedger(request("100202")) ? QStringLiteral("外币明细账") : QString();
  };
  const WalkRoad roads[] = {
      {"TBL_AccountWrapInfo", "the trial balance", trialBalance},
      {"TBL_AccountWrapInfo", "the balance table", balanceTable},
      {"TBL_AccountWrapInfo", "the quantity ledger", quantityLedger},
      {"TBL_AccountWrapInfo", "the currency ledger", currencyLedger},
      {"TBL_Account", "the bank statement's accounts",
       [] { return ModBankBill::BankAccounts().join(QLatin1Char(',')); }},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// An account's opening at a day is no figure when a row it sums cannot be read: never 0.
TEST_F(DamagedBookSums, AnOpeningAtADayIsNoFigureWhereARowCannotBeRead) {
  for (const char* object : {"TBL_Rest", "IX_BillDetail_AccountLines"}) {
    SCOPED_TRACE(object);
    Damage(QString::fromUtf8(object));
    const std::optional<double> opening = Books::GetQCYE(QDate(2009, 3, 1), QStringLiteral("1001"), 1, 3);
    EXPECT_FALSE(opening.has_value()) << *opening;
  }
}

// The books' period lists read the highest stored period through the index of the balances: one
// the damage keeps from being read is told, never offered as a year of twelve open months.
TEST_F(DamagedBookSums, ThePeriodListsTellAHighestPeriodTheDamageKeepsFromBeingRead) {
  CloseThrough(2);
  const auto joined = [](const std::vector<int>& periods) {
    QStringList shown;
    for (const int period : periods) shown << QString::number(period);
    return shown.join(QLatin1Char(','));
  };
  const WalkRoad roads[] = {
      {"UX_Rest_AccRange", "the balance table's periods", [joined] { return joined(Books::BalanceTablePeriods()); }},
      {"UX_Rest_AccRange", "the general ledger's periods", [joined] { return joined(Books::GeneralLedgerPeriods()); }},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
