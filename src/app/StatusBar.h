#pragma once

#include <QString>
#include <optional>

// The three panels of the main window's status bar.
namespace mduGraphic {

// What the panels show, gathered from the open set and the current user.
struct StatusFacts {
  std::optional<QString> setName;  // nothing while no set is open
  int year = 0;
  bool started = false;
  int currentRange = 0;  // the lowest open period, 13 when every period is closed
  QString startDate;     // "yyyy-MM-dd", used while the set is not started
  std::optional<QString> userName;  // nothing before a logon
};

// The panels' texts. Filling stops at the first panel that cannot be filled (no open set, a
// start date that is not a date, nobody logged on); the ones after it stay unset.
struct StatusTexts {
  std::optional<QString> wrap;    // "当前账套名称：<set>"
  std::optional<QString> period;  // "当前期间：<year>年<period>期"
  std::optional<QString> user;    // "当前操作员：<user>"
};

StatusTexts StatusBarTexts(const StatusFacts& facts);

// The facts of the open set and the current user, asked now.
StatusFacts CurrentStatusFacts();

}  // namespace mduGraphic
