#pragma once

#include <QString>

// Puts an account-set year file into a known state and opens it as the program's current set.
struct SetState {
  bool started = true;             // AWI_StartStatus
  QString startDate = QStringLiteral("2009-01-01");
  int industry = 2;                // AWI_HY
  int closedThrough = 0;           // periods 1..n closed
};

// Writes the state into the year file at `path` (a set file made from the template).
void WriteSetState(const QString& path, int year, const SetState& state);

// Makes the set file the shared connection's file and the current set, as the chooser does.
bool OpenAsCurrentSet(const QString& name, int year);
