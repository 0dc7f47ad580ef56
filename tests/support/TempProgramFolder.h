#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/ScriptedPrompter.h"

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
  // Lines of a text file below the program folder ("Logs/20090331.log"); empty when missing.
  QStringList ReadLines(const QString& relative) const;

  ScriptedPrompter prompter;

 private:
  QTemporaryDir dir_;
};
