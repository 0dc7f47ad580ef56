#pragma once

#include <QString>

// The set every walk starts from: a year of 2009, started in the walk's month, built by the year
// generator on a small chart (a
// few accounts of each kind: cash, banks, a dollar account, receivables and payables kept by
// party, stock kept in quantities, advances kept by clerk, expenses kept by department, a project
// account, revenue, cost, VAT), every voucher posted and no month closed; added to it a dollar
// receivable kept by customer and revalued at the month's end, simple-entry templates and transfer
// schemes. Built once per process and copied for each walk.
namespace WalkSet {

inline const QString kSetName = QStringLiteral("漫步账套");
inline constexpr int kYear = 2009;
// The dollar receivable kept by customer and business number, revalued at each month's end.
inline const QString kDollarReceivable = QStringLiteral("113103");

// Puts a fresh copy of the set's program folder, the set started on the first of `startMonth`,
// into `folder` (which must be empty or missing) and makes it the program folder. False, with the
// reason in *error, when the set could not be made.
bool CopyInto(const QString& folder, QString* error, int startMonth = 1);

}  // namespace WalkSet
