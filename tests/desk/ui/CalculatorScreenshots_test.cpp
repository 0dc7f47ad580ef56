// Pictures of 累加器, saved when QUORVANE_SCREENSHOTS names a folder: as it opens, and with a
// column of amounts added up and one more being typed. They are for looking at, not assertions.

#include "CalculatorFixture.h"
#include "app/ui/AppWindows.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace CalculatorDriver;

TEST(CalculatorScreenshots, OpenedAndAddingUp) {
  ScriptedPrompter prompter;
  frmCalculator calculator;
  calculator.show();
  QApplication::processEvents();
  AppWindows::Screenshot(&calculator, QStringLiteral("frmCalculatorOpened"));

  Keys(&calculator, "1250.5+86.4+3200+19.99+");
  Click(&calculator, "btnMinus");
  Keys(&calculator, "120=");
  Click(&calculator, "btnAdd");
  Keys(&calculator, "99999999999.99");
  QApplication::processEvents();
  AppWindows::Screenshot(&calculator, QStringLiteral("frmCalculatorAdding"));
  SUCCEED();
}

}  // namespace
