#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "periodend/CloseRules.h"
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
  // The set goes by another name: a rename, or another set chosen once its own is gone. What the
  // walk keeps of the set under its old name follows it on a rename.
  void Rename(const QString& name);
  void SetSet(const QString& name) { setName_ = name; }

  struct Backup {
    QString path;
    int year = 0;
    QString digest;  // the year file's content when it was taken
    QString set;     // the set it was taken of, under its name now
    QString id;      // the identity that set carried then: a set later given its name is not it
  };
  std::vector<Backup> backups;

  // The sets' years (set, year) whose next year the program has said opens apart from their
  // closings (a reopen or a restore of the year with the next year on file): the next year's
  // openings are let differ from them until a new year is made from the year again.
  using YearOf = std::pair<QString, int>;
  std::set<YearOf> openingsApart;

  // The sets exported: where, and each year file's content then (by its stem, "<set>_<year>").
  struct Export {
    QString folder;
    std::map<QString, QString> digests;
    std::set<YearOf> openingsApart;
  };
  std::vector<Export> exports;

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
// What the month-end window offers now: a close, a reopen, the new year. A road it does not offer
// is none a user has.
ModCloseRules::Buttons Offered();
// A date of the open year: mostly in the current period's month, else any month of the year.
QDate PlausibleDate(WalkRng& rng, int year);

}  // namespace Walk
