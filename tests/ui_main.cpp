#include <QApplication>
#include <gtest/gtest.h>

#include "app/ui/WindowStart.h"
#include "data/FileModes.h"
#include "data/Messages.h"
#include "report/DesktopPorts.h"

namespace {

// The windows are tested in the locale and with the dialogs the program gives itself at start, given
// again before each test: a test that replaced a port with its own answers takes them away after it,
// leaving none, and the tests after it in the same process (a run of several suites) met no file
// dialog at all.
class ProgramStart : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetOpenFileChooser({});
    DesktopPorts::SetFileOpener({});
    ModWindowStart::Install();
    // The file creation mask of the program's start, whatever a test before this one left.
    FileModes::UseAllowedBits(0700);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStart);
  // A box shown while a write is held stops every other copy's writes until it is answered.
  ModCommon::WatchBoxesInWrites([](const QString& text) {
    ADD_FAILURE() << "a message box inside a write transaction: " << text.toStdString();
  });
  return RUN_ALL_TESTS();
}
