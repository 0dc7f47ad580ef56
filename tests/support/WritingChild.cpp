/*
 * Forks a process that repeats one SQL statement on a database file, with three pipes between the
 * two. The child sends a byte on the first after its first commit, stops once the parent closes
 * the second, and sends its commit count on the third. The constructor blocks until that byte or
 * the child's exit; Finish closes, waits and reads the count.
 */
#include "support/WritingChild.h"

#include <QFile>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's work, on the engine alone: none of the program's own code runs in it.
int CommitUntilReleased(const QByteArray& path, const QByteArray& sql, int ready, int release, int counted) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
  sqlite3_busy_timeout(db, 5000);
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
  int commits = 0;
  for (;;) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    if (++commits == 1) {
      const ssize_t ignored = write(ready, "W", 1);
      (void)ignored;
      close(ready);
    }
    // The parent's end closing ends the work.
    pollfd released{release, POLLIN, 0};
    if (poll(&released, 1, 0) != 0) break;
  }
  sqlite3_close(db);
  const ssize_t ignored = write(counted, &commits, sizeof commits);
  (void)ignored;
  return 0;
}

}  // namespace

WritingChild::WritingChild(const QString& path, const QString& sql) {
  int ready[2] = {-1, -1};
  int release[2] = {-1, -1};
  int counted[2] = {-1, -1};
  if (pipe(ready) != 0 || pipe(release) != 0 || pipe(counted) != 0) {
    for (const int fd : {ready[0], ready[1], release[0], release[1], counted[0], counted[1]}) {
      if (fd >= 0) close(fd);
    }
    return;
  }
  const QByteArray file = QFile::encodeName(path);
  const QByteArray statement = sql.toUtf8();
  child_ = fork();
  if (child_ == 0) {
    close(ready[0]);
    // Were the child to keep this copy of the write end, poll would never report the parent's
    // hangup.
    close(release[1]);
    close(counted[0]);
    _exit(CommitUntilReleased(file, statement, ready[1], release[0], counted[1]));  // no destructors
  }
  // With this copy left open, the read below would hang if the child died before its first commit.
  close(ready[1]);
  close(release[0]);
  close(counted[1]);
  release_ = release[1];
  counted_ = counted[0];
  char byte = 0;
  writing_ = child_ > 0 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
}

WritingChild::~WritingChild() { Finish(); }

int WritingChild::Finish() {
  if (release_ >= 0) close(release_);
  release_ = -1;
  if (child_ <= 0) return -1;
  int status = 0;
  // Waiting before reading cannot block the child, as one int fits in the pipe's buffer.
  waitpid(child_, &status, 0);
  child_ = -1;
  int commits = -1;
  if (read(counted_, &commits, sizeof commits) != sizeof commits) commits = -1;
  close(counted_);
  counted_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? commits : -1;
}
