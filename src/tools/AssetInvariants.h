#pragma once

#include <QStringList>

// What must hold of the asset register, worked out in plain SQL over the open year's file, apart
// from how the program computes its runs and reports: the card's own columns, the charges its runs
// recorded and the months closed. Each fault is one line under the rule's name ("固定资产: ...").
namespace AssetInvariants {

// A card's accumulated depreciation, where it stood as the year began (the row carried from the
// year before; nothing for a card entered in the file's year) plus every charge of the year's runs
// on record, is never above its cost less residual (a figure it was carried in with stands).
// Cards entered before the file's year without a carried row are left out: what they began the
// year with is no column of the file.
QStringList WithinCostLessResidual();

// A card disposed of in a closed month of the year has been charged, by that month's end, all of
// its straight-line schedule through its disposal month (the month of disposal depreciates): k
// monthly amounts, k the months from its in-date's month to the disposal's, and cost less residual
// from the life's last month on. Nothing later can charge it, so a month short then is short for
// good.
QStringList ChargedThroughLastMonthInUse();

// After the depreciation run of `period` is stored: every card due in the month (entered before
// it, not disposed of before it) has been charged, by the month's end, its straight-line schedule
// through the month, no more and no less, as above; a card a later month's run charged too is left
// out.
QStringList ChargedToScheduleAfterRun(int period);

}  // namespace AssetInvariants
