#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringBuilder>
#include <QVariant>
#include <concepts>
#include <variant>

// One field value as the database yields it. Empty (no row at all) and Null (a row whose field
// holds nothing) are different answers and callers rely on telling them apart.
class DbValue {
 public:
  enum class Kind { Empty, Null, Integer, Real, Text, Blob };

  DbValue() = default;  // Empty
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  DbValue(T value) : data_(static_cast<qint64>(value)) {}
  DbValue(double value) : data_(value) {}
  DbValue(bool value) : data_(static_cast<qint64>(value ? 1 : 0)) {}
  DbValue(const QString& value) : data_(value) {}
  template <typename A, typename B>
  DbValue(const QStringBuilder<A, B>& text) : data_(QString(text)) {}
  DbValue(const char* value) : data_(QString::fromUtf8(value)) {}  // not bool
  DbValue(const char16_t* value) : data_(QString::fromUtf16(value)) {}
  DbValue(const QDate& date);  // stored as 'yyyy-MM-dd' text; an invalid date is Null
  explicit DbValue(const QByteArray& blob) : data_(blob) {}
  static DbValue Null();

  Kind kind() const;
  bool IsEmpty() const { return kind() == Kind::Empty; }
  bool IsNull() const { return kind() == Kind::Null; }
  // Neither Empty nor Null.
  bool HasValue() const { return !IsEmpty() && !IsNull(); }

  // Conversions in the lenient way field values are read everywhere: Empty and Null give "" and 0,
  // numbers give their shortest decimal text, texts that do not read as numbers give 0.
  QString ToString() const;
  double ToDouble() const;
  qint64 ToInt64() const;
  int ToInt() const { return static_cast<int>(ToInt64()); }
  bool ToBool() const;  // non-zero numbers, "true" and "-1" are true
  QDate ToDate() const;  // invalid when the value does not read as a date
  QByteArray ToBlob() const;
  QVariant ToVariant() const;  // Empty gives an invalid QVariant, Null a null one

  // Numbers compare by value whatever their storage (a sum of reals that is 0.0 equals 0);
  // everything else by kind and content.
  bool operator==(const DbValue& other) const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  using Data = std::variant<std::monostate, NullTag, qint64, double, QString, QByteArray>;
  explicit DbValue(Data data) : data_(std::move(data)) {}
  Data data_;
};

namespace ModCommon {
// "" when the value is Null, else the value unchanged.
DbValue NullToEmpty(const DbValue& value);
// 0 when the value is Null, else the value unchanged.
DbValue NullToZero(const DbValue& value);
}  // namespace ModCommon
