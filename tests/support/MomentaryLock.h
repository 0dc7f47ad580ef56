#pragma once

#include <QString>
#include <chrono>
#include <thread>

// Holds the write lock of a database file from a connection of its own, on a thread of its own,
// for a moment, as another program writing to it would; released when the moment is over.
class MomentaryLock {
 public:
  MomentaryLock(const QString& path, std::chrono::milliseconds hold);
  ~MomentaryLock();
  MomentaryLock(const MomentaryLock&) = delete;
  MomentaryLock& operator=(const MomentaryLock&) = delete;

  // Whether the lock was taken.
  bool Held() const { return held_; }

 private:
  bool held_ = false;
  std::thread thread_;
};
