#include <QApplication>
#include <gtest/gtest.h>

#include "app/ui/WindowStart.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The windows are tested in the locale and with the dialogs the program gives itself at start.
  ModWindowStart::Install();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
