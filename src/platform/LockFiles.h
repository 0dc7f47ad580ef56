#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Lock files that mark a program folder or a year file in use. A program killed while holding one
// leaves it behind; such a lock must not block anyone for ever.
namespace Platform {

// Whether the lock file names a process that still runs. An empty or unreadable file, or one that
// names a process of this host that is gone (or whose number now belongs to another program), is
// held by nobody. A lock of another host counts as held: its process cannot be asked.
bool IsLockHolderAlive(const QString& path);

// An empty lock file younger than this may be one another copy has just made and not yet written.
inline constexpr int kFreshEmptyLockSeconds = 5;

// Whether the lock file is left by a program that is gone: it exists, names no live holder, and is
// not an empty one younger than kFreshEmptyLockSeconds.
bool IsStaleLock(const QString& path);

// Takes the lock file, first removing a stale one. Nothing when a running process holds it
// (*heldByAnother true) or it cannot be written (false: a full disk, a read-only folder).
std::unique_ptr<QLockFile> TakeLockFile(const QString& path, bool* heldByAnother = nullptr);

}  // namespace Platform
