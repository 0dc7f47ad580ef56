/*
 * Starts other programs detached, through one replaceable launcher, and works out where they are.
 * Start uses the launcher kept by Installed if one is set and QProcess otherwise. The companion
 * programs have fixed paths below the program folder, returned without a look at whether the file
 * exists, which IsProgram can answer; the desktop tools are searched for by name.
 */
#include "admin/ExternalPrograms.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "data/ProgramFolder.h"

namespace ModProcess {
namespace {

// A static inside the function is made on first use, so SetLauncher and Start share one launcher
// whatever order the program's globals are set up in. An empty one tests as false.
Launcher& Installed() {
  static Launcher launcher;
  return launcher;
}

}  // namespace

bool Start(const QString& program, const QStringList& arguments) {
  if (Installed()) return Installed()(program, arguments);
  return QProcess::startDetached(program, arguments);
}

void SetLauncher(Launcher launcher) { Installed() = std::move(launcher); }

bool IsProgram(const QString& path) {
  const QFileInfo info(path);
  // Folders usually carry the execute permission too, so isFile is needed to rule them out.
  return info.isFile() && info.isExecutable();
}

}  // namespace ModProcess

namespace ExternalPrograms {
namespace {

// The order of the names is the order of preference: with kcalc and xcalc both installed, kcalc is
// returned.
QString FirstOnPath(const QStringList& names) {
  for (const QString& name : names) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

}  // namespace

QString Updater() { return ProgramFolder::Path() + QStringLiteral("/Update/SysLoad"); }
QString ManagerUpdater() { return ProgramFolder::Path() + QStringLiteral("/Update/ManagerSysLoad"); }
QString Downloader() { return ProgramFolder::Path() + QStringLiteral("/DownLoad"); }
QString ImportTool() { return ProgramFolder::Path() + QStringLiteral("/ImportFromXml_Net"); }

QStringList CalculatorNames() {
  return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
          QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QStringList TextEditorNames() {
  return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
          QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
          QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")};
}

QString Calculator() { return FirstOnPath(CalculatorNames()); }

QString TextEditor() { return FirstOnPath(TextEditorNames()); }

}  // namespace ExternalPrograms
