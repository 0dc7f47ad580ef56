#pragma once

class QMenu;
class QString;
class QTabBar;
class QWidget;

// What a window may ask of the main window. The main window stands above every window, so a window
// does not include it: it asks this port, which the main window fills when it is built.
class MainWindowPort {
 public:
  // Refills the three panels of the status bar.
  virtual void ShowStatusBar() = 0;
  // A popup menu by its control name ("MnuInput"); nullptr when there is none.
  virtual QMenu* PopupMenu(const QString& name) const = 0;
  // The tab strip of the open windows.
  virtual QTabBar* TabStrip() const = 0;
  // Whether the installation upgrades itself (the minute timer then runs the downloader).
  virtual void SetAutoUpdate(bool automatic) = 0;
  // Every window goes and the shared connection is closed, without the question a close asks.
  virtual void UnloadWithoutAsking() = 0;

 protected:
  ~MainWindowPort() = default;
};

namespace ModMainWindow {

// The loaded main window, as itself and as the port; the main window calls it when it is built.
void Fill(QWidget* window, MainWindowPort* port);
// The main window, the owner of the dialogs opened without one; nullptr while there is none.
QWidget* Window();
// The port; nullptr while there is no main window.
MainWindowPort* Port();

}  // namespace ModMainWindow
