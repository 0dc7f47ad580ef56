#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "tools/SeededRng.h"
#include "walk/Walker.h"

namespace Walk {

using WalkRng = SeededRng;

// The set the walk works on and what it has kept: which year is open and the backups made.
class Session {
 public:
  Session(QString setName, int year) : setName_(std::move(setName)), year_(year) {}
  // Opens the year as the chooser does; false when it cannot be opened.
  bool Open();
  void Close();
  bool IsOpen() const;
  const QString& SetName() const { return setName_; }
  int Year() const { return year_; }
  void SetYear(int year) { year_ = year; }

  struct Backup {
    QString path;
    int year = 0;
    QString digest;  // the year file's content when it was taken
  };
  std::vector<Backup> backups;

 private:
  QString setName_;
  int year_;
};

// What a step did. `changes`: the step did what it was asked and may have changed the file; a step
// that did not must leave the file as it was. `faults`: what the step itself found wrong (a
// restore that did not give back the backup, a new year whose openings are not the closings).
struct StepResult {
  QString what;
  QString outcome;
  bool changes = false;
  QStringList faults;
};

// Runs one drawn step on the open year; every argument and choice from `rng`.
StepResult RunStep(Op op, WalkRng& rng, Session& session);

// The open year's current period (13 once December is closed).
int CurrentPeriod();
// A date of the open year: mostly in the current period's month, else any month of the year.
QDate PlausibleDate(WalkRng& rng, int year);

}  // namespace Walk
