/*
 * Keeps a strip of captions in step with the loaded windows, which it reaches only through the
 * host. Adding or clicking a tab runs through Select and Click into ActivateTab, which moves the
 * current caption into the previous one and then shows the window. Closing works the other way:
 * the host unloads a window, whose own unload handling calls RemoveTab, and that brings another
 * tab forward. Tab positions are 1-based, with 0 for none, while the list beneath is 0-based.
 * Without a host the window list is empty, so the loops over it never reach a host call.
 */
#include "widgets/TabManager.h"

namespace ModTabManager {

bool IsAssetCardCaption(const QString& caption) {
  return caption == QStringLiteral("固定资产增加") || caption == QStringLiteral("修改固定资产") ||
         caption == QStringLiteral("新增固定资产");
}

std::vector<WindowHost::Window> TabManager::Windows() const {
  return host_ ? host_->LoadedWindows() : std::vector<WindowHost::Window>{};
}

QString TabManager::CaptionAt(int position) const {
  return position >= 1 && position <= tabs_.size() ? tabs_.at(position - 1) : QString();
}

bool TabManager::BringNamedToFront(const QString& formName) {
  for (const WindowHost::Window& w : Windows()) {
    if (w.name == formName) {
      host_->BringToFront(w.id);
      return true;
    }
  }
  return false;
}

bool TabManager::UnloadNamed(const QString& formName) {
  for (const WindowHost::Window& w : Windows()) {
    if (w.name == formName) {
      host_->Unload(w.id);
      return true;
    }
  }
  return false;
}

// The 1-based position of the caption, or 0 when it has no tab, so callers can test the result
// against 0 and must subtract 1 before indexing the list.
int TabManager::FindTab(const QString& caption) const {
  const qsizetype i = tabs_.indexOf(caption);
  return i < 0 ? 0 : static_cast<int>(i) + 1;
}

// The position is stored before Click runs, so Click finds it already selected and does not
// announce the strip's change a second time.
void TabManager::Select(int position) {
  selected_ = position;
  if (host_) host_->StripChanged();
  // Selecting a tab from code raises the strip's click, as a user's click does.
  Click(position);
}

// A position outside the strip is ignored. A click on the tab already selected still goes on to
// ActivateTab, which then shows its window again without touching the captions.
void TabManager::Click(int position) {
  if (tabs_.isEmpty() || position < 1 || position > tabs_.size()) return;
  if (selected_ != position) {
    selected_ = position;
    if (host_) host_->StripChanged();
  }
  ActivateTab(tabs_.at(position - 1), true);
}

// Because CurrentCaption survives, adding a tab with that same caption afterwards selects it and
// shows its window but leaves PreviousCaption as it was.
void TabManager::ClearTabs() {
  tabs_.clear();
  selected_ = 0;
  if (host_) host_->StripChanged();
}

// Captions are the keys of the strip, so a new caption that already has a tab is refused, as is an
// old one without a tab. Both remembered captions follow the change, or closing a window would
// later look for a name no tab carries.
void TabManager::RenameTab(const QString& oldCaption, const QString& newCaption) {
  const int i = FindTab(oldCaption);
  if (i == 0 || oldCaption == newCaption || FindTab(newCaption) != 0) return;
  tabs_[i - 1] = newCaption;
  if (CurrentCaption == oldCaption) CurrentCaption = newCaption;
  if (PreviousCaption == oldCaption) PreviousCaption = newCaption;
  if (host_) host_->StripChanged();
}

// A caption gets one tab at most: a second call for it activates the existing tab instead of
// adding another.
void TabManager::AddTab(const QString& caption) {
  if (FindTab(caption) == 0) {
    tabs_ << caption;
    if (host_) host_->StripChanged();
    Select(static_cast<int>(tabs_.size()));
  } else {
    ActivateTab(caption, true);
  }
}

void TabManager::RemoveTab(QString caption, bool activateNext) {
  const int i = FindTab(caption);
  if (i == 0) return;
  tabs_.removeAt(i - 1);
  if (selected_ == i) {
    selected_ = 0;
  } else if (selected_ > i) {
    // The tabs after the removed one move down a place: with the third of three selected, removing
    // the first leaves position 2, still the same tab.
    --selected_;
  }
  if (host_) host_->StripChanged();
  if (!activateNext || tabs_.isEmpty()) return;
  if (PreviousCaption != caption) {
    ActivateTab(PreviousCaption, true);
  } else {
    // The previous caption is the one just removed, so there is nothing to go back to and the
    // first remaining tab is taken.
    ActivateTab(tabs_.first(), true);
  }
}

void TabManager::ActivateTab(QString caption, bool showForm) {
  if (caption != CurrentCaption && FindTab(caption) != 0) {
    // Both captions must be set before Select, which comes back into this method through Click.
    // That inner call finds the caption already current, skips this block and shows the window,
    // which ends the recursion. It passes true for showForm, so a change of selection shows the
    // window even when the outer call passed false.
    PreviousCaption = CurrentCaption;
    CurrentCaption = caption;
    const int position = FindTab(caption);
    if (position != selected_) Select(position);
    const QString selectedCaption = CaptionAt(selected_);
    // The fixed-asset windows are brought forward as they are, by window name.
    if (IsAssetCardCaption(selectedCaption)) {
      BringNamedToFront(QStringLiteral("frmGDZCEdit"));
      return;
    }
    if (selectedCaption == AssetCutCaption) {
      BringNamedToFront(QStringLiteral("frmGDZCCut"));
      return;
    }
  }
  if (showForm) ShowFormByCaption(caption);
}

void TabManager::ShowFormByCaption(const QString& caption) {
  const std::vector<WindowHost::Window> windows = Windows();
  for (const WindowHost::Window& w : windows) {
    if (!w.isChild || w.caption != caption) continue;
    // The only window besides the main window fills it.
    if (w.minimized || windows.size() == 1) host_->Maximize(w.id);
    host_->BringToFront(w.id);
    return;
  }
}

void TabManager::CloseCurrentTab() {
  if (PopupTab < 1 || PopupTab > tabs_.size()) return;
  CloseFormByCaption(CaptionAt(PopupTab));
}

void TabManager::CloseOtherTabs() {
  const QString caption = CaptionAt(PopupTab);
  // Unloading runs each window's own handling before it returns, so the flag stands for that
  // handling to read during the whole sweep and is cleared only after the last window.
  ClosingOthers = true;
  CloseOtherForms(caption);
  ClosingOthers = false;
}

void TabManager::CloseFormByCaption(const QString& caption) {
  // The tab under the last mouse press, not the caption passed in, decides whether a fixed-asset
  // window is unloaded by its name; otherwise the caption picks the child window.
  const QString popupCaption = CaptionAt(PopupTab);
  if (IsAssetCardCaption(popupCaption)) {
    UnloadNamed(QStringLiteral("frmGDZCEdit"));
    return;
  }
  if (popupCaption == AssetCutCaption) {
    UnloadNamed(QStringLiteral("frmGDZCCut"));
    return;
  }
  for (const WindowHost::Window& w : Windows()) {
    if (!w.isChild || w.caption != caption) continue;
    // The window brought back by the closing one's tab removal returns maximised.
    SetChildrenState(StateMinimized);
    host_->Unload(w.id);
    return;
  }
}

void TabManager::CloseOtherForms(const QString& keepCaption) {
  // The loop walks a copy because each unload can change the host's list, and each window is
  // looked up again by id before it is touched.
  const std::vector<WindowHost::Window> snapshot = Windows();
  for (const WindowHost::Window& w : snapshot) {
    // An earlier unload may have taken this window with it.
    bool stillLoaded = false;
    for (const WindowHost::Window& now : Windows()) stillLoaded = stillLoaded || now.id == w.id;
    if (!stillLoaded || w.caption == keepCaption) continue;
    if (w.isChild) {
      host_->Unload(w.id);
    } else if (w.caption == AssetCutCaption) {
      UnloadNamed(QStringLiteral("frmGDZCCut"));
    }
  }
}

void TabManager::SetChildrenState(int state) {
  for (const WindowHost::Window& w : Windows()) {
    if (w.isChild) host_->SetState(w.id, state);
  }
}

// Built on the first call and shared by the free functions below; its host has to be set through
// SetHost before windows can be shown or closed.
TabManager& Instance() {
  static TabManager manager;
  return manager;
}

int FindTab(const QString& caption) { return Instance().FindTab(caption); }
void AddTab(const QString& caption) { Instance().AddTab(caption); }
void RemoveTab(QString caption, bool activateNext) { Instance().RemoveTab(caption, activateNext); }
void ActivateTab(QString caption, bool showForm) { Instance().ActivateTab(caption, showForm); }
void ShowFormByCaption(const QString& caption) { Instance().ShowFormByCaption(caption); }
void CloseCurrentTab() { Instance().CloseCurrentTab(); }
void CloseOtherTabs() { Instance().CloseOtherTabs(); }
void CloseFormByCaption(const QString& caption) { Instance().CloseFormByCaption(caption); }
void CloseOtherForms(const QString& keepCaption) { Instance().CloseOtherForms(keepCaption); }
void SetChildrenState(int state) { Instance().SetChildrenState(state); }
bool ClosingOthers() { return Instance().ClosingOthers; }

}  // namespace ModTabManager
