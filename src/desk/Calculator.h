#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The adding machine's rules, without a window: keys go in, the display, the running sum, the
// count of entries and the tape come out. Figures are kept as exact decimals (millionths in a
// 64-bit integer), so 0.1 + 0.2 is 0.3 and never 0.30000000000000004.
namespace Calculator {

// An entry holds at most this many digits before and after its point; further digits are not
// taken, as on a desk machine whose display is full.
inline constexpr int kEntryIntegerDigits = 12;
inline constexpr int kEntryDecimals = 6;
// The attachment count a voucher can hold.
inline constexpr int kMaxEntries = 32767;

// "05" gives "5", "00" gives "0", "007" gives "7"; a text of one character or whose second
// character is "." ("0.") comes back as it is.
QString StripLeadingZeros(const QString& text);

// The one return limit: whether the text, rounded to cents, has more than eleven integer digits
// (either sign); such a figure is never handed back. False for a blank text; grouping commas are
// allowed.
bool ExceedsReturnLimit(const QString& text);

enum class Op { None, Plus, Minus };

// A key that would take a figure past what the machine holds changes nothing and says so.
enum class Outcome { Done, Overflow };

// What the machine hands back: the amount in cents (rounded half away from zero) and how many
// entries it is the sum of.
struct Result {
  std::int64_t cents = 0;
  int entries = 0;

  double Value() const { return static_cast<double>(cents) / 100.0; }
};

class Machine {
 public:
  // A digit 0 to 9. After = (until the next +, - or CE) a digit only shows; it is not entered.
  void Digit(int digit);
  void Point();
  Outcome Plus();
  Outcome Minus();
  // Folds the last entry once more with the pending operator: 5 + 3 = = shows 8, then 11.
  Outcome Equals();
  // C: the entry goes; sum, operator, count and tape stay.
  void ClearEntry();
  // CE: everything goes.
  void ClearAll();
  // Takes the last character off the display, whatever it shows; the rest becomes the entry.
  void Backspace();

  const QString& Display() const { return display_; }
  // The count box: empty until a figure has been folded.
  QString CountText() const;
  const QStringList& Tape() const { return tape_; }
  Op Pending() const { return op_; }
  const QString& Entry() const { return entry_; }
  // Entries in the running sum.
  int Count() const { return count_; }
  QString SumText() const;

  // The figure the OK button hands back: the running sum with the entry still being typed folded
  // in by the pending operator, and the count of entries that sum holds (0 when nothing was
  // entered). Empty when the figure is too large to hold.
  std::optional<Result> Returned() const;
  // Whether 确定 must refuse: the figure is too large to hold or past ExceedsReturnLimit.
  bool ReturnRefused() const;

 private:
  // The entry folded in by the pending operator; with none it is the first entry and becomes the
  // sum. Nothing changes when the figure cannot be held.
  Outcome Fold(const QString& text);
  Outcome Operate(Op op);

  QString entry_;
  QString lastEntry_;
  QString display_;
  std::int64_t sum_ = 0;  // millionths
  Op op_ = Op::None;
  int count_ = 0;
  bool countShown_ = false;
  bool digitsEnter_ = true;
  QStringList tape_;
};

}  // namespace Calculator
