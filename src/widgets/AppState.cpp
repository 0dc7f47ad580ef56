/*
 * Keeps the program-wide state in function-local statics, created on first use and so ready
 * however early they are asked for.
 */
#include "widgets/AppState.h"

#include <QCoreApplication>

namespace {

struct EndState {
  bool ending = false;
  int exitCode = 0;
  ModApp::EndHandler handler;
};

EndState& Ending() {
  static EndState state;
  return state;
}

QString& HelpPath() {
  static QString path;
  return path;
}

int& WizardsFlag() {
  static int flag = 0;
  return flag;
}

}  // namespace

namespace ModApp {

void EndProgram(int exitCode) {
  EndState& state = Ending();
  // Set before the handler runs, so code called from it already sees IsEnding() as true.
  state.ending = true;
  state.exitCode = exitCode;
  if (state.handler) {
    state.handler(exitCode);
    return;
  }
  // Leaving the event loop ends the program; before it runs, the start-up reads IsEnding().
  QCoreApplication::exit(exitCode);
}

bool IsEnding() { return Ending().ending; }
int ExitCode() { return Ending().exitCode; }

void SetEndHandler(EndHandler handler) {
  Ending().handler = std::move(handler);
  // Starts afresh with the new handler: after EndProgram(3), ExitCode() is 0 again and IsEnding()
  // false.
  Ending().ending = false;
  Ending().exitCode = 0;
}

QString HelpFile() { return HelpPath(); }
void SetHelpFile(const QString& path) { HelpPath() = path; }

}  // namespace ModApp

namespace ModCommon {

int KeepWizardsLoaded() { return WizardsFlag(); }
void SetKeepWizardsLoaded(int value) { WizardsFlag() = value; }

}  // namespace ModCommon
