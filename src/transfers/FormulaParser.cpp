#include "transfers/FormulaParser.h"

#include <QByteArray>
#include <QStringView>
#include <locale.h>
#include <stdlib.h>

namespace FormulaParser {

namespace {

constexpr char kEmptyFormula[] = "公式为空";
constexpr char kUnknownCharacter[] = "公式中有无法识别的字符“%1”";
constexpr char kMissingOperand[] = "缺少运算数";
constexpr char kMissingOperator[] = "缺少运算符";
constexpr char kUnclosedParenthesis[] = "“(”缺少对应的“)”";
constexpr char kUnmatchedParenthesis[] = "“)”缺少对应的“(”";
constexpr char kUnclosedToken[] = "“<”缺少对应的“>”";
constexpr char kTokenWithoutDot[] = "科目取数“%1”缺少“.”";
constexpr char kTokenWithoutAccount[] = "科目取数“%1”缺少科目代码";
constexpr char kTokenWithoutKey[] = "科目取数“%1”缺少取数项目";
constexpr char kTokenMalformed[] = "科目取数“%1”格式有误";
constexpr char kUnknownKey[] = "科目取数“%1”的取数项目“%2”不存在";
constexpr char kMalformedNumber[] = "数字“%1”写法有误";
constexpr char kNestedTooDeeply[] = "括号嵌套过深";

// The formula editor nests a few levels at most; the cap only keeps a hostile text from
// exhausting the stack of the recursive descent.
constexpr int kMaxNesting = 100;

struct Item {
  enum class Kind { End, Number, Token, Plus, Minus, Star, Slash, Open, Close };
  Kind kind = Kind::End;
  int position = 0;
  double number = 0;
  ModFormula::Token token;
};

bool StartsOperand(Item::Kind kind) {
  return kind == Item::Kind::Number || kind == Item::Kind::Token || kind == Item::Kind::Open;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The number's text in the C locale whatever the user's locale says about the decimal point; an
// overflowing literal becomes infinite and is caught when the formula is evaluated.
double ToDouble(QStringView text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const QByteArray latin = text.toLatin1();
  return strtod_l(latin.constData(), nullptr, cLocale);
}

class Parser {
 public:
  explicit Parser(const QString& text) : text_(text) {}

  Program Run() {
    if (text_.trimmed().isEmpty()) {
      Fail(EmptyFormula, 1, QString::fromUtf8(kEmptyFormula));
    } else if (Expression(0) && Peek()) {
      if (next_->kind == Item::Kind::Close) {
        Fail(UnmatchedParenthesis, next_->position, QString::fromUtf8(kUnmatchedParenthesis));
      } else if (StartsOperand(next_->kind)) {
        Fail(MissingOperator, next_->position, QString::fromUtf8(kMissingOperator));
      }
    }
    return std::move(program_);
  }

 private:
  bool Fail(int number, int position, const QString& description) {
    program_.failure = ModFormula::Failure{number, position, description};
    return false;
  }

  void Emit(Step::Kind kind, int position) {
    Step step;
    step.kind = kind;
    step.position = position;
    program_.steps.push_back(step);
  }

  bool Expression(int depth) {
    if (!Term(depth)) return false;
    while (Peek() && (next_->kind == Item::Kind::Plus || next_->kind == Item::Kind::Minus)) {
      const Item op = Take();
      if (!Term(depth)) return false;
      Emit(op.kind == Item::Kind::Plus ? Step::Kind::Add : Step::Kind::Subtract, op.position);
    }
    return !program_.failure;
  }

  bool Term(int depth) {
    if (!Unary(depth)) return false;
    while (Peek() && (next_->kind == Item::Kind::Star || next_->kind == Item::Kind::Slash)) {
      const Item op = Take();
      if (!Unary(depth)) return false;
      Emit(op.kind == Item::Kind::Star ? Step::Kind::Multiply : Step::Kind::Divide, op.position);
    }
    return !program_.failure;
  }

  // A run of minus signs is counted rather than recursed into, so "------1" costs no stack.
  bool Unary(int depth) {
    bool negate = false;
    while (Peek() && next_->kind == Item::Kind::Minus) {
      Take();
      negate = !negate;
    }
    if (program_.failure || !Primary(depth)) return false;
    if (negate) Emit(Step::Kind::Negate, 0);
    return true;
  }

  bool Primary(int depth) {
    if (!Peek()) return false;
    switch (next_->kind) {
      case Item::Kind::Number: {
        const Item item = Take();
        Step step;
        step.number = item.number;
        step.position = item.position;
        program_.steps.push_back(step);
        return true;
      }
      case Item::Kind::Token: {
        Item item = Take();
        Step step;
        step.kind = Step::Kind::Figure;
        step.token = program_.tokens.size();
        step.position = item.position;
        program_.tokens.push_back(std::move(item.token));
        program_.steps.push_back(step);
        return true;
      }
      case Item::Kind::Open: {
        if (depth >= kMaxNesting) return Fail(NestedTooDeeply, next_->position, QString::fromUtf8(kNestedTooDeeply));
        const Item open = Take();
        if (!Expression(depth + 1) || !Peek()) return false;
        if (next_->kind == Item::Kind::Close) {
          Take();
          return true;
        }
        if (StartsOperand(next_->kind)) {
          return Fail(MissingOperator, next_->position, QString::fromUtf8(kMissingOperator));
        }
        return Fail(UnclosedParenthesis, open.position, QString::fromUtf8(kUnclosedParenthesis));
      }
      case Item::Kind::Close:
        if (depth == 0) {
          return Fail(UnmatchedParenthesis, next_->position, QString::fromUtf8(kUnmatchedParenthesis));
        }
        break;
      default:
        break;
    }
    return Fail(MissingOperand, next_->position, QString::fromUtf8(kMissingOperand));
  }

  Item Take() {
    Item item = std::move(*next_);
    next_.reset();
    return item;
  }

  // Reads the item at the reading point unless it has been read already; false when the text
  // there is not an item.
  bool Peek() {
    if (program_.failure) return false;
    if (next_) return true;
    while (at_ < text_.size() && text_.at(at_).isSpace()) ++at_;
    Item item;
    item.position = static_cast<int>(at_) + 1;
    if (at_ >= text_.size()) {
      next_ = item;
      return true;
    }
    const QChar c = text_.at(at_);
    if (IsDigit(c)) return ReadNumber(item);
    if (c == QLatin1Char('<')) return ReadToken(item);
    switch (c.unicode()) {
      case '+': item.kind = Item::Kind::Plus; break;
      case '-': item.kind = Item::Kind::Minus; break;
      case '*': item.kind = Item::Kind::Star; break;
      case '/': item.kind = Item::Kind::Slash; break;
      case '(': item.kind = Item::Kind::Open; break;
      case ')': item.kind = Item::Kind::Close; break;
      default: {
        const qsizetype length = c.isHighSurrogate() && at_ + 1 < text_.size() ? 2 : 1;
        return Fail(UnknownCharacter, item.position,
                    QString::fromUtf8(kUnknownCharacter).arg(text_.mid(at_, length)));
      }
    }
    ++at_;
    next_ = item;
    return true;
  }

  // digits [. digits] [E [+|-] digits]
  bool ReadNumber(Item& item) {
    const qsizetype start = at_;
    const auto digits = [this] {
      const qsizetype from = at_;
      while (at_ < text_.size() && IsDigit(text_.at(at_))) ++at_;
      return at_ > from;
    };
    const auto malformed = [&] {
      const QString written = text_.mid(start, at_ - start);
      return Fail(MalformedNumber, item.position, QString::fromUtf8(kMalformedNumber).arg(written));
    };
    digits();
    if (at_ < text_.size() && text_.at(at_) == QLatin1Char('.')) {
      ++at_;
      if (!digits()) return malformed();
    }
    if (at_ < text_.size() && (text_.at(at_) == QLatin1Char('E') || text_.at(at_) == QLatin1Char('e'))) {
      ++at_;
      if (at_ < text_.size() && (text_.at(at_) == QLatin1Char('+') || text_.at(at_) == QLatin1Char('-'))) ++at_;
      if (!digits()) return malformed();
    }
    item.kind = Item::Kind::Number;
    item.number = ToDouble(QStringView(text_).mid(start, at_ - start));
    next_ = item;
    return true;
  }

  // < FROM [: TO] . KEY >. A "<" is closed by the first ">" after it; another "<" before that
  // one leaves it open. The codes and the key are kept as written.
  bool ReadToken(Item& item) {
    const qsizetype close = text_.indexOf(QLatin1Char('>'), at_ + 1);
    const qsizetype reopen = text_.indexOf(QLatin1Char('<'), at_ + 1);
    if (close < 0 || (reopen >= 0 && reopen < close)) {
      return Fail(UnclosedToken, item.position, QString::fromUtf8(kUnclosedToken));
    }
    const QString written = text_.mid(at_, close - at_ + 1);
    const QStringView body = QStringView(written).mid(1, written.size() - 2);
    const auto fail = [&](const char* description) {
      return Fail(MalformedToken, item.position, QString::fromUtf8(description).arg(written));
    };
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    if (dot < 0) return fail(kTokenWithoutDot);
    // The formula editor never writes a second "." or ":", nor a ":" in the key; reading past
    // them would silently hand on the figure of some other account.
    if (body.count(QLatin1Char('.')) > 1 || body.count(QLatin1Char(':')) > 1 ||
        body.lastIndexOf(QLatin1Char(':')) > dot) {
      return fail(kTokenMalformed);
    }
    // Blanks around a code or the key are no part of it, as they are none between the tokens.
    const QStringView accounts = body.left(dot);
    const QStringView key = body.mid(dot + 1).trimmed();
    const qsizetype colon = accounts.indexOf(QLatin1Char(':'));
    const QStringView from = (colon < 0 ? accounts : accounts.left(colon)).trimmed();
    if (from.isEmpty()) return fail(kTokenWithoutAccount);
    if (key.isEmpty()) return fail(kTokenWithoutKey);
    // A key outside the thirty would be read as nothing and a wrong voucher made as if right.
    if (!ModFormula::Keys().contains(key, Qt::CaseInsensitive)) {
      return Fail(MalformedToken, item.position, QString::fromUtf8(kUnknownKey).arg(written, key));
    }
    item.kind = Item::Kind::Token;
    item.token.From = from.toString();
    item.token.To = colon < 0 ? item.token.From : accounts.mid(colon + 1).trimmed().toString();
    item.token.Key = key.toString();
    at_ = close + 1;
    next_ = std::move(item);
    return true;
  }

  const QString& text_;
  qsizetype at_ = 0;
  std::optional<Item> next_;
  Program program_;
};

}  // namespace

Program Parse(const QString& formula) { return Parser(formula).Run(); }

}  // namespace FormulaParser
