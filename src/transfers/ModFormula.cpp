/*
 * Computes a formula by running the parser's postfix steps over a stack of doubles. A text that
 * does not parse is refused before any figure is asked for. After that the first step that fails
 * ends the run, and its position goes into the failure.
 */
#include "transfers/ModFormula.h"

#include <cmath>

#include "transfers/FormulaParser.h"

namespace ModFormula {

namespace {

constexpr char kDivisionByZero[] = "除数为零";
constexpr char kNotFinite[] = "计算结果超出数值范围";

using FormulaParser::Step;

Outcome Failed(Failure failure) {
  Outcome outcome;
  outcome.Error = std::move(failure);
  return outcome;
}

// Division is the default case, so the caller must have handled the other kinds and refused a zero
// divisor.
double Apply(Step::Kind kind, double left, double right) {
  switch (kind) {
    case Step::Kind::Add: return left + right;
    case Step::Kind::Subtract: return left - right;
    case Step::Kind::Multiply: return left * right;
    default: return left / right;
  }
}

}  // namespace

// For "<1001.QC>*2-3" with a figure of 10 the stack goes 10; 10 2; 20; 20 3; 17. The stack is read
// without a test for emptiness: this relies on Parse giving each operator its operands and leaving
// one value at the end.
Outcome Evaluate(const QString& formula, const FigureSource& figures) {
  const FormulaParser::Program program = FormulaParser::Parse(formula);
  if (program.failure) return Failed(*program.failure);
  std::vector<double> stack;
  for (const Step& step : program.steps) {
    double value = 0;
    switch (step.kind) {
      case Step::Kind::Number:
        value = step.number;
        break;
      case Step::Kind::Figure: {
        const Figure figure = figures(program.tokens[step.token]);
        if (!figure.Error.isEmpty()) return Failed({FormulaParser::FigureFailed, step.position, figure.Error});
        value = figure.Value;
        break;
      }
      case Step::Kind::Negate:
        // The sign changes in place, and a finite number stays finite, so the check and the push
        // below are skipped.
        stack.back() = -stack.back();
        continue;
      default: {
        // The right operand was pushed last and comes off first: for "8-3" right is 3 and left is
        // 8.
        const double right = stack.back();
        stack.pop_back();
        const double left = stack.back();
        stack.pop_back();
        // Comparing with 0 also catches a negative zero, as in "5/(0*-1)".
        if (step.kind == Step::Kind::Divide && right == 0) {
          return Failed({FormulaParser::DivisionByZero, step.position, QString::fromUtf8(kDivisionByZero)});
        }
        value = Apply(step.kind, left, right);
        break;
      }
    }
    // Every operand and every intermediate result is checked, so inf and NaN never travel on
    // to become an amount.
    if (!std::isfinite(value)) return Failed({FormulaParser::NotFinite, step.position, QString::fromUtf8(kNotFinite)});
    stack.push_back(value);
  }
  Outcome outcome;
  // Adding 0 turns a negative zero (from "0*-1") into 0, which is how it should read on a voucher.
  outcome.Value = stack.back() + 0.0;
  return outcome;
}

// A failure is dropped here, which leaves the tokens read before it.
std::vector<Token> Tokens(const QString& formula) { return FormulaParser::Parse(formula).tokens; }

const QStringList& Keys() {
  static const QStringList keys{
      QStringLiteral("QC"),  QStringLiteral("JC"),  QStringLiteral("DC"),  QStringLiteral("QM"),
      QStringLiteral("JM"),  QStringLiteral("DM"),  QStringLiteral("JF"),  QStringLiteral("DF"),
      QStringLiteral("JL"),  QStringLiteral("DL"),  QStringLiteral("SQ"),  QStringLiteral("SN"),
      QStringLiteral("TQC"), QStringLiteral("TJC"), QStringLiteral("TDC"), QStringLiteral("TQM"),
      QStringLiteral("TJM"), QStringLiteral("TDM"), QStringLiteral("TJF"), QStringLiteral("TDF"),
      QStringLiteral("TJL"), QStringLiteral("TDL"), QStringLiteral("TSQ"), QStringLiteral("TSN"),
      QStringLiteral("QQC"), QStringLiteral("QQM"), QStringLiteral("QJF"), QStringLiteral("QDF"),
      QStringLiteral("QJL"), QStringLiteral("QDL")};
  return keys;
}

}  // namespace ModFormula
