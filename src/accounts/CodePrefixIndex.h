#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>

// The chart's codes by their position, for rolling figures up the chart in memory: a figure booked
// on a code counts for every account whose code begins that code (itself, its parent, ... up to
// level 1), so one grouped query per book replaces a query per account.
class CodePrefixIndex {
 public:
  void Add(const QString& code, int position) {
    positions_.insert(code, position);
    longest_ = std::max(longest_, static_cast<int>(code.size()));
  }
  void Reserve(int count) { positions_.reserve(count); }

  // The position of exactly this code; -1 when the chart does not list it.
  int Find(const QString& code) const { return positions_.value(code, -1); }

  // Calls visit(position) for every listed account whose code is a prefix of `code`, itself included.
  template <typename Visit>
  void ForEachAbove(const QString& code, Visit&& visit) const {
    const int last = std::min(longest_, static_cast<int>(code.size()));
    for (int len = 1; len <= last; ++len) {
      const auto it = positions_.constFind(code.left(len));
      if (it != positions_.constEnd()) visit(*it);
    }
  }

 private:
  QHash<QString, int> positions_;
  int longest_ = 0;
};
