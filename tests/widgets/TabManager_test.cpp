/*
 * Drives the tab strip against a fake set of windows and checks which tab is current, which was
 * current before, and which window is brought forward. Calls run both ways: opening or unloading a
 * child in FakeWindows adds or removes its tab, and the strip answers by calling the fake back to
 * maximise, front or unload windows. The fake logs those calls, and tests clear a log just before
 * the step they judge. Tabs and windows are matched by caption, and tab positions count from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "widgets/TabManager.h"

namespace {

using ModTabManager::TabManager;
using ModTabManager::WindowHost;

// Windows that follow the program's window protocol: a child's load adds its tab, its unload
// removes it. Records what the strip asked of them.
class FakeWindows : public WindowHost {
 public:
  // Registers itself as the host at once, because the first AddTab already calls back into the
  // windows.
  explicit FakeWindows(TabManager& strip) : strip_(strip) { strip_.SetHost(this); }

  // The window is recorded before its tab is added, since AddTab activates the caption and the
  // strip looks the window up through LoadedWindows. Ids start at 1, which leaves 0 free to mean
  // no window. A window opened with child set to false gets no tab.
  quintptr Open(const QString& name, const QString& caption, bool child = true) {
    windows_.push_back({++next_, name, caption, child, false});
    if (child) strip_.AddTab(caption);
    return next_;
  }
  // The id must belong to a loaded window, as the search result is used without a check. The
  // reference holds only until the next Open or Unload, which may move the records.
  Window& Get(quintptr id) {
    return *std::find_if(windows_.begin(), windows_.end(), [id](const Window& w) { return w.id == id; });
  }
  bool IsLoaded(quintptr id) const {
    return std::any_of(windows_.begin(), windows_.end(), [id](const Window& w) { return w.id == id; });
  }

  // Hands out a copy, so the strip can walk the list while Unload takes windows out of the real
  // one.
  std::vector<Window> LoadedWindows() const override { return windows_; }
  void Maximize(quintptr id) override {
    maximized.push_back(id);
    Get(id).minimized = false;
  }
  void BringToFront(quintptr id) override { fronted.push_back(id); }
  // A refusing window returns before anything changes, so it keeps both its record and its tab.
  // Otherwise the tab goes first, while the window still counts as loaded, and the record after
  // it. The window is copied because RemoveTab calls back into this class before the caption and
  // record are done with.
  void Unload(quintptr id) override {
    if (refusing == id) return;
    const Window w = Get(id);
    closingOthers.push_back(strip_.ClosingOthers);
    if (w.isChild) strip_.RemoveTab(w.caption, true);
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [id](const Window& x) { return x.id == id; }),
                   windows_.end());
    unloaded.push_back(id);
  }
  // Only the minimised state is tracked; any other state clears the flag.
  void SetState(quintptr id, int state) override { Get(id).minimized = state == ModTabManager::StateMinimized; }

  std::vector<quintptr> maximized, fronted, unloaded;
  std::vector<bool> closingOthers;  // what windows asking before they close would read
  // Id of the one window that will not close; 0 matches none, as ids start at 1.
  quintptr refusing = 0;

 private:
  TabManager& strip_;
  std::vector<Window> windows_;
  quintptr next_ = 0;
};

class TabStrip : public ::testing::Test {
 protected:
  // Must stay declared before windows, whose constructor calls SetHost on it and which keeps a
  // reference to it.
  TabManager strip;
  FakeWindows windows{strip};
};

TEST_F(TabStrip, OpeningWindowsAddsTabsAndTracksThePreviousOne) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  EXPECT_EQ(strip.Tabs(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(strip.SelectedTab(), 2);
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("B"));
  EXPECT_EQ(strip.PreviousCaption, QStringLiteral("A"));
  // The only child beside the main window filled it when it opened.
  EXPECT_EQ(windows.maximized, std::vector<quintptr>{a});
}

// Unload removes the tab with activation on, so the strip goes back to A. The two captions thereby
// change places: A becomes current and the closed B is remembered as the previous one.
TEST_F(TabStrip, ClosingTheCurrentWindowBringsBackThePreviousOne) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  const quintptr b = windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  windows.fronted.clear();
  windows.Unload(b);
  EXPECT_EQ(strip.Tabs(), QStringList{QStringLiteral("A")});
  EXPECT_EQ(strip.SelectedTab(), 1);
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("A"));
  EXPECT_EQ(strip.PreviousCaption, QStringLiteral("B"));
  ASSERT_FALSE(windows.fronted.empty());
  EXPECT_EQ(windows.fronted.back(), a);
}

// With C current and B previous, closing B leaves no previous tab to return to, so the first tab,
// A, is chosen and C becomes the previous one. CloseCurrentTab works on PopupTab, not on the
// current caption.
TEST_F(TabStrip, ClosingAnotherTabActivatesTheFirstWhenThePreviousIsTheClosedOne) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  windows.Open(QStringLiteral("frmC"), QStringLiteral("C"));
  windows.maximized.clear();
  strip.PopupTab = 2;  // the right click was on B
  strip.CloseCurrentTab();
  EXPECT_EQ(strip.Tabs(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("A"));
  EXPECT_EQ(strip.PreviousCaption, QStringLiteral("C"));
  // Every child was minimised first, so the one brought back returns maximised.
  EXPECT_EQ(windows.maximized, std::vector<quintptr>{a});
}

// A caption identifies a tab, so a second AddTab selects the existing tab 1 instead of appending a
// third.
TEST_F(TabStrip, AddingACaptionTwiceOnlyBringsItsWindowForward) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  windows.fronted.clear();
  strip.AddTab(QStringLiteral("A"));
  EXPECT_EQ(strip.Tabs().size(), 2);
  EXPECT_EQ(strip.SelectedTab(), 1);
  EXPECT_EQ(windows.fronted.back(), a);
}

TEST_F(TabStrip, RemovingAnUnknownCaptionChangesNothing) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  strip.RemoveTab(QStringLiteral("Z"), true);
  EXPECT_EQ(strip.Tabs(), QStringList{QStringLiteral("A")});
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("A"));
}

// With no tab left there is nothing to activate and CurrentCaption keeps its old value. Whether a
// tab is open must therefore be read from Tabs().
TEST_F(TabStrip, RemovingTheLastTabKeepsItsCaptionCurrent) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.Unload(a);
  EXPECT_TRUE(strip.Tabs().isEmpty());
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("A"));
}

// Unlike closing the previous tab itself, closing the current one does not fall back to the first
// tab when the previous tab is missing: A stays unselected and C remains the current caption.
TEST_F(TabStrip, APreviousWindowThatIsGoneActivatesNothing) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  windows.Open(QStringLiteral("frmC"), QStringLiteral("C"));
  // C is current and B previous; B goes without activating anyone (not through the strip).
  strip.RemoveTab(QStringLiteral("B"), false);
  strip.RemoveTab(QStringLiteral("C"), true);
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("C"));
  EXPECT_EQ(strip.Tabs(), QStringList{QStringLiteral("A")});
  (void)a;
}

// The second argument forces the activation: without it, a caption that is already current brings
// nothing to the front.
TEST_F(TabStrip, ActivatingTheCurrentCaption) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.fronted.clear();
  strip.ActivateTab(QStringLiteral("A"), false);
  EXPECT_TRUE(windows.fronted.empty());
  strip.ActivateTab(QStringLiteral("A"), true);
  EXPECT_EQ(windows.fronted, std::vector<quintptr>{a});
}

// The window is fronted once, but the current caption is left alone, because there is no tab to go
// with it.
TEST_F(TabStrip, ActivatingACaptionWithoutTabStillShowsItsWindow) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  strip.RemoveTab(QStringLiteral("A"), false);  // a child window without its tab
  windows.fronted.clear();
  const QString current = strip.CurrentCaption;
  strip.ActivateTab(QStringLiteral("A"), true);
  EXPECT_EQ(strip.CurrentCaption, current);
  EXPECT_EQ(windows.fronted.size(), 1u);
}

TEST_F(TabStrip, ShowFormMaximisesOnlyAMinimisedWindowOrTheOnlyOne) {
  const quintptr a = windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  windows.maximized.clear();
  strip.ShowFormByCaption(QStringLiteral("A"));
  EXPECT_EQ(windows.maximized, std::vector<quintptr>{a});
  // A third window, even a hidden non-child one, leaves a normal window as it is.
  windows.Open(QStringLiteral("frmMemoryShow"), QStringLiteral("温馨提示"), false);
  windows.maximized.clear();
  strip.ShowFormByCaption(QStringLiteral("A"));
  EXPECT_TRUE(windows.maximized.empty());
  // The flag is set directly on the record, so the strip learns of it only when it next asks for
  // the loaded windows.
  windows.Get(a).minimized = true;
  strip.ShowFormByCaption(QStringLiteral("A"));
  EXPECT_EQ(windows.maximized, std::vector<quintptr>{a});
}

// PopupTab 2 keeps B, so A and C are unloaded. ClosingOthers has to be true during both unloads,
// where closing windows could read it, and false again afterwards. The log has two entries, which
// also shows that the dialog was never asked to close.
TEST_F(TabStrip, CloseOthersKeepsThePoppedTabAndWhatIsNoChild) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  const quintptr b = windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  windows.Open(QStringLiteral("frmC"), QStringLiteral("C"));
  const quintptr dialog = windows.Open(QStringLiteral("frmMemoryShow"), QStringLiteral("温馨提示"), false);
  strip.PopupTab = 2;
  strip.CloseOtherTabs();
  EXPECT_EQ(windows.closingOthers, (std::vector<bool>{true, true}));
  EXPECT_FALSE(strip.ClosingOthers);
  EXPECT_EQ(strip.Tabs(), QStringList{QStringLiteral("B")});
  EXPECT_TRUE(windows.IsLoaded(b));
  EXPECT_TRUE(windows.IsLoaded(dialog));
}

// The strip only asks for the unload; the tab goes when the window itself reports its removal. As
// B refuses, its tab stays beside the kept A.
TEST_F(TabStrip, AWindowThatRefusesToCloseKeepsItsTab) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  const quintptr b = windows.Open(QStringLiteral("frmB"), QStringLiteral("B"));
  windows.refusing = b;
  strip.PopupTab = 1;
  strip.CloseOtherTabs();
  EXPECT_EQ(strip.Tabs(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(TabStrip, FixedAssetWindowsAreReachedByName) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  const quintptr card = windows.Open(QStringLiteral("frmGDZCEdit"), QStringLiteral("新增固定资产"));
  windows.maximized.clear();
  EXPECT_EQ(windows.fronted.back(), card);
  // The card is brought forward as it is: the activation ends at the fixed-asset rule.
  EXPECT_TRUE(windows.maximized.empty());
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("新增固定资产"));

  // 关闭 on the card's tab unloads the card by name.
  strip.PopupTab = 2;
  strip.CloseFormByCaption(QStringLiteral("新增固定资产"));
  EXPECT_FALSE(windows.IsLoaded(card));
}

// Renaming the current tab must change CurrentCaption too, or later lookups by caption would miss
// it.
TEST_F(TabStrip, RenamedWindowKeepsItsTab) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  strip.RenameTab(QStringLiteral("A"), QStringLiteral("A2"));
  EXPECT_EQ(strip.Tabs(), QStringList{QStringLiteral("A2")});
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("A2"));
}

// Clearing empties only the strip: SelectedTab 0 means no tab, while the current caption stays as
// it was.
TEST_F(TabStrip, ClearingTheStripKeepsTheBookkeeping) {
  windows.Open(QStringLiteral("frmA"), QStringLiteral("A"));
  strip.ClearTabs();
  EXPECT_TRUE(strip.Tabs().isEmpty());
  EXPECT_EQ(strip.SelectedTab(), 0);
  EXPECT_EQ(strip.CurrentCaption, QStringLiteral("A"));
}

}  // namespace
