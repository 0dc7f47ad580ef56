#include "desk/Calculator.h"

#include <limits>

namespace Calculator {

namespace {

constexpr std::int64_t kUnit = 1'000'000;        // millionths in one
constexpr std::int64_t kCentUnit = kUnit / 100;  // millionths in one cent
constexpr std::int64_t kLargestCents = 9'999'999'999'999;  // 99,999,999,999.99
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

enum class Reading { Number, TooLarge, NotANumber };

// The text as millionths. Digits past the sixth decimal are dropped: they cannot move a figure
// across a half cent.
Reading Parse(const QString& text, std::int64_t& value) {
  value = 0;
  qsizetype at = 0;
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) ++at;
  bool anyDigit = false;
  bool point = false;
  int decimals = 0;
  for (; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (c == QLatin1Char('.')) {
      if (point) return Reading::NotANumber;
      point = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Reading::NotANumber;
    anyDigit = true;
    if (point && decimals == kEntryDecimals) continue;
    const int digit = c.unicode() - '0';
    if (point) {
      ++decimals;
      std::int64_t scale = kUnit;
      for (int k = 0; k < decimals; ++k) scale /= 10;
      if (value > kMax - digit * scale) return Reading::TooLarge;
      value += digit * scale;
    } else {
      if (value > (kMax - digit * kUnit) / 10) return Reading::TooLarge;
      value = value * 10 + digit * kUnit;
    }
  }
  if (!anyDigit) return Reading::NotANumber;
  if (negative) value = -value;
  return Reading::Number;
}

std::optional<std::int64_t> Value(const QString& text) {
  std::int64_t value = 0;
  if (Parse(text, value) != Reading::Number) return std::nullopt;
  return value;
}

// Half away from zero.
std::int64_t ToCents(std::int64_t millionths) {
  std::int64_t cents = millionths / kCentUnit;
  const std::int64_t rest = millionths % kCentUnit;
  if (rest >= kCentUnit / 2) ++cents;
  if (rest <= -kCentUnit / 2) --cents;
  return cents;
}

// Plain decimal form without trailing zeros: "0.3", "-12", "1234.5".
QString Text(std::int64_t millionths) {
  if (millionths == 0) return QStringLiteral("0");
  const bool negative = millionths < 0;
  // Magnitudes as unsigned so that the most negative value has one too.
  const auto magnitude = negative ? std::uint64_t(0) - std::uint64_t(millionths) : std::uint64_t(millionths);
  QString text = QString::number(magnitude / std::uint64_t(kUnit));
  QString fraction = QString::number(magnitude % std::uint64_t(kUnit)).rightJustified(kEntryDecimals, QLatin1Char('0'));
  while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
  return negative ? QLatin1Char('-') + text : text;
}

// Whether a typed entry stays within what the machine holds.
bool Fits(const QString& entry) {
  QString digits = entry;
  if (digits.startsWith(QLatin1Char('-'))) digits.remove(0, 1);
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  const qsizetype integer = point < 0 ? digits.size() : point;
  const qsizetype decimals = point < 0 ? 0 : digits.size() - point - 1;
  return integer <= kEntryIntegerDigits && decimals <= kEntryDecimals;
}

bool Combine(std::int64_t sum, Op op, std::int64_t x, std::int64_t& out) {
  return op == Op::Minus ? !__builtin_sub_overflow(sum, x, &out) : !__builtin_add_overflow(sum, x, &out);
}

}  // namespace

QString StripLeadingZeros(const QString& text) {
  if (text.size() <= 1 || text.at(1) == QLatin1Char('.')) return text;
  qsizetype at = 0;
  // The last character stays, and so does the zero before a point ("00.5" gives "0.5").
  while (at < text.size() - 1 && text.at(at) == QLatin1Char('0') && text.at(at + 1) != QLatin1Char('.')) ++at;
  return text.mid(at);
}

bool ExceedsReturnLimit(const QString& text) {
  QString figure = text.trimmed();
  if (figure.isEmpty()) return false;
  figure.remove(QLatin1Char(','));
  std::int64_t value = 0;
  switch (Parse(figure, value)) {
    case Reading::TooLarge:
      return true;
    case Reading::NotANumber:
      return false;
    case Reading::Number:
      break;
  }
  const std::int64_t cents = ToCents(value);
  return cents > kLargestCents || cents < -kLargestCents;
}

void Machine::Digit(int digit) {
  if (digit < 0 || digit > 9) return;
  const QChar typed(char16_t(u'0' + digit));
  if (!digitsEnter_) {
    display_ = QString(typed);
    return;
  }
  // The zeros go after a sign too: Backspace can leave "-0" of a negative sum.
  const bool negative = entry_.startsWith(QLatin1Char('-'));
  const QString digits = StripLeadingZeros((negative ? entry_.mid(1) : entry_) + typed);
  const QString next = negative ? QLatin1Char('-') + digits : digits;
  if (!Fits(next)) return;
  entry_ = next;
  display_ = entry_;
  lastEntry_ = entry_;
}

void Machine::Point() {
  // After = a typed figure is only shown, never entered; a point would make an entry the tape and
  // the sum disagree about.
  if (!digitsEnter_ || entry_.contains(QLatin1Char('.'))) return;
  entry_ = entry_.isEmpty() ? QStringLiteral("0.") : entry_ + QLatin1Char('.');
  display_ = entry_;
  lastEntry_ = entry_;
}

Outcome Machine::Plus() { return Operate(Op::Plus); }

Outcome Machine::Minus() { return Operate(Op::Minus); }

Outcome Machine::Operate(Op op) {
  if (entry_.isEmpty()) {
    digitsEnter_ = true;
    op_ = op;
    return Outcome::Done;
  }
  if (Fold(entry_) != Outcome::Done) return Outcome::Overflow;
  display_ = SumText();
  entry_.clear();
  op_ = op;
  countShown_ = true;
  digitsEnter_ = true;
  return Outcome::Done;
}

Outcome Machine::Equals() {
  if (lastEntry_.isEmpty()) {
    display_ = SumText();
    return Outcome::Done;
  }
  if (Fold(lastEntry_) != Outcome::Done) return Outcome::Overflow;
  display_ = SumText();
  entry_.clear();
  digitsEnter_ = false;
  countShown_ = true;
  return Outcome::Done;
}

Outcome Machine::Fold(const QString& text) {
  const std::optional<std::int64_t> x = Value(text);
  if (!x) return Outcome::Overflow;
  if (op_ == Op::None) {
    // The first entry is the sum; typed again (after Backspace) it replaces itself.
    sum_ = *x;
    count_ = 1;
    tape_ = QStringList{text};
    return Outcome::Done;
  }
  std::int64_t sum = 0;
  if (count_ >= kMaxEntries || !Combine(sum_, op_, *x, sum)) return Outcome::Overflow;
  sum_ = sum;
  ++count_;
  tape_ << text;
  return Outcome::Done;
}

void Machine::ClearEntry() {
  entry_.clear();
  lastEntry_.clear();
  display_.clear();
}

void Machine::ClearAll() { *this = Machine(); }

void Machine::Backspace() {
  if (display_.isEmpty()) return;
  QString rest = display_.chopped(1);
  if (rest.size() > 1 && rest.endsWith(QLatin1Char('.'))) rest.chop(1);
  // A lone minus is no figure.
  if (rest == QStringLiteral("-")) rest.clear();
  display_ = rest;
  entry_ = rest;
  lastEntry_ = rest;
  // What is left is being typed again: digits extend it.
  digitsEnter_ = true;
}

QString Machine::CountText() const { return countShown_ ? QString::number(count_) : QString(); }

QString Machine::SumText() const { return Text(sum_); }

std::optional<Result> Machine::Returned() const {
  if (op_ == Op::None) {
    if (entry_.isEmpty()) return Result{ToCents(count_ > 0 ? sum_ : 0), count_};
    const std::optional<std::int64_t> x = Value(entry_);
    if (!x) return std::nullopt;
    return Result{ToCents(*x), 1};
  }
  if (entry_.isEmpty()) return Result{ToCents(sum_), count_};
  const std::optional<std::int64_t> x = Value(entry_);
  std::int64_t sum = 0;
  if (!x || count_ >= kMaxEntries || !Combine(sum_, op_, *x, sum)) return std::nullopt;
  return Result{ToCents(sum), count_ + 1};
}

bool Machine::ReturnRefused() const {
  const std::optional<Result> result = Returned();
  if (!result) return true;
  // Written out from the cents themselves: scaled back to millionths a figure near the top of the
  // range would overflow.
  const std::int64_t cents = result->cents;
  const auto magnitude = cents < 0 ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
  const QString text = QStringLiteral("%1%2.%3")
                           .arg(cents < 0 ? QStringLiteral("-") : QString())
                           .arg(magnitude / 100)
                           .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
  return ExceedsReturnLimit(text);
}

}  // namespace Calculator
