#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

// The commands of the main window's menus and popup menus: their checks, with the exact messages,
// and the windows they open. A command whose window another part of the program builds is
// available once that window's factory is registered (ModWindows::RegisterFactory); until then
// its menu item stays disabled.
namespace ModMainCommands {

// The windows (form names) a command opens; empty for commands that need none.
QStringList Needs(const QString& control);
// Whether the command can run now: every window it needs can be built, and any program or
// address it needs is there.
bool IsAvailable(const QString& control);
// Runs the command named by its control.
void Run(const QString& control);

// Work that needs the network service, asked for while none is set up (no DB/Config/config.txt):
// the user is told so, with `offline` (what serves offline, or an empty text), and true is
// returned, so that nothing waits on a network that is not there.
bool RefusedOffline(const QString& work, const QString& offline);

// 系统升级, also offered by the system page.
void SystemUpgrade();
// After the new fiscal year was made: every window goes (the keyboard wizards too) and the user
// is back at the logon with no set open, to choose the new year.
void ReturnToLogonAfterNewYear();
// The parameters dialog of the open set (修改账套), opened in its update mode.
void EditWrapParameters();

// 备份与恢复 of the menu and the system page: refused to a role that may not, then the question and
// closing of the data windows, then the backup window.
void OpenBackupRestore();

// The upgrade from a removable drive (system upgrade in mode 2); none until the upgrade part of
// the program provides it. Returns false after telling the user why it did not copy an upgrade.
using DriveUpgrade = std::function<bool(const QString& passport, const QString& version)>;
void SetDriveUpgrade(DriveUpgrade upgrade);

// How addresses are opened in the user's browser (tests watch it); empty restores the desktop's.
using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QString& address);

}  // namespace ModMainCommands
