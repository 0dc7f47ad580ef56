#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

// A fresh program folder for the start-up and main-window parts: records every request to end
// the program and every program started, instead of ending or starting anything, and forgets
// the current set, the logon and the tab bookkeeping when the test ends.
class AppTestFolder : public TempProgramFolder {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes <set>_<year>.qzr in the given state and opens it as the current set.
  void OpenSet(const QString& name, int year, const SetState& state = {});
  // Logs the user of that name on as the current user (from the configuration database).
  void LogOn(const QString& userName);

  int endRequests = 0;
  std::vector<std::pair<QString, QStringList>> started;
};
