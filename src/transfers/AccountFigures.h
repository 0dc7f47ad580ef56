#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>

#include "transfers/FigureKeys.h"
#include "transfers/ModFormula.h"

namespace ModAmount {

// The formula figures of one period of the open year file (1 to 12; 13 once the year is closed).
//
// FROM:TO stands for every account whose code lies between the two or begins with TO, so a parent
// given alone covers its sub-accounts and a range covers TO's. Its movements are the lines of
// those accounts; its opening is the sum of the closing rows of period - 1 of the range's topmost
// accounts (those no other account of the range stands above), which for one account is its own
// row: closing = opening + movement then holds for a range as it does for one account. Side and
// currency are FROM's. Movements count every voucher, whatever its state, dated from the set's
// start date on; the year's also count the movements before the start that the opening position
// keeps.
//
// Each FROM:TO is read at most once per kind (opening, period, year) and kept for the object's
// life, so the tokens of a formula, and the formulas of one generation run, see one state of the
// books and pay for each read once. Keep an object no longer than such a run.
class AccountFigures {
 public:
  explicit AccountFigures(int period) : period_(period) {}

  // The token's figure; an error text for a key that is none of the thirty, when FROM is not in
  // the chart or when a read failed.
  ModFormula::Figure operator()(const ModFormula::Token& token);
  ModFormula::Figure Get(const QString& from, const QString& to, FigureKey key);

  int Period() const { return period_; }

 private:
  struct SetFacts {
    int Year = 0;
    QString StartDate;     // "yyyy-MM-dd"; empty when the set has none
    int StartMonth = 1;    // the fiscal year's first month in these books
    QString BaseCurrency;  // the set's base-currency code
  };
  struct Entry {
    std::optional<AccountTraits> Account;
    std::optional<Measures> Opening;
    std::optional<Measures> Period;
    std::optional<Measures> Year;
  };
  using Codes = std::pair<QString, QString>;

  // Each answers an error text, empty when the read is in place.
  QString ReadFacts();
  QString ReadAccount(const QString& from, Entry& entry) const;
  QString ReadOpening(const Codes& codes, Entry& entry) const;
  QString ReadMovement(const Codes& codes, bool wholeYear, std::optional<Measures>& into) const;
  // The balance rows of the range at one period, QM or BQ columns; nothing when the read failed.
  std::optional<Measures> ReadRows(const Codes& codes, int range, const QString& columns) const;

  int period_;
  std::optional<SetFacts> facts_;
  std::map<Codes, Entry> entries_;
};

}  // namespace ModAmount
