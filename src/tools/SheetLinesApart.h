#pragma once

#include <QStringList>

// The balance sheet's every line worked out apart from the program: each leaf's balance from the
// opening position and the year's lines, each party's of a leaf kept by party from its opening row
// and its lines, read in plain SQL; the lines' accounts from a table of this file's own, as the
// design gives them. Nothing here shares a function with the statement under test.
namespace SheetLinesApart {

// Every month of the books up to the current period, the open one included: both columns of every
// line of the balance sheet (年初数, 期末数) are the sums of their accounts' balances, the
// receivables and payables split by side leaf by leaf and, on a leaf kept by party, party by
// party; the totals as the sheet adds them. One fault per line and month, "资产负债表各行: ...".
QStringList EveryLine();

}  // namespace SheetLinesApart
