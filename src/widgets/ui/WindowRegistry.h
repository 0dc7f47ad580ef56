#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The program's windows, found by form name (the widget's objectName, e.g. "frmBillNew") and by
// caption (its windowTitle). A window is "loaded" from Register (its construction) until its
// unload; child windows live in the main window's MDI area and carry a tab in the tab strip.
//
// Windows of other parts of the program plug in through factories: a menu command or page label
// that opens a window is enabled once a factory for that form name is registered (see
// WindowCatalog.cpp). Commands pass values to the windows they open through Qt properties of the
// same names ("SearchMode", "Mode", "FromZCFZB", ...), the tip label "lblTip", and invokable
// methods ("DoNew").
namespace ModWindows {

// Every window of the program registers itself when it is created; it is unregistered by its
// unload (or, at the latest, its destruction).
void Register(QWidget* form);
void Unregister(QWidget* form);
bool IsRegistered(const QWidget* form);

// Loaded windows in load order, the main window and hidden windows included.
QList<QWidget*> LoadedWindows();
// The first loaded window of that name (case counts); nullptr when none.
QWidget* FindLoaded(const QString& name);

// Whether the window lives inside the main window, and its frame there.
bool IsChild(const QWidget* form);
QMdiSubWindow* FrameOf(const QWidget* form);
// Runs `activated` each time the window's frame becomes the main window's active child. Hooked once
// per window (later calls do nothing); false while the window has no frame in an area yet.
bool WatchActivation(QWidget* form, const std::function<void()>& activated);

// Factories of the windows other parts of the program build.
using Factory = std::function<QWidget*(QWidget* parent)>;
void RegisterFactory(const QString& name, Factory factory);
bool HasFactory(const QString& name);
void RemoveFactory(const QString& name);
// Creates the window by its factory; nullptr when there is none, and when the current user's role
// may not run what the window is for (he has been told).
QWidget* Create(const QString& name, QWidget* parent);
// The rule Create asks before it builds a window: false when the current user may not open it (the
// rule has told him why). The rights lie above this kit; the shell hands the rule in at start.
using OpenRule = std::function<bool(const QString& name)>;
void SetOpenRule(OpenRule rule);

// The main window's MDI area, where child windows open.
void SetMdiArea(QMdiArea* area);
QMdiArea* MdiArea();

// Opens the form as a child window of the main window: registered, shown, and given its tab.
// Returns its frame; nullptr when there is no main window.
QMdiSubWindow* AddChild(QWidget* form);

// Opens the form as a child window at its own size (the asset card) in front of the others, which
// keep their state while it is open (the area would restore the maximised one behind it). It
// stands centred in the visible part of the area where it fits, from the area's top left corner
// where it does not (the area scrolls; left to itself the area would put it beside the maximised
// windows, partly out of sight). Returns its frame; nullptr without a main window.
QMdiSubWindow* AddChildAtOwnSize(QWidget* form);

// Makes the child window in that frame the main window's active one, in front, and the one that
// gets the keys. A query dialog opens its window while the dialog is still over the main window:
// when the dialog goes, the main window gives the keys back to the control that had them last, and
// that control's window takes the front again unless it is the window brought forward last.
void BringToFront(QMdiSubWindow* frame);

// The child window of that name brought to the front: loaded by its factory when it is not loaded,
// shown, and maximised unless it is already. nullptr when it is neither loaded nor buildable.
QWidget* ShowChildFront(const QString& name);

// Unloads a window the way closing it does (it may refuse). True when it is gone.
bool Unload(QWidget* form);

// Closes the child windows that hold unsaved work (their property "IsChanged" is true) the way
// closing them does, so each asks what it must ("是否保存当前凭证？"). False as soon as one refuses;
// the rest stay open. Run before the program ends or the set is left.
bool UnloadChangedChildren();

// True while a child window's close is under way (activations it causes are not the user's).
bool IsChildClosing();

// Called back whenever a window is registered or unregistered (the main window's window menu).
void SetChangeListener(std::function<void()> listener);

}  // namespace ModWindows
