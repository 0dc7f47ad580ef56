#pragma once

#include <QString>

// The main window's minute tick: in the automatic upgrade mode the downloader is started once per
// run of the program, on the eleventh tick.
namespace ModMainTimer {

inline constexpr int IntervalMs = 60000;

class UpgradeTicker {
 public:
  // One tick; true when the downloader is to be started now.
  bool Tick(bool automaticUpgrade);
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// The program's ticker: it outlives the main window, which is rebuilt at every switch of set.
UpgradeTicker& Ticker();

// The main window's tick: starts the downloader with "<set>,<year>" when its time has come.
// Failures are logged and otherwise ignored; the next tick goes on.
void OnTick(bool automaticUpgrade);

}  // namespace ModMainTimer
