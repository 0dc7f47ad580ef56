#include "transfers/FigureKeys.h"

#include <array>

#include "data/Amount.h"
#include "periodend/PeriodRows.h"

namespace ModAmount {
namespace {

enum class Source { None, Opening, Period, Year };

enum class Measure {
  Own,       // the account's own currency: base amounts, or the foreign currency of a foreign account
  Base,      // base amounts of a foreign-currency account; nothing for a base-currency one
  Amount,    // base amounts, whatever the account's currency
  Quantity,  // quantities, whatever the account
};

enum class Form {
  Debit,
  Credit,
  Net,            // signed by the account's side
  DebitBalance,   // debit - credit, whatever the side; a figure of this form is 0 when it is negative
  CreditBalance,  // credit - debit, likewise
};

struct Term {
  Source source = Source::None;
  Measure measure = Measure::Own;
  Form form = Form::Debit;
};

// A figure is one term, or a closing made of an opening term and the period's term of the same
// measure and form: closing = opening + movement, in one currency, whatever the key. A closing
// debit or credit is the closing balance when it lies on that side and 0 when it lies on the
// other, as a balance is read off a ledger: an opening debit of 3,000 with 1,000 debited and 940
// credited closes with a debit of 3,060 and a credit of 0, not 4,000 and 940.
struct Rule {
  FigureKey key;
  const char* name;
  Term first;
  Term second;
};

constexpr Source O = Source::Opening;
constexpr Source P = Source::Period;
constexpr Source Y = Source::Year;
constexpr Measure Own = Measure::Own;
constexpr Measure Base = Measure::Base;
constexpr Measure Amt = Measure::Amount;
constexpr Measure Qty = Measure::Quantity;
constexpr Form D = Form::Debit;
constexpr Form C = Form::Credit;
constexpr Form N = Form::Net;
constexpr Form DB = Form::DebitBalance;
constexpr Form CB = Form::CreditBalance;

constexpr std::array<Rule, 30> kRules{{
    {FigureKey::QC, "QC", {O, Own, N}, {}},
    {FigureKey::JC, "JC", {O, Own, D}, {}},
    {FigureKey::DC, "DC", {O, Own, C}, {}},
    {FigureKey::QM, "QM", {O, Own, N}, {P, Own, N}},
    {FigureKey::JM, "JM", {O, Own, DB}, {P, Own, DB}},
    {FigureKey::DM, "DM", {O, Own, CB}, {P, Own, CB}},
    {FigureKey::JF, "JF", {P, Own, D}, {}},
    {FigureKey::DF, "DF", {P, Own, C}, {}},
    {FigureKey::JL, "JL", {Y, Own, D}, {}},
    {FigureKey::DL, "DL", {Y, Own, C}, {}},
    {FigureKey::SQ, "SQ", {P, Own, N}, {}},
    {FigureKey::SN, "SN", {Y, Own, N}, {}},
    {FigureKey::TQC, "TQC", {O, Base, N}, {}},
    {FigureKey::TJC, "TJC", {O, Base, D}, {}},
    {FigureKey::TDC, "TDC", {O, Base, C}, {}},
    {FigureKey::TQM, "TQM", {O, Base, N}, {P, Base, N}},
    {FigureKey::TJM, "TJM", {O, Base, DB}, {P, Base, DB}},
    {FigureKey::TDM, "TDM", {O, Base, CB}, {P, Base, CB}},
    {FigureKey::TJF, "TJF", {P, Base, D}, {}},
    {FigureKey::TDF, "TDF", {P, Base, C}, {}},
    {FigureKey::TJL, "TJL", {Y, Base, D}, {}},
    {FigureKey::TDL, "TDL", {Y, Base, C}, {}},
    // The base-currency net movement: for a base-currency account the same as SQ and SN.
    {FigureKey::TSQ, "TSQ", {P, Amt, N}, {}},
    {FigureKey::TSN, "TSN", {Y, Amt, N}, {}},
    {FigureKey::QQC, "QQC", {O, Qty, N}, {}},
    {FigureKey::QQM, "QQM", {O, Qty, N}, {P, Qty, N}},
    {FigureKey::QJF, "QJF", {P, Qty, D}, {}},
    {FigureKey::QDF, "QDF", {P, Qty, C}, {}},
    {FigureKey::QJL, "QJL", {Y, Qty, D}, {}},
    {FigureKey::QDL, "QDL", {Y, Qty, C}, {}},
}};

constexpr bool InKeyOrder() {
  for (std::size_t i = 0; i < kRules.size(); ++i)
    if (static_cast<std::size_t>(kRules[i].key) != i) return false;
  return true;
}
static_assert(InKeyOrder(), "the rules are looked up by the key's position");

const Rule& RuleOf(FigureKey key) { return kRules[static_cast<std::size_t>(key)]; }

void Need(Needs& needs, Source source) {
  needs.Opening = needs.Opening || source == Source::Opening;
  needs.Period = needs.Period || source == Source::Period;
  needs.Year = needs.Year || source == Source::Year;
}

double Value(const Term& term, const AccountTraits& account, const Measures& opening, const Measures& period,
             const Measures& year) {
  const Measures* from = nullptr;
  switch (term.source) {
    case Source::None: return 0;
    case Source::Opening: from = &opening; break;
    case Source::Period: from = &period; break;
    case Source::Year: from = &year; break;
  }
  DebitCredit pair;
  switch (term.measure) {
    case Measure::Own: pair = account.BaseCurrency ? from->Amount : from->Currency; break;
    case Measure::Base: pair = account.BaseCurrency ? DebitCredit{} : from->Amount; break;
    case Measure::Amount: pair = from->Amount; break;
    case Measure::Quantity: pair = from->Quantity; break;
  }
  switch (term.form) {
    case Form::Debit: return pair.Debit;
    case Form::Credit: return pair.Credit;
    case Form::DebitBalance: return pair.Debit - pair.Credit;
    case Form::CreditBalance: return pair.Credit - pair.Debit;
    case Form::Net: break;
  }
  return account.DebitSide ? pair.Debit - pair.Credit : pair.Credit - pair.Debit;
}

}  // namespace

std::optional<FigureKey> KeyOf(const QString& key) {
  const QString upper = key.toUpper();
  for (const Rule& rule : kRules)
    if (upper == QLatin1String(rule.name)) return rule.key;
  return std::nullopt;
}

Needs NeedsOf(FigureKey key) {
  Needs needs;
  Need(needs, RuleOf(key).first.source);
  Need(needs, RuleOf(key).second.source);
  return needs;
}

double FigureOf(FigureKey key, const AccountTraits& account, const Measures& opening, const Measures& period,
                const Measures& year) {
  const Rule& rule = RuleOf(key);
  const double value =
      Value(rule.first, account, opening, period, year) + Value(rule.second, account, opening, period, year);
  const int digits = rule.first.measure == Measure::Quantity ? PeriodRows::QuantityDigits : PeriodRows::AmountDigits;
  const double rounded = Amount::Round(value, digits);
  const bool oneSide = rule.first.form == Form::DebitBalance || rule.first.form == Form::CreditBalance;
  // Adding 0 keeps a balance of exactly nothing from reading as a negative zero.
  return oneSide && rounded < 0 ? 0.0 : rounded + 0.0;
}

}  // namespace ModAmount
