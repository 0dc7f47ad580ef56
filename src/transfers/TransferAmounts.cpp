/*
 * Computes the amounts of a transfer scheme in two passes over its lines. The first clears and
 * checks every line, computes the transfer-out lines through the callbacks of TransferSources and
 * sets the transfer-in lines aside by position, since they may stand before the lines that make up
 * the total. The second divides that total among the transfer-in lines and is reached only when no
 * problem was recorded. After a failure the transfer-in lines therefore hold zero, while
 * transfer-out lines already computed keep their amounts.
 */
#include "transfers/TransferAmounts.h"

#include <cmath>
#include <map>
#include <vector>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/Amount.h"
#include "masterdata/ModRate.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/ModAmount.h"

namespace ModAutoBill {
namespace {

using Detail = ClsAutoBillDetail;

// Reasons by line number; the first reason found for a line is the one it reports.
class Problems {
 public:
  // emplace leaves an existing entry alone. A last transfer-in line that is on the wrong side and
  // also ends a wrong sum of shares reports only the side.
  void Add(int line, const QString& reason) { byLine_.emplace(line, reason); }
  void AddToScheme(const QString& reason) { scheme_ << reason; }
  bool Has(int line) const { return byLine_.count(line) > 0; }
  bool Any() const { return !byLine_.empty() || !scheme_.isEmpty(); }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& [line, reason] : byLine_) {
      texts << QStringLiteral("第") + QString::number(line) + QStringLiteral("条分录发生错误:") + reason;
    }
    return texts + scheme_;
  }

 private:
  std::map<int, QString> byLine_;
  QStringList scheme_;
};

// Runs before any check, so a line that is skipped or fails carries no amount left from an earlier
// computation.
void Clear(Detail& line) {
  line.DebitAmount = line.CreditAmount = 0;
  line.QuanDebitAmount = line.QuanCreditAmount = 0;
  line.CurrDebitAmount = line.CurrCreditAmount = 0;
  line.RateAmount = 0;
}

// Any Direct other than Debit writes the credit side, so the caller must have rejected invalid
// sides first. The opposite side keeps the zeros from Clear.
void SetSide(Detail& line, double amount, double currency, double quantity) {
  const bool debit = line.Direct == Detail::Debit;
  (debit ? line.DebitAmount : line.CreditAmount) = amount;
  (debit ? line.CurrDebitAmount : line.CurrCreditAmount) = currency;
  (debit ? line.QuanDebitAmount : line.QuanCreditAmount) = quantity;
}

double SideAmount(const Detail& line) { return line.Direct == Detail::Debit ? line.DebitAmount : line.CreditAmount; }

// The account test every line passes; the reason it fails, or nothing.
std::optional<QString> AccountProblem(const Detail& line, const std::optional<AccountFacts>& facts) {
  // No facts at all means the chart could not be read, which is reported differently from an
  // account that is missing. Existence is tested before leaf because a missing account also has
  // leaf at false.
  if (!facts) return QStringLiteral("读取科目") + line.AccountCode + QStringLiteral("失败");
  if (!facts->exists) return QStringLiteral("科目") + line.AccountCode + QStringLiteral("不存在");
  if (!facts->leaf) return QStringLiteral("科目") + line.AccountCode + QStringLiteral("不是末级科目");
  return std::nullopt;
}

// A transfer-out line's amount before rounding, in the account's own currency; or why there is none.
std::optional<double> OutValue(const Detail& line, const TransferSources& sources, QString& why) {
  // A formula gives the whole amount: the line's Present is not applied to it.
  if (line.Kind == Detail::OutByFormula) {
    const ModFormula::Outcome outcome = ModFormula::Evaluate(line.BaseStatment, sources.figures);
    if (!outcome.Ok()) {
      why = outcome.Error.Description;
      return std::nullopt;
    }
    return *outcome.Value;
  }
  const ModFormula::Figure figure = line.Kind == Detail::OutOfBalance ? sources.closingBalance(line.AccountCode)
                                                                      : sources.periodNet(line.AccountCode);
  if (!figure.Error.isEmpty()) {
    why = figure.Error;
    return std::nullopt;
  }
  // Present is a percentage: a figure of 1000 with Present 30 gives 300.
  return figure.Value * line.Present / 100;
}

// Fills one transfer-out line; false with the reason when it cannot.
bool ComputeOut(Detail& line, const AccountFacts& facts, const TransferSources& sources, QString& why) {
  const std::optional<double> value = OutValue(line, sources, why);
  if (!value) return false;
  double amount = Amount::Round(*value);
  double currency = 0;
  if (!facts.foreignCurrency.isEmpty()) {
    const std::optional<double> rate = sources.rate(facts.foreignCurrency);
    // A zero rate counts as missing; it would otherwise turn a currency amount into a base amount
    // of zero.
    if (!rate || Amount::IsZero(*rate)) {
      why = QStringLiteral("币种") + facts.foreignCurrency + QStringLiteral("没有汇率");
      return false;
    }
    line.RateAmount = *rate;
    currency = amount;
    // Converted from the unrounded value, not from the rounded currency amount: 10.004 at a rate
    // of 7 gives 70.03, where 10.00 would give 70.00.
    amount = Amount::Round(*value * *rate);
  }
  double quantity = 0;
  // Other kinds, accounts without quantities and blank quantity formulas all leave the quantity at
  // 0 without an error.
  if (line.Kind == Detail::OutByFormula && facts.quantities && !line.QuantityStatment.trimmed().isEmpty()) {
    const ModFormula::Outcome outcome = ModFormula::Evaluate(line.QuantityStatment, sources.figures);
    if (!outcome.Ok()) {
      why = outcome.Error.Description;
      return false;
    }
    quantity = Amount::Round(*outcome.Value);
  }
  // Written only after the last step that can fail, so a line that is refused keeps zero amounts.
  SetSide(line, amount, currency, quantity);
  return true;
}

}  // namespace

