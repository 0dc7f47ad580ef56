#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Other programs this one starts and does not wait for: the updaters, the downloader, the import
// tool and the desktop's calculator and text editor. Nothing pretends to have run: a program that
// is not there is reported by the caller.
namespace ModProcess {

// Starts the program detached with the arguments; false when it could not be started.
bool Start(const QString& program, const QStringList& arguments = {});

using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Replaces how programs are started (tests record the calls); an empty launcher restores it.
void SetLauncher(Launcher launcher);

// True when the path names an executable file.
bool IsProgram(const QString& path);

}  // namespace ModProcess

// Where the companion programs live below the program folder.
namespace ExternalPrograms {

QString Updater();         // <p>/Update/SysLoad: installs a downloaded upgrade
QString ManagerUpdater();  // <p>/Update/ManagerSysLoad: the management end's updater
QString Downloader();      // <p>/DownLoad: fetches upgrades in the background
QString ImportTool();      // <p>/ImportFromXml_Net: imports opening balances

// The desktop calculators and text editors the program knows, in the order they are looked for.
QStringList CalculatorNames();
QStringList TextEditorNames();
// The first desktop calculator or text editor found on the search path; "" when there is none.
QString Calculator();
QString TextEditor();

}  // namespace ExternalPrograms
