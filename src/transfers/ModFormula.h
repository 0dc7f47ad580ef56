#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The formulas of the transfer schemes: account tokens (<1001.QC>, <1001:1009.JF>), numbers,
// + - * /, unary minus and parentheses, evaluated by our own parser in double arithmetic. Nothing
// here reads the database: a token's figure comes from the caller.
namespace ModFormula {

// An account token: <FROM.KEY>, where TO is FROM, or <FROM:TO.KEY>.
struct Token {
  QString From;
  QString To;
  QString Key;  // as written; matched without regard to case
};

// A token's figure, or why there is none (an account not in the chart, a failed read).
struct Figure {
  double Value = 0;
  QString Error;  // empty: Value holds
};
using FigureSource = std::function<Figure(const Token&)>;

// Why a formula has no value.
struct Failure {
  int Number = 0;       // what kind of failure
  int Position = 0;     // where, counted from 1 in the formula text
  QString Description;  // in the program's words, for the user
};

struct Outcome {
  std::optional<double> Value;
  Failure Error;  // when there is no value
  bool Ok() const { return Value.has_value(); }
};

// The value of the formula, the figures read through `figures`.
Outcome Evaluate(const QString& formula, const FigureSource& figures);

// The tokens of a formula in the order they stand, for reading their figures ahead; the tokens
// of a formula that does not parse as far as it goes.
std::vector<Token> Tokens(const QString& formula);

// The thirty keys, in the order of the formula editor's list.
const QStringList& Keys();

}  // namespace ModFormula
