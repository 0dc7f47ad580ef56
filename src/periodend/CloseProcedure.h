#pragma once

// The month-close window's two procedures, step by step: the checks before the close, the close
// itself (MonthClose), and what follows it for the management end, the statistics service and the
// logs. The window only shows what the procedure tells it to.
namespace ModClose {

// What the procedure needs of its window.
class CloseView {
 public:
  virtual ~CloseView() = default;
  virtual void SetBusy(bool busy) = 0;         // the hourglass pointer
  virtual void ShowWait(bool shown) = 0;       // "数据交互中，请稍候...."
  virtual void CloseWindow() = 0;
  virtual void YearClosed() = 0;               // period 12 is closed: the new-year copy may start
  virtual void RefreshStatusBar() = 0;         // the main window's status bar shows the new period
  virtual void RefreshAssetList() = 0;         // the open fixed-asset list, if any, lists again
  // The backup offered before the close: only where the program has a backup window.
  virtual bool CanOfferBackup() const { return false; }
  virtual void ShowBackup() {}
};

// A close run without a window, as a script or a measurement runs it: nothing to show.
class NoCloseView : public CloseView {
 public:
  void SetBusy(bool) override {}
  void ShowWait(bool) override {}
  void CloseWindow() override {}
  void YearClosed() override {}
  void RefreshStatusBar() override {}
  void RefreshAssetList() override {}
};

// How a close ended.
enum class CloseEnd {
  Stopped,         // refused, declined or failed before anything was closed
  Closed,          // the period is closed and every step after it ran
  ClosedTrouble,   // the period is closed, a step after it failed (its message shown)
};

// 结账 of the current period.
CloseEnd RunClose(CloseView& view);

// 反结账 of the period before `periodAtLoad` (the current period the window read when it loaded).
// True when the period was reopened.
bool RunReopen(CloseView& view, int periodAtLoad);

}  // namespace ModClose
