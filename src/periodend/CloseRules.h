#pragma once

#include <QDate>
#include <QString>
#include <vector>

// What the month-close window decides before it lets the balance writer close a period: the
// order of its checks, their verdicts and the texts they show. Nothing here reads the database
// or the clock; the caller gathers the facts.
namespace ModCloseRules {

// The number of days of period p (month p) of fiscal year y.
int DaysOfPeriod(int year, int period);

// Today against the period: later months and the period's last day pass, an earlier day of the
// period's month asks, any day before the period's month is refused.
enum class DateRule { Passes, Asks, Refused };
DateRule JudgeDate(int year, int period, const QDate& today);

// What the close knows before it asks anything.
struct CloseFacts {
  bool statisticsWritten = true;  // the set's statistics row of the period was written
  int year = 0;
  int period = 0;                 // the current period, 13 when every period is closed
  QDate today;
  QString depreciationWarning;    // "本月未计提折旧" or ""
  QString depreciationRefusal;    // why the month's depreciation keeps it from closing, or ""
};

// The next thing the close does, given the answers (true for Yes) to the questions it has asked
// so far: ask a question, refuse with a message, stop silently (a No), or close the period. A
// depreciation that keeps the month from closing is refused before any question. The close judges
// the carry-forward of the profit and loss, and the depreciation again, inside its write
// (CarryForwardRefusal, DepreciationRefusal).
struct Step {
  enum class Kind { Ask, Refuse, Stop, Close };
  Kind kind = Kind::Close;
  QString text;
  int style = 0;  // the message box's buttons and icon
};
Step NextStep(const CloseFacts& facts, const std::vector<bool>& answers);

// The refusal of a close whose month's profit and loss is not carried forward.
Step CarryForwardRefusal();
// The refusal of a close whose month's depreciation stands in the way (ModClose::DepreciationRefusal).
Step DepreciationRefusal(const QString& text);

// What the close and the reopen tell when another copy of the program got there first: the
// period closed already, a month before it reopened; the period reopened already, a later one
// closed. `now` is the current period the write found.
QString ClosedMeanwhile(int year, int period);
QString NotCurrentRefusal(int year, int period, int now);
QString ReopenedMeanwhile(int year, int period);
QString LaterClosedRefusal(int year, int period, int now);

// Said under "反结账成功。" when the set's next year file exists: its openings were carried from this
// year's closing when it was made, and do not follow what the reopened months are corrected to;
// how to carry them again. Empty when there is no next year.
QString NextYearOpeningsLine(const QString& set, int year);

// The buttons of the window by the set's state.
struct Buttons {
  bool closing = false;
  bool unClosing = false;
  bool createNew = false;
};
Buttons ButtonsFor(int currentPeriod, int startMonth);

// The reopen's question for current period p (13 when the year is closed).
QString ReopenQuestion(int year, int period);

// The operation-log lines of a close and of a reopen of `period`.
QString CloseLogOperation(const QString& setName, int year, int period);
QString ReopenLogOperation(const QString& setName, int year, int period);

// The messages of the failure handler.
QString ManagementUnreachable();

}  // namespace ModCloseRules
