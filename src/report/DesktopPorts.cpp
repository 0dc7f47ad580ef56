/*
 * Keeps three replaceable functions, each in a function-local static that is built on first use,
 * so a setter can run even while other files' statics are still being initialised. The calls that
 * use them test the slot first, because calling an empty std::function throws, and otherwise give
 * a fixed answer. Setting a new function replaces the previous one.
 */
#include "report/DesktopPorts.h"

namespace DesktopPorts {
namespace {

SaveFileChooser& Chooser() {
  static SaveFileChooser chooser;
  return chooser;
}

OpenFileChooser& OpenChooser() {
  static OpenFileChooser chooser;
  return chooser;
}

FileOpener& Opener() {
  static FileOpener opener;
  return opener;
}

}  // namespace

void SetSaveFileChooser(SaveFileChooser chooser) { Chooser() = std::move(chooser); }
void SetOpenFileChooser(OpenFileChooser chooser) { OpenChooser() = std::move(chooser); }
void SetFileOpener(FileOpener opener) { Opener() = std::move(opener); }
bool HasSaveFileChooser() { return static_cast<bool>(Chooser()); }
bool HasOpenFileChooser() { return static_cast<bool>(OpenChooser()); }
bool HasFileOpener() { return static_cast<bool>(Opener()); }

QString ChooseSaveFile(const QString& caption, const QString& suggestedPath, const QString& filter) {
  return Chooser() ? Chooser()(caption, suggestedPath, filter) : suggestedPath;
}

QString ChooseOpenFile(const QString& caption, const QString& startPath, const QString& filter) {
  return OpenChooser() ? OpenChooser()(caption, startPath, filter) : QString();
}

bool OpenWithDesktop(const QString& path) { return Opener() ? Opener()(path) : false; }

}  // namespace DesktopPorts
