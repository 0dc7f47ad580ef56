#pragma once

#include "accountsets/WrapCreation.h"

// The new-set dialog's entries for a small trading company in Beijing, starting April 2009.
inline ModCreateWrap::Entries SampleEntries(const QString& name) {
  ModCreateWrap::Entries e;
  e.name = name;
  e.startDate = QDate(2009, 4, 1);
  e.billType = 0;  // 记账
  e.qygm = 1;
  e.industryName = QStringLiteral("商品流通企业");
  e.areaText = QStringLiteral("东城区");
  e.areaCode = QStringLiteral("110101");
  e.currencyCode = QStringLiteral("RMB");
  e.currencyName = QStringLiteral("人民币");
  return e;
}
