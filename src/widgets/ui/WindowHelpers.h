#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <utility>

class QFrame;
class QIcon;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

// Helpers every window leans on: looking through the loaded windows, closing groups of them,
// keeping child windows from shrinking too far, centring a dialog, the application icon.
namespace ModCommon {

// Either Enter key: the main keyboard's or the keypad's.
inline bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A child window other than the four picture pages (frmBook, frmSystem, frmReport, frmInitial).
bool HasDataWindow();
// Closes every child window, the opening-balance window (frmInitialData) last; the main window
// stays, and the picture pages too with `keepPages`. False when a window refused to close.
bool UnloadChildren(bool keepPages = false);
// Keeps a child window at least 5400 (10800 when wide) by 6800 twips while it is in normal state,
// and stretches its separator line across it. Nothing while the main window is minimised.
void KeepMinSize(QWidget* window, QWidget* separatorLine, bool wide);
// Closes every loaded window of that name and, when a caption is given, that caption (both
// compared without regard to case).
void UnloadForms(const QString& name, const QString& caption = QString());
// A loaded window has exactly this name.
bool IsFormLoaded(const QString& name);
// Shows a window made by name modally (a dialog runs its own loop; a plain window is modal for as
// long as it lives), then unloads it. Nothing happens for no window. The dialog's result
// (QDialog::Accepted, Rejected); Rejected for no window and for a window that is no dialog.
int ShowModalAndUnload(QWidget* window);
// A loaded child window has exactly this caption.
bool IsChildOpen(const QString& caption);
// A child window of another name is maximised (the resize handlers skip their layout then).
bool HasMaximizedChild(const QString& name);
// Centres a window on its screen. A window not shown yet is centred as it shows, at the size its
// layout gives it then (before, it has a new widget's small default size).
void CenterForm(QWidget* window);
// The icon file <p>/Wpl.ico; the program's own icon when it cannot be read.
QIcon GetIcon(const QString& name = QString());
// Where the program's own icon comes from: the shell's skin draws it and hands it in at start;
// without one a window whose icon file cannot be read has no icon.
using IconSource = std::function<QIcon()>;
void SetProgramIconSource(IconSource source);
// A dialog of fixed size with a title bar and a close button only, under the program's icon.
void MakeFixedDialog(QWidget* dialog);
// No context menu for this control while hooked; unhooking gives it back its own behaviour.
void HookNoContextMenu(QWidget* control);
void UnhookNoContextMenu(QWidget* control);

// A list page as the chart window has it: white, with a bold heading (control `labelName`) over a
// rule (Line1), both children of the page for its own layout to place.
std::pair<QLabel*, QFrame*> MakePageHeading(QWidget* page, const QString& labelName, const QString& text);

// A key pressed without Shift, Ctrl or Alt: the lists' function keys answer only those.
bool IsPlainKey(const QKeyEvent* key);
// Select all, copy, cut, undo and redo: the editing shortcuts of a text box, which type no character.
// Told by the platform's key bindings, not by the character the key event carries (Ctrl+A brings 1
// on X11, "a" elsewhere), so that no character filter takes them for typing.
bool IsEditingShortcut(const QKeyEvent* key);
// The character code a key press carries, as the key filters take it (Backspace 8, Enter 13); -1
// for keys that carry no character (arrows, Tab, Esc and the like) and for the editing shortcuts
// that type nothing (select all, copy, cut, undo, redo), which pass untouched. Every paste key counts
// as the paste character (Ctrl+V, 22), so a filter that refuses it refuses a paste however it is asked for.
int KeyCode(const QKeyEvent* key);

// The font of a page's heading (宋体, 12 points, bold).
void SetHeadingFont(QLabel* title);
// A window's button: named, never pressed by Enter as the default, at least `minimumWidth` pixels
// wide (a report window's button row: 110).
QPushButton* MakeRowButton(const char* name, const QString& text, QWidget* parent, int minimumWidth = 110);
// Each key, pressed without a modifier anywhere in the window, clicks its button while that
// button is shown and enabled (the paging keys F5-F8 of the report windows).
void BindKeysToButtons(QWidget* window, std::initializer_list<std::pair<Qt::Key, QPushButton*>> keys);

// Twips (1/1440 inch) as pixels of a 96 dpi screen.
inline constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

}  // namespace ModCommon

namespace ModColor {
// The colour hook every window calls on load; colours are the windows' own, so it does nothing.
void SetFormColor(QWidget* window);
}  // namespace ModColor
