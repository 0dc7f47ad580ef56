/*
 * Carries a database field as one tagged variant and converts it on request. The conversions
 * switch on the stored kind and do not fail: what does not fit becomes empty text, zero, false or
 * an invalid date. They lean on one another, since truth and the rounding of fractional texts go
 * through the double reading, and bytes of non-blobs through the text reading.
 */
#include "data/DbValue.h"

#include <cmath>

#include "data/DateText.h"

DbValue::DbValue(const QDate& date)
    : data_(date.isValid() ? Data(DateText::Iso(date)) : Data(NullTag{})) {}

DbValue DbValue::Null() { return DbValue(Data(NullTag{})); }

// The variant's index is cast straight to Kind, so the alternatives of Data must stand in the same
// order as the enumerators.
DbValue::Kind DbValue::kind() const { return static_cast<Kind>(data_.index()); }

bool DbValue::operator==(const DbValue& other) const {
  const auto numeric = [](Kind k) { return k == Kind::Integer || k == Kind::Real; };
  // Only a mixed pair goes through double; two integers compare exactly below, where doubles could
  // merge neighbours beyond 2^53. Text "1" and integer 1 stay unequal.
  if (numeric(kind()) && numeric(other.kind()) && kind() != other.kind()) {
    return ToDouble() == other.ToDouble();
  }
  return data_ == other.data_;
}

namespace {

// Doubles print as the shortest text that reads back to the same number, without an exponent for
// any amount the program handles (up to 15 significant digits).
QString RealText(double value) {
  if (std::isnan(value) || std::isinf(value)) return QString::number(value);
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    return QString::number(static_cast<qint64>(value));
  }
  // Digits before the point are taken off 15 to get the decimals: 1234.5 has four, so eleven
  // decimals are printed and the zeros trimmed to "1234.5".
  QString text = QString::number(value, 'f', 15 - std::max(0, static_cast<int>(std::log10(std::fabs(value))) + 1));
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  // A tiny negative such as -1e-20 prints as all zeros and is trimmed to "-0".
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

}  // namespace

QString DbValue::ToString() const {
  switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return QString();
    case Kind::Integer: return QString::number(std::get<qint64>(data_));
    case Kind::Real: return RealText(std::get<double>(data_));
    case Kind::Text: return std::get<QString>(data_);
    case Kind::Blob: return QString::fromUtf8(std::get<QByteArray>(data_));
  }
  return QString();
}

double DbValue::ToDouble() const {
  switch (kind()) {
    case Kind::Integer: return static_cast<double>(std::get<qint64>(data_));
    case Kind::Real: return std::get<double>(data_);
    case Kind::Text: {
      bool ok = false;
      const double value = std::get<QString>(data_).trimmed().toDouble(&ok);
      return ok ? value : 0.0;
    }
    default: return 0.0;
  }
}

qint64 DbValue::ToInt64() const {
  switch (kind()) {
    case Kind::Integer: return std::get<qint64>(data_);
    case Kind::Real: return static_cast<qint64>(std::llround(std::get<double>(data_)));
    case Kind::Text: {
      bool ok = false;
      const QString text = std::get<QString>(data_).trimmed();
      const qint64 value = text.toLongLong(&ok);
      // Whole numbers are read directly to keep all their digits; "12.5" fails there and rounds
      // through double to 13.
      return ok ? value : static_cast<qint64>(std::llround(ToDouble()));
    }
    default: return 0;
  }
}

bool DbValue::ToBool() const {
  if (kind() == Kind::Text) {
    const QString text = std::get<QString>(data_).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  }
  return ToDouble() != 0.0;
}

QDate DbValue::ToDate() const {
  if (kind() != Kind::Text) return QDate();
  return DateText::ParseDate(std::get<QString>(data_)).value_or(QDate());
}

QByteArray DbValue::ToBlob() const {
  if (kind() == Kind::Blob) return std::get<QByteArray>(data_);
  return ToString().toUtf8();
}

QVariant DbValue::ToVariant() const {
  switch (kind()) {
    case Kind::Empty: return QVariant();
    case Kind::Null: return QVariant(QMetaType::fromType<QString>());  // a null QString
    case Kind::Integer: return QVariant(std::get<qint64>(data_));
    case Kind::Real: return QVariant(std::get<double>(data_));
    case Kind::Text: return QVariant(std::get<QString>(data_));
    case Kind::Blob: return QVariant(std::get<QByteArray>(data_));
  }
  return QVariant();
}

namespace ModCommon {

// The result is a Text of no length, not Kind::Empty; an Empty value passes through still Empty.
DbValue NullToEmpty(const DbValue& value) { return value.IsNull() ? DbValue(QString()) : value; }

DbValue NullToZero(const DbValue& value) { return value.IsNull() ? DbValue(0) : value; }

}  // namespace ModCommon
