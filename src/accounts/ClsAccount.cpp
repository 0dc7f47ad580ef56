/*
 * Turns database values into account fields and asks the open set whether an account is a leaf.
 * The numeric setters in the header share one conversion that assigns only after its checks pass.
 */
#include "accounts/ClsAccount.h"

#include <cmath>
#include <limits>

#include "data/Database.h"
#include "data/DbValue.h"

bool ClsAccount::SetShort(int& field, const DbValue& value) {
  if (!value.HasValue()) return false;
  bool ok = true;
  qint64 number = 0;
  switch (value.kind()) {
    case DbValue::Kind::Integer: number = value.ToInt64(); break;
    case DbValue::Kind::Real: number = static_cast<qint64>(std::llround(value.ToDouble())); break;
    default: {
      // Text is read as a decimal and rounded half away from zero, so " 2.5 " gives 3.
      const double d = value.ToString().trimmed().toDouble(&ok);
      if (!ok) return false;
      number = static_cast<qint64>(std::llround(d));
    }
  }
  // The field is an int but keeps a 16-bit range: 32767 is taken, 32768 refused.
  if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max()) return false;
  field = static_cast<int>(number);
  return true;
}

bool ClsAccount::SetAccountWLHS(const DbValue& value) {
  if (!value.HasValue()) return false;
  if (value.kind() == DbValue::Kind::Text) {
    const QString text = value.ToString();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
      wlhs_ = QStringLiteral("True");
      return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
      wlhs_ = QStringLiteral("False");
      return true;
    }
  }
  // Numbers, and text other than the two words, are judged by ToBool.
  SetAccountWLHS(value.ToBool());
  return true;
}

void ClsAccount::SetCurrencyType(const DbValue& value) {
  if (value.IsNull()) return;
  currency_ = value.ToString();
}

bool ClsAccount::IsLeave() const {
  const std::optional<DbValue> count = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code <> ?1 AND substr(ACC_Code, 1, length(?1)) = ?1"),
      {code_});
  // A failed count answers false, the same as an account with others below it.
  return count && count->ToInt64() <= 0;
}
