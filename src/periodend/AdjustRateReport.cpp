/*
 * Revalues foreign currency balances at the current rates and lays the result out as a table with
 * a total row. Load reads the balance rows and passes Build two caching lookups, one for accounts
 * and one for rates. Build does the arithmetic through these lookups alone, and Fill writes the
 * finished table into a grid without reading any data. A lookup that fails inside Build only
 * raises a flag, which Load checks afterwards to give up the whole table.
 */
#include "periodend/AdjustRateReport.h"

#include <cmath>
#include <map>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/Amount.h"
#include "data/VbFormat.h"
#include "masterdata/ModRate.h"
#include "report/GridModel.h"

namespace AdjustRateReport {

Table Build(const std::vector<ModAdjustRate::AdjustRateRow>& rows,
            const std::function<std::optional<AccountFacts>(const QString& code)>& account,
            const std::function<double(const QString& currency)>& rateOf) {
  Table table;
  for (const ModAdjustRate::AdjustRateRow& row : rows) {
    const std::optional<AccountFacts> facts = account(row.accountCode);
    // Rows whose account is unknown or not a leaf are left out of both the lines and the totals.
    if (!facts || !facts->leaf) continue;
    // Turns the balance to the account's own side, so a normal balance is positive. With side
    // other than 1, a foreign credit of 100 booked at 700 gives foreign 100 and booked 700.
    const double sign = facts->side == 1 ? 1 : -1;
    const double foreign = Amount::Round(sign * (row.currencyDebit - row.currencyCredit));
    const double booked = Amount::Round(sign * (row.debitAmount - row.creditAmount));

    Line line;
    line.accountCode = row.accountCode;
    line.fullName = facts->fullName;
    line.currency = row.currency;
    line.currencyDebit = row.currencyDebit;
    line.currencyCredit = row.currencyCredit;
    // The rate the books imply, 700 / 100 = 7 in that example. A zero foreign balance would divide
    // by zero and gets rate 0; the absolute value keeps the rate positive when the two balances
    // differ in sign.
    line.rateBefore = foreign != 0 ? Amount::Round(std::abs(booked / foreign), 8) : 0;
    line.rateAfter = Amount::Round(rateOf(row.currency), 8);
    line.baseBefore = booked;
    line.baseAfter = ModAdjustRate::ToCent(foreign * line.rateAfter);
    // Taken from the unrounded product, not from baseAfter. At a new rate of 7.1 the example gives
    // 710 - 700 = 10.
    line.difference = ModAdjustRate::ToCent(foreign * line.rateAfter - booked);

    table.totalBefore = Amount::Round(table.totalBefore + line.baseBefore);
    table.totalAfter = Amount::Round(table.totalAfter + line.baseAfter);
    // The sign is applied again here: growth on a credit-side account counts against growth on a
    // debit-side one, so the 10 above enters this total as -10.
    table.totalDifference = Amount::Round(table.totalDifference + sign * line.difference);
    table.lines.push_back(std::move(line));
  }
  return table;
}

std::optional<Table> Load(int range) {
  const std::optional<std::vector<ModAdjustRate::AdjustRateRow>> rows = ModAdjustRate::GetAdjustRateRows(range);
  if (!rows) return std::nullopt;

  // Each account and currency is asked once, however many vouchers touched it.
  std::map<QString, std::optional<AccountFacts>> accounts;
  std::map<QString, double> rates;
  bool failed = false;
  const auto account = [&](const QString& code) -> std::optional<AccountFacts> {
    auto known = accounts.find(code);
    // An account that is not found is cached as an empty entry too, so it is not looked up again
    // for later rows.
    if (known == accounts.end()) {
      std::optional<AccountFacts> facts;
      if (const std::optional<ClsAccount> chart = ModAccount::GetAccount(code)) {
        const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(code);
        // The false stored for an unreadable leaf state is only a placeholder that lets Build
        // finish; the flag makes Load discard the result.
        if (!leaf) failed = true;
        facts = AccountFacts{leaf.value_or(false), chart->DebitCredit(), ModAccount::GetAccountFullName(code).trimmed()};
      }
      known = accounts.emplace(code, facts).first;
    }
    return known->second;
  };
  const auto rateOf = [&](const QString& currency) {
    // The key is upper case, so "usd" and "USD" share one entry and one rate.
    auto known = rates.find(currency.toUpper());
    if (known == rates.end()) {
      const std::optional<double> rate = ModRate::GetRateByCode(currency);
      if (!rate) failed = true;
      known = rates.emplace(currency.toUpper(), rate.value_or(0)).first;
    }
    return known->second;
  };
  Table table = Build(*rows, account, rateOf);
  // The flag can be tested only after Build, because the lookups run inside it. Returning the
  // table regardless would show skipped accounts or zero rates as real results.
  if (failed) return std::nullopt;
  return table;
}

void Fill(GridModel& grid, const Table& table) {
  constexpr int kColumns = 10;
  // Nothing to revalue: the headers alone, without a total row of blanks.
  const int total = table.lines.empty() ? 0 : static_cast<int>(table.lines.size()) + 1;
  grid.SetColumnCount(kColumns);
  grid.SetRowCount(total);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("币种"),
                          QStringLiteral("外币借方余额"), QStringLiteral("外币贷方余额"), QStringLiteral("调整前汇率"),
                          QStringLiteral("调整后汇率"), QStringLiteral("调整前本位币余额"),
                          QStringLiteral("调整后本位币余额"), QStringLiteral("调整后本位币差额")});
  const double widths[kColumns] = {8, 15, 4, 10, 10, 10, 10, 13, 13, 13};
  for (int col = 1; col <= kColumns; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  // With no lines there is no row 1 for the ranges below to start from.
  if (total == 0) return;
  for (const int col : {4, 5, 8, 9, 10}) grid.SetNumberCells(Grid::CellRange::Block(1, col, total, col));
  for (const int col : {6, 7}) grid.SetAlignment(Grid::CellRange::Block(1, col, total, col), Grid::HAlign::Right);

  // A zero amount leaves its cell blank.
  const auto number = [&grid](int row, int col, double value) {
    if (value != 0) grid.SetNumber(row, col, value);
  };
  // The current rate as the rate lists show it. The rate the booked amounts imply is no kept rate:
  // cut to four decimals it would no longer give back the booked base amount, so it shows the
  // decimals it has, to eight, and never fewer than a kept rate. A rate that rounds to nothing at
  // its precision is left blank.
  const auto rate = [&grid](int row, int col, double value) {
    if (Amount::Round(value, ModRate::kRateDecimals) != 0) grid.SetText(row, col, ModRate::RateText(value));
  };
  const auto impliedRate = [&grid](int row, int col, double value) {
    if (Amount::Round(value, 8) == 0) return;
    QString text = ModFormat::FormatNumber(value, QStringLiteral("#,##0.00000000"));
    // The size less the point's position less 1 is the number of decimals left. With four kept
    // decimals, 7.12345600 becomes 7.123456, and 7.10000000 stops at 7.1000.
    while (text.endsWith(QLatin1Char('0')) && text.size() - text.indexOf(QLatin1Char('.')) - 1 > ModRate::kRateDecimals) {
      text.chop(1);
    }
    grid.SetText(row, col, text);
  };
  int row = 0;
  for (const Line& line : table.lines) {
    ++row;
    grid.SetText(row, 1, line.accountCode);
    grid.SetText(row, 2, line.fullName);
    grid.SetText(row, 3, line.currency);
    number(row, 4, line.currencyDebit);
    number(row, 5, line.currencyCredit);
    impliedRate(row, 6, line.rateBefore);
    rate(row, 7, line.rateAfter);
    number(row, 8, line.baseBefore);
    number(row, 9, line.baseAfter);
    number(row, 10, line.difference);
  }
  // The total row comes right after the last line: three lines fill rows 1 to 3 and the total
  // stands in row 4. The rate columns have no total.
  grid.SetBackColor(Grid::CellRange::Block(total, 1, total, kColumns), Grid::MakeRgb(247, 241, 227));
  grid.SetText(total, 2, QStringLiteral("合计："));
  number(total, 8, table.totalBefore);
  number(total, 9, table.totalAfter);
  number(total, 10, table.totalDifference);
  grid.SetLocked(Grid::CellRange::Block(1, 1, total, kColumns), true);
}

}  // namespace AdjustRateReport
