#pragma once

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QWidget;

// Windows that see every key before their controls do: Enter moves the focus on as Tab would (a
// focused button is pressed instead), Esc runs the window's cancel.
namespace ModDialogKeys {

// Enter walks the window's controls; a non-empty `onEscape` is what Esc runs there, an empty one
// leaves Esc to the window.
void Install(QWidget* window, std::function<void()> onEscape);
// The one rule of every window with a close key (关闭(F12), 取消(F12)): F12 and Esc both run `close`,
// anywhere in the window. Esc in a grid's open cell editor still takes the edit back first.
void CloseKeys(QWidget* window, std::function<void()> close);
void Uninstall(QWidget* window);
// A window's own function keys (F3 保存, F12 关闭) win over the main window's shortcuts while the
// window has the focus: the ShortcutOverride of such an unmodified key is accepted. True when it was.
bool ClaimPlainKeys(QKeyEvent* key, std::initializer_list<int> keys);

// Whether the widget is, or lies inside, a grid's open cell editor: Esc there takes the edit back
// and does not reach the window. The grid sits above this kit and hands its test in when the first
// grid is built; until then no widget is one.
using CellEditorTest = std::function<bool(const QWidget* widget)>;
void SetCellEditorTest(CellEditorTest test);

}  // namespace ModDialogKeys

namespace ModSendKey {

// The Tab the user would press: the focus moves to the next control of the window.
void SendTab(QWidget* window);
// When the window's active control is disabled or not a tab stop, moves the focus on.
void SkipNoTabStop(QWidget* window);

}  // namespace ModSendKey

namespace ModCommon {

// Enter (13) puts the focus on the control; the flag comes back unchanged for the caller to keep.
bool EnterToFocus(int key, QWidget* control, bool flag);

}  // namespace ModCommon
