#include "report/DesktopPorts.h"

namespace DesktopPorts {
namespace {

SaveFileChooser& Chooser() {
  static SaveFileChooser chooser;
  return chooser;
}

FileOpener& Opener() {
  static FileOpener opener;
  return opener;
}

}  // namespace

void SetSaveFileChooser(SaveFileChooser chooser) { Chooser() = std::move(chooser); }
void SetFileOpener(FileOpener opener) { Opener() = std::move(opener); }
bool HasSaveFileChooser() { return static_cast<bool>(Chooser()); }
bool HasFileOpener() { return static_cast<bool>(Opener()); }

QString ChooseSaveFile(const QString& caption, const QString& suggestedPath, const QString& filter) {
  return Chooser() ? Chooser()(caption, suggestedPath, filter) : suggestedPath;
}

bool OpenWithDesktop(const QString& path) { return Opener() ? Opener()(path) : false; }

}  // namespace DesktopPorts
