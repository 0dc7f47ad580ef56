#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// The tab strip of open windows: one tab per child window of the main window, keyed and labelled
// by the window's caption, and the bookkeeping of which window was current before, so that
// closing one brings back the previous one. Plain state: the windows are reached through a host
// that the window layer provides.
namespace ModTabManager {

// Window states, as SetChildrenState takes them.
inline constexpr int StateNormal = 0;
inline constexpr int StateMinimized = 1;
inline constexpr int StateMaximized = 2;

// What the bookkeeping needs of the loaded windows.
class WindowHost {
 public:
  struct Window {
    quintptr id = 0;
    QString name;     // the form name, e.g. "frmBillNew"
    QString caption;
    bool isChild = false;  // lives inside the main window
    bool minimized = false;
  };

  virtual ~WindowHost() = default;
  // Every loaded window but the main window, hidden ones included, in load order.
  virtual std::vector<Window> LoadedWindows() const = 0;
  virtual void Maximize(quintptr id) = 0;
  virtual void BringToFront(quintptr id) = 0;
  // Unloads the window; its own unload handling (RemoveTab among it) runs before this returns.
  // A window may refuse.
  virtual void Unload(quintptr id) = 0;
  virtual void SetState(quintptr id, int state) = 0;
  // The tabs or the selected tab changed (the window layer redraws the strip).
  virtual void StripChanged() {}
};

class TabManager {
 public:
  void SetHost(WindowHost* host) { host_ = host; }

  // The strip.
  const QStringList& Tabs() const { return tabs_; }
  int SelectedTab() const { return selected_; }  // 1-based; 0 when none
  // The strip's click (a user's, or the one that selecting a tab from code raises).
  void Click(int position);
  // Empties the strip (the main window's load); the bookkeeping below stays.
  void ClearTabs();
  // A child window changed its caption: its tab follows.
  void RenameTab(const QString& oldCaption, const QString& newCaption);

  // The bookkeeping, kept for the whole run of the program.
  QString CurrentCaption;
  QString PreviousCaption;
  int PopupTab = 0;  // 1-based tab under the last mouse press on the strip; 0 beside every tab
  bool ClosingOthers = false;

  int FindTab(const QString& caption) const;
  void AddTab(const QString& caption);
  void RemoveTab(QString caption, bool activateNext);
  // Captions are taken by value: callers pass the bookkeeping's own captions, which these change.
  void ActivateTab(QString caption, bool showForm);
  void ShowFormByCaption(const QString& caption);
  void CloseCurrentTab();
  void CloseOtherTabs();
  void CloseFormByCaption(const QString& caption);
  void CloseOtherForms(const QString& keepCaption);
  void SetChildrenState(int state);

 private:
  void Select(int position);
  std::vector<WindowHost::Window> Windows() const;
  bool BringNamedToFront(const QString& formName);
  bool UnloadNamed(const QString& formName);
  QString CaptionAt(int position) const;

  WindowHost* host_ = nullptr;
  QStringList tabs_;
  int selected_ = 0;
};

// The captions of the fixed-asset windows, which the strip reaches by window name.
bool IsAssetCardCaption(const QString& caption);  // 固定资产增加, 修改固定资产, 新增固定资产
inline const QString AssetCutCaption = QStringLiteral("固定资产减少");

// The program's one strip.
TabManager& Instance();

// The operations every window calls, on the program's strip.
int FindTab(const QString& caption);
void AddTab(const QString& caption);
void RemoveTab(QString caption, bool activateNext);
void ActivateTab(QString caption, bool showForm);
void ShowFormByCaption(const QString& caption);
void CloseCurrentTab();
void CloseOtherTabs();
void CloseFormByCaption(const QString& caption);
void CloseOtherForms(const QString& keepCaption);
void SetChildrenState(int state);
bool ClosingOthers();

}  // namespace ModTabManager
