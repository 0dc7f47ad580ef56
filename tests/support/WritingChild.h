#pragma once

#include <QString>
#include <sys/types.h>

// Another program at work on a database file: a child process that commits one statement after
// another to it, each a transaction of its own in whatever journal mode the file keeps, until it is
// let go. Close the shared connection before starting it (a database connection must not be used
// on both sides of a fork).
class WritingChild {
 public:
  // Starts the child on `path`, committing `sql` over and over; returns once its first commit is
  // on disk (or it has failed).
  WritingChild(const QString& path, const QString& sql);
  ~WritingChild();
  WritingChild(const WritingChild&) = delete;
  WritingChild& operator=(const WritingChild&) = delete;

  // Whether the child made its first commit.
  bool Writing() const { return writing_; }
  // Lets the child stop after the commit it is at and waits for it: the commits it made, or -1
  // when one failed or it died.
  int Finish();

 private:
  pid_t child_ = -1;
  int release_ = -1;   // closed to let the child stop
  int counted_ = -1;   // the child writes its count of commits here as it ends
  bool writing_ = false;
};
