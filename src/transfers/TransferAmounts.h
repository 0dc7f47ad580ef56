#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "transfers/ModFormula.h"

class ClsAutoBillMaster;

// The amounts of a transfer scheme's lines: the transfer-out lines from the books (a share of the
// closing balance or of the period's net movement, or a formula), the transfer-in lines as shares
// of their total. Every amount is to the cent and the transfer-in lines add up to the total
// exactly, the rounding remainder on the last of them, so that the voucher balances.
namespace ModAutoBill {

// What the amounts need to know of an account.
struct AccountFacts {
  bool exists = false;
  bool leaf = false;
  QString foreignCurrency;  // the currency it is kept in; empty for the base currency
  bool quantities = false;
};

// Where the figures come from: the open set's books (BookSources), or a test's own.
struct TransferSources {
  std::function<std::optional<AccountFacts>(const QString& code)> account;  // nothing: the chart could not be read
  std::function<std::optional<double>(const QString& currency)> rate;       // nothing or 0: no rate
  std::function<ModFormula::Figure(const QString& code)> closingBalance;    // in the account's own currency
  std::function<ModFormula::Figure(const QString& code)> periodNet;
  ModFormula::FigureSource figures;                                         // for the formulas
};

// The open set's accounts, rates and figures of `period`, read as the books stand at each call
// (the formula figures once per token for the object's life: make one per scheme).
TransferSources BookSources(int period);

// Fills the line members DebitAmount .. RateAmount and the scheme's OverCount. The answer lists
// what stops the scheme from making a voucher, in line order, each as "第n条分录发生错误:" + the
// reason (n counting every line from 1), or the scheme's own reason; empty when every line has its
// amount. A line fails on an account that is not in the chart or is no leaf, a mode or side that
// is none, a transfer-out line on the other side than the first one, a transfer-in line on the
// transfer-out side, a foreign currency without a rate, a figure or formula that has no value;
// the last transfer-in line when the transfer-in shares do not add up to 100.
QStringList ComputeTransferAmounts(ClsAutoBillMaster& scheme, const TransferSources& sources);

}  // namespace ModAutoBill
