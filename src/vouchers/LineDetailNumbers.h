#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The figures of a voucher line's detail boxes: amounts, rates, quantities and prices as the
// boxes hold them, the patterns they are shown in, and the size limit of what may be written.
namespace LineDetail {

inline const QString kAmountPattern = QStringLiteral("##,###,###,##0.00");
inline const QString kRatePattern = QStringLiteral("##,###,###,##0.0000");
// The settlement amount beside the business number: no digit before the point under 1 (".50").
inline const QString kBalancePattern = QStringLiteral("###,###,###,###,###.00");

// A box's value: four decimals held exactly, so that a product of two box values is rounded once,
// at the fourth decimal, however many digits the factors carry.
class Fixed {
 public:
  Fixed() = default;
  // The text read as a number (grouping commas allowed); 0 when it is empty or no number.
  static Fixed Of(const QString& text);
  static Fixed FromDouble(double value);

  double ToDouble() const { return double(units_) / 10000.0; }
  bool IsZero() const { return units_ == 0; }

  // Rounded half to even at the fourth decimal; nothing when the product leaves the range a
  // box value can hold (about 9.2e14).
  std::optional<Fixed> Times(Fixed other) const;

  friend bool operator==(Fixed a, Fixed b) { return a.units_ == b.units_; }
  friend bool operator<(Fixed a, Fixed b) { return a.units_ < b.units_; }

 private:
  explicit Fixed(qint64 units) : units_(units) {}
  qint64 units_ = 0;  // ten-thousandths
};

// Whether the value, rounded to that many decimals, has more than 11 digits before the point, or
// more than 10 when it is negative: the sign takes one of the twelve places a line amount has.
bool TooLarge(double value, int decimals = 2);
bool TooLarge(Fixed value, int decimals = 2);
// A product that left the range entirely is too large as well.
bool TooLarge(const std::optional<Fixed>& value, int decimals = 2);

// The value in the amount pattern ("##,###,###,##0.00").
QString AmountText(double value);
QString AmountText(Fixed value);

}  // namespace LineDetail
