#pragma once

#include <QDialog>
#include <optional>

#include "periodend/CloseProcedure.h"
#include "platform/ui/WaitNotes.h"

class QLabel;
class QPushButton;

// "本月结账": closes the current period, reopens the last closed one, or starts the new fiscal
// year once the year is closed. The procedures are ModClose's; the window shows their state.
class frmClose : public QDialog, private ModClose::CloseView {
  Q_OBJECT

 public:
  explicit frmClose(QWidget* parent = nullptr);
  ~frmClose() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load();
  void CloseMonth();
  void ReopenMonth();
  void CreateNew();

  // ModClose::CloseView
  void SetBusy(bool busy) override;
  void ShowWait(bool shown) override;
  void CloseWindow() override;
  void YearClosed() override;
  void RefreshStatusBar() override;
  void RefreshAssetList() override;
  bool CanOfferBackup() const override;
  void ShowBackup() override;

  QPushButton* cmdCreateNew = nullptr;
  QPushButton* cmdClosing = nullptr;
  QPushButton* cmdUnClosing = nullptr;
  QPushButton* cmdCancel = nullptr;
  QLabel* lblWaitWarning = nullptr;
  std::optional<WaitNotes::Note> waitNote_;
  int period_ = 0;  // the current period when the window loaded
  bool busy_ = false;
};
