#pragma once

#include <QString>
#include <functional>

// The running program's own state: how it ends, where its help file is, and the program-wide
// flags the windows share.
namespace ModApp {

// Ends the program: every window goes without further questions. Callers return at once after
// calling it. Tests install their own handler to watch for it.
void EndProgram(int exitCode = 0);
// True once EndProgram has been called (the start-up reads it before entering the event loop).
bool IsEnding();
int ExitCode();
using EndHandler = std::function<void(int exitCode)>;
// Replaces what EndProgram does; an empty handler restores the real one. Resets IsEnding.
void SetEndHandler(EndHandler handler);

// The application's help file, <p>/WPLHelp.chm once the logon has set it.
QString HelpFile();
void SetHelpFile(const QString& path);

}  // namespace ModApp

namespace ModCommon {

// While 1, closing a keyboard-wizard window only hides it; set to 0 before every window is
// unloaded for a restart, so that they really go.
int KeepWizardsLoaded();
void SetKeepWizardsLoaded(int value);

}  // namespace ModCommon
