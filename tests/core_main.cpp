#include <QCoreApplication>
#include <gtest/gtest.h>

#include "data/FileModes.h"
#include "data/Messages.h"

namespace {

// Every test starts under the file creation mask the program gives itself at its start, whichever
// test ran before it in this process: one that prepared a folder opened to a group, or set a mask
// of its own, would otherwise decide the modes of the files the next test makes.
class ProgramMask : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { FileModes::UseAllowedBits(0700); }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramMask);
  // A box shown while a write is held stops every other copy's writes until it is answered.
  ModCommon::WatchBoxesInWrites([](const QString& text) {
    ADD_FAILURE() << "a message box inside a write transaction: " << text.toStdString();
  });
  return RUN_ALL_TESTS();
}
