#pragma once

#include <functional>
#include <sys/types.h>

// A second copy of the program, as a child process, stopped for a moment at one of its step
// points: the instant it has checked what its work may do and not yet written, when this copy
// acts. Close the shared connection before starting it (a database connection must not be used on
// both sides of a fork); both sides open their own afterwards.
class PausedChild {
 public:
  // Starts `work` in a child. On reaching `step` the child lets the parent go on and then waits
  // `holdMs`, or until the parent releases it, before going on itself. Returns once the child has
  // reached the step or ended.
  PausedChild(const char* step, int holdMs, const std::function<int()>& work);
  ~PausedChild();
  PausedChild(const PausedChild&) = delete;
  PausedChild& operator=(const PausedChild&) = delete;

  // Whether the child stopped at the step (false: it ended before reaching it).
  bool Reached() const { return reached_; }
  // Lets the child go on now (this copy has acted): for work that takes no lock the child's
  // next step waits for, a long hold and a release keep the order whatever the machine's load.
  void Release();
  // Releases the child and waits for it to end: what its work returned, or -1 when it died.
  int Finish();

 private:
  pid_t child_ = -1;
  int release_ = -1;  // closed to let the child go on
  bool reached_ = false;
};
