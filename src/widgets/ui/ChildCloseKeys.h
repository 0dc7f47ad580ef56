#pragma once

class QMainWindow;
class QWidget;

// The keys that close child windows of the main window. Ctrl+F4 closes whichever child window is in
// front, as in every program with windows inside a main window; F12 is the 关闭(F12) of the lists
// whose design gives them no key of their own (their neighbours' dialogs and lists all close on it).
namespace ModChildKeys {

// Ctrl+F4 anywhere in the main window closes its active child window the way its close box does
// (a window with unsaved work asks first). Installed once per main window.
void InstallCloseChild(QMainWindow* main);

// F12 while the keys are in the child window closes it the way its close box does.
void CloseOnF12(QWidget* window);
// Ctrl+F4 for a window of its own beside the main window (the memos), where the main window's key
// does not reach. Never for a child window: two keys for one press leave it to neither.
void CloseOwnWindowOnCtrlF4(QWidget* window);

}  // namespace ModChildKeys