TransferSources BookSources(int period) {
  TransferSources sources;
  sources.account = [](const QString& code) -> std::optional<AccountFacts> {
    const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(code);
    if (!leaf) return std::nullopt;
    const StoreLookup<ClsAccount> looked = ModAccount::LookUpAccount(code);
    if (looked.failed) return std::nullopt;
    const std::optional<ClsAccount>& account = looked.found;
    AccountFacts facts;
    // The chart was read but holds no such account: facts with exists at false, not the empty
    // answer that stands for a failed read.
    if (!account) return facts;
    facts.exists = true;
    facts.leaf = *leaf;
    // An account with no currency of its own is kept in the base currency.
    if (!account->CurrencyType().isEmpty() && !ModAccount::IsBaseCurrencyAccount(*account)) {
      facts.foreignCurrency = account->CurrencyType();
    }
    facts.quantities = account->IsQuantityCheck();
    return facts;
  };
  sources.rate = [](const QString& currency) { return ModRate::GetRateByCode(currency); };
  sources.closingBalance = [](const QString& code) { return ModAmount::GetCurrentClosingBalance(code); };
  sources.periodNet = [](const QString& code) { return ModAmount::GetCurrentPeriodNet(code); };
  // Only the formula figures are bound to `period`. The balance and the net movement are asked for
  // without it, so the caller has to pass the current period for the sources to agree.
  sources.figures = ModAmount::FormulaFigures(period);
  return sources;
}

QStringList ComputeTransferAmounts(ClsAutoBillMaster& scheme, const TransferSources& sources) {
  Problems problems;
  std::vector<int> transferIn;  // positions of the transfer-in lines
  int outSide = 0;
  double total = 0;
  bool anyOutAmount = false;
  scheme.OverCount = 0;

  for (int i = 0; i < static_cast<int>(scheme.Details.size()); ++i) {
    Detail& line = scheme.Details[i];
    const int n = i + 1;
    Clear(line);
    if (line.Kind != Detail::TransferIn && !Detail::IsTransferOut(line.Kind)) {
      problems.Add(n, QStringLiteral("转账方式不正确"));
      continue;
    }
    if (line.Direct != Detail::Debit && line.Direct != Detail::Credit) {
      problems.Add(n, QStringLiteral("借贷方向不正确"));
      continue;
    }
    const std::optional<AccountFacts> facts = sources.account(line.AccountCode);
    if (const auto problem = AccountProblem(line, facts)) {
      problems.Add(n, *problem);
      continue;
    }
    if (line.Kind == Detail::TransferIn) {
      transferIn.push_back(i);
      continue;
    }
    // Out-lines on both sides would be added up as one total, which no voucher balances.
    if (outSide == 0) outSide = line.Direct;
    // The side is set by the first transfer-out line that passes the account test, even if its own
    // amount then cannot be computed.
    if (line.Direct != outSide) {
      problems.Add(n, QStringLiteral("转出分录的借贷方向不一致"));
      continue;
    }
    QString why;
    if (!ComputeOut(line, *facts, sources, why)) {
      problems.Add(n, why);
      continue;
    }
    total += SideAmount(line);
    // Kept apart from the total because amounts can cancel out: 100 and -100 total zero, yet both
    // lines need a transfer-in side.
    anyOutAmount = anyOutAmount || !Amount::IsZero(SideAmount(line));
  }
  scheme.OverCount = Amount::Round(total);

  double shares = 0;
  for (const int i : transferIn) {
    if (outSide != 0 && scheme.Details[i].Direct == outSide) {
      problems.Add(i + 1, QStringLiteral("转入分录与转出分录的借贷方向相同"));
    }
    shares += scheme.Details[i].Present;
  }
  // The tolerance absorbs binary rounding in shares such as 33.3 + 33.3 + 33.4.
  if (!transferIn.empty() && std::abs(shares - 100) > 1e-6) {
    problems.Add(transferIn.back() + 1, QStringLiteral("转入比例合计不等于100"));
  }
  // A scheme whose transfer-out lines all came to zero passes without transfer-in lines, as there
  // is nothing to place.
  if (transferIn.empty() && anyOutAmount) problems.AddToScheme(QStringLiteral("没有转入分录"));
  if (problems.Any()) return problems.Texts();

  // Each share to the cent, and the last takes what is left, so that the sides agree exactly.
  double given = 0;
  // With a total of 100.01 and shares of 33.33, 33.33 and 33.34, the first two lines get 33.33
  // each and the last gets 33.35. Its own share would round to 33.34 and leave the sides a cent
  // apart.
  for (size_t k = 0; k < transferIn.size(); ++k) {
    Detail& line = scheme.Details[transferIn[k]];
    const bool last = k + 1 == transferIn.size();
    const double amount =
        last ? Amount::Round(scheme.OverCount - given) : Amount::Round(line.Present * scheme.OverCount / 100);
    given += amount;
    SetSide(line, amount, 0, 0);
  }
  return {};
}

}  // namespace ModAutoBill
