#include "widgets/ui/MainWindowPort.h"

#include <QPointer>
#include <QWidget>

namespace ModMainWindow {

namespace {

struct Loaded {
  // Emptied by the main window's destruction, as the port then goes with it.
  QPointer<QWidget> window;
  MainWindowPort* port = nullptr;
};

Loaded& TheLoaded() {
  static Loaded loaded;
  return loaded;
}

}  // namespace

void Fill(QWidget* window, MainWindowPort* port) { TheLoaded() = {window, port}; }

QWidget* Window() { return TheLoaded().window.data(); }

MainWindowPort* Port() { return TheLoaded().window ? TheLoaded().port : nullptr; }

}  // namespace ModMainWindow
