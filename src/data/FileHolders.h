#pragma once

#include <QString>

// Who holds a file: for the error log, where a set refused as in use must say what held it.
namespace FileHolders {

// The processes that have the file, or the engine's log, index or journal beside it, open, each as
// "<pid> <program>" ("this program" for our own, with how many of its descriptors), and which of
// the companions are there; "nobody" where no process has any of them open. Read from /proc: a
// process of another user may not be seen.
QString Describe(const QString& path);

// The holder a lock file names (its process id, program and computer, one line each), on one line.
QString LockHolder(const QString& lockPath);

}  // namespace FileHolders
