#pragma once

#include <QString>
#include <memory>

// Lock files that mark a program folder or a year file in use. The mark is the system's own lock on
// the open file (flock), not the file's being there: the system drops it when its process ends,
// however it ends, so a lock a killed program left behind is free at once, and nobody has to judge
// from the file whether its holder still runs. Two that take a free lock together cannot both
// win: the system grants it to one.
namespace Platform {

struct LockAttempt;

// A lock file this process holds. Released (the file removed while still locked, then closed) when
// destroyed.
class HeldLock {
 public:
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  const QString& Path() const { return path_; }
  // The file went with its folder to `path`: the release removes it there, and never a file that
  // has since taken the old name.
  void Moved(const QString& path) { path_ = path; }

 private:
  friend LockAttempt TryLockFile(const QString& path, const QString& takeOverFrom);
  HeldLock(QString path, int fd) : path_(std::move(path)), fd_(fd) {}
  QString path_;
  int fd_;
};

enum class LockOutcome {
  Taken,          // this process holds it now
  Held,           // a running program holds it: the system's lock on the file says so
  OtherComputer,  // nobody here holds it, yet it names a program of another computer, which may
                  // still run there: a network share need not pass the system's lock on
  Unobtainable,   // it cannot be made, opened for writing or locked (error says why)
};

struct LockAttempt {
  LockOutcome outcome = LockOutcome::Unobtainable;
  std::unique_ptr<HeldLock> lock;  // Taken
  QString host;                    // Held, OtherComputer: the computer the file names; empty when none
  int error = 0;                   // Unobtainable: the system's error number

  bool HeldElsewhere() const { return outcome == LockOutcome::Held || outcome == LockOutcome::OtherComputer; }
};

// Takes the lock file, making it when missing, and writes the holder into it (process id, program,
// host) for whoever looks. A file that nobody holds and that names this computer (or none) is a
// copy's that died, and is taken. One that names another computer is taken only when that is
// `takeOverFrom`: a computer whose copy the user has said no longer runs.
LockAttempt TryLockFile(const QString& path, const QString& takeOverFrom = QString());

// TryLockFile for the roads that ask nobody: nothing when a program holds the lock or the file
// names another computer's (*heldByAnother true), or it cannot be taken (false).
std::unique_ptr<HeldLock> TakeLockFile(const QString& path, bool* heldByAnother = nullptr);

// Whether a running program holds the lock file, or it names another computer's; one that nobody
// holds is taken and released on the way, which removes it. False when there is no such file.
bool IsLockHeld(const QString& path);

// A folder held for work that no two programs may do in it at once (a backup's notes and the work
// files beside its copy): the system's lock on the open folder, which puts no file in it and is
// dropped when its process ends. Waits up to `waitMs` for another holder to let go.
class FolderLock {
 public:
  FolderLock(const QString& folder, int waitMs);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // False when the folder cannot be opened or another holder kept it all the while.
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A file this program has just made to write, a copy on its way to its name, held with the
// system's lock on the open file until it is closed: a sweep of what killed writers left
// (RemoveUnlessWritten) passes it over while this program lives. False when another program holds it
// (a sweep about to remove it) or it is no longer at the path: the writer makes another. A file
// system that keeps no such locks holds nothing, and the write goes on.
bool HoldWhileWriting(int fd, const QString& path);

enum class LeftoverRemoval {
  Removed,  // it was left by a writer that is gone, and is gone now too (or was gone already)
  Written,  // a running program is writing it (HoldWhileWriting): it stays
  Failed,   // it was to go and could not be removed
};
// Removes a file a writer left behind, unless a running program still writes it. Held itself
// while it is removed, so that a writer that made the file a moment before takes another.
LeftoverRemoval RemoveUnlessWritten(const QString& path);

}  // namespace Platform
