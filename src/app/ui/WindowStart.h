#pragma once

// What the program gives its windows before the first one opens: the Chinese locale and Qt's own
// dialogs (see ProgramLocale.h), dialogs of fixed size that keep it (see FixedDialogs.h), and the
// desktop's file dialogs and file opener behind the ports
// the core asks (see grid/ui/DesktopServices.h), the rule of rights the window registry asks before
// it builds a window, and the program's own icon. The window tests start from the same.
namespace ModWindowStart {

// Called once, after the application object exists; calling it again changes nothing.
void Install();

}  // namespace ModWindowStart
