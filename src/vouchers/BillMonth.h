#pragma once

#include <QDate>

#include "data/DbValue.h"

// The month of a date as a range of stored date texts: from its first day ('yyyy-MM-01') up to,
// not including, the next month's first day. Compared with VCH_EnterDate as it stands, the range
// lets the date's index answer; both ends are null for an invalid date, which matches nothing.
// `key` is the month as the indexes by month spell it, substr(VCH_EnterDate, 1, 7): 'yyyy-MM'.
struct BillMonth {
  explicit BillMonth(const QDate& date) {
    if (!date.isValid()) return;
    const QDate start(date.year(), date.month(), 1);
    first = DbValue(start);
    next = DbValue(start.addMonths(1));
    key = DbValue(start.toString(QStringLiteral("yyyy-MM")));
  }

  DbValue first = DbValue::Null();
  DbValue next = DbValue::Null();
  DbValue key = DbValue::Null();
};
