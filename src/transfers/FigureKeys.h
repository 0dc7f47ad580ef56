#pragma once

#include <QString>
#include <optional>

// The thirty figures a formula token can name, and how each is made from an account's opening
// position and its movements. Nothing here reads the database: AccountFigures does the reading.
namespace ModAmount {

// In the order the formula language lists them.
enum class FigureKey {
  QC, JC, DC, QM, JM, DM, JF, DF, JL, DL, SQ, SN,
  TQC, TJC, TDC, TQM, TJM, TDM, TJF, TDF, TJL, TDL, TSQ, TSN,
  QQC, QQM, QJF, QDF, QJL, QDL,
};

// The key as a token writes it, without regard to case; nothing for any other text.
std::optional<FigureKey> KeyOf(const QString& key);

struct DebitCredit {
  double Debit = 0;
  double Credit = 0;
};

// A position or a movement in the three measures the balance rows and the voucher lines keep:
// base-currency amounts, the account's own (foreign) currency, quantities.
struct Measures {
  DebitCredit Amount;
  DebitCredit Currency;
  DebitCredit Quantity;
};

// What a figure needs of the account itself (of FROM, for a range of codes).
struct AccountTraits {
  bool DebitSide = true;     // nets are debit - credit, else credit - debit
  bool BaseCurrency = true;  // own-currency figures are the base amounts
};

// Which reads a key needs, so that a token reads nothing it does not use.
struct Needs {
  bool Opening = false;
  bool Period = false;
  bool Year = false;
};
Needs NeedsOf(FigureKey key);

// The figure of the key; reads the key does not need may be left empty. Money is rounded to the
// cent and quantities to the close's six decimals, so sums carry no binary noise into formulas.
double FigureOf(FigureKey key, const AccountTraits& account, const Measures& opening, const Measures& period,
                const Measures& year);

}  // namespace ModAmount
