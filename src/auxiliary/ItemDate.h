#pragma once

#include <QDate>
#include <QString>

#include "data/DbValue.h"

namespace Auxiliary {

// An item's DTL_Date as the item listings show it: 'yyyy-MM-dd', a text that reads as no date
// as it stands, nothing for a null date.
inline QString ItemDateText(const DbValue& value) {
  if (!value.HasValue()) return {};
  const QDate date = value.ToDate();
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : value.ToString();
}

}  // namespace Auxiliary
