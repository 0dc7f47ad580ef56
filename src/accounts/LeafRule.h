#pragma once

#include <QString>
#include <vector>

// The chart's leaf rule on codes already in memory: a code is a leaf when exactly one code of the
// list begins with it (itself). Windows and roll-ups that read the chart once ask this instead of
// one query per code; IsLeafAccount asks the same question of the open set.
namespace ModAccount {

// For codes sorted ascending as text and without repeats: whether each is a leaf. Every code
// that begins with a code follows it directly in that order, so only the next code is looked at.
std::vector<bool> LeafFlags(const std::vector<QString>& sortedCodes);

// Whether `code` begins with `prefix`, compared exactly as the chart stores codes.
inline bool BeginsWith(const QString& code, const QString& prefix) { return code.startsWith(prefix); }

}  // namespace ModAccount
