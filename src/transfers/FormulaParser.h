#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "transfers/ModFormula.h"

// Reads a formula text into a sequence of steps for a stack machine, in postfix order, so that
// the figures are asked for only once the whole text is known to be well formed.
namespace FormulaParser {

// The kinds of failure of a formula. The numbers reach the user's error text through the caller
// and are kept stable.
enum FailureNumber : int {
  EmptyFormula = 1,
  UnknownCharacter = 2,
  MissingOperand = 3,
  MissingOperator = 4,
  UnclosedParenthesis = 5,
  UnmatchedParenthesis = 6,
  UnclosedToken = 7,
  MalformedToken = 8,
  MalformedNumber = 9,
  NestedTooDeeply = 10,
  DivisionByZero = 11,
  FigureFailed = 12,
  NotFinite = 13,
};

struct Step {
  enum class Kind { Number, Figure, Negate, Add, Subtract, Multiply, Divide };
  Kind kind = Kind::Number;
  double number = 0;       // Kind::Number
  std::size_t token = 0;   // Kind::Figure: index into Program::tokens
  int position = 0;        // from 1: the number, the token's "<" or the operator
};

struct Program {
  std::vector<Step> steps;
  std::vector<ModFormula::Token> tokens;  // in the order they stand, as far as the text parsed
  std::optional<ModFormula::Failure> failure;
};

Program Parse(const QString& formula);

}  // namespace FormulaParser
