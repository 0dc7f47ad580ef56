#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/OpenSet.h"
#include "support/ScriptedPrompter.h"

// Closes any open set and forgets the user, the computer's name, the clock and the program folder a
// test set, so that the next test starts from nothing.
void ForgetProgramState();

// A test fixture with a fresh program folder in a temporary directory, made by the program's own
// start-up code (configuration and template databases included), a scripted prompter, a fixed
// clock, and no open set. Everything is undone when the test ends.
class TempProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Root() const { return dir_.path(); }
  QString PathOf(const QString& relative) const { return dir_.filePath(relative); }
  // A year file of a set, made from the template as a new set's would be; its path.
  QString MakeSetFile(const QString& setName, int year) const;
  // Makes the set 演示's 2009 year file, puts it into the state and opens it as the current set;
  // false (the test has failed) when it cannot be opened.
  bool OpenDemoSet(const SetState& state = SetState{}) const;
  // Lines of a text file below the program folder ("Logs/20090331.log"); empty when missing.
  QStringList ReadLines(const QString& relative) const;
  // The bytes of a file; "<missing>" when it cannot be read.
  static QByteArray ReadBytes(const QString& path);
  // The line, with the CR that ends it, by which a set's list of backups names the file at `path`:
  // below the program folder where it lies there ("Back/演示/x.bak"), else its whole path.
  QString ListedLine(const QString& path) const;
  // Logs on a user of the role (named "用户<role>", id the role's digit); TearDown logs him off.
  static void LogOn(int role);

  ScriptedPrompter prompter;

 private:
  QTemporaryDir dir_;
};

// The same with the supervisor logged on and the set 演示's 2009 year open: where the tests of what
// is done to an open set start.
class SupervisorOnDemoSet : public TempProgramFolder {
 protected:
  void SetUp() override;
};
