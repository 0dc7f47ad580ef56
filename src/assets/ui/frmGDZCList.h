#pragma once

#include <QWidget>

#include "assets/GLInfo.h"

class QFrame;
class QLabel;
class QPushButton;
class SpreadGrid;

// "固定资产清单": the cards on the books by the current period, from which cards are added and
// changed in the card window, disposed of in the disposal window, deleted with their voucher, and
// exported. While a card or disposal window it opened is out, its action buttons are off and it
// refuses to close.
class frmGDZCList : public QWidget {
  Q_OBJECT

 public:
  explicit frmGDZCList(QWidget* parent = nullptr);

  // Reloads the cards and the grid from the register (card, voucher and period windows call it).
  // A register that cannot be read is told and never shown as one without cards: read again, the
  // grid stays as it was shown; unread as the list opens, the list does not open.
  Q_INVOKABLE void SetSpread1Data();
  Q_INVOKABLE void SetButtonEnabledFalse();
  Q_INVOKABLE void SetButtonEnabledTrue();

  const ModGLInfo::CardList& GLInfoColl() const { return glInfoColl_; }
  void SetGLInfoColl(ModGLInfo::CardList cards) { glInfoColl_ = std::move(cards); }

  void cmdGDZCAdd_Click();
  void cmdGDZCCut_Click();
  void cmdUpdate_Click();
  void cmdDelete_Click();
  void cmdCopyData_Click();
  // A double-click anywhere on the grid, and Enter: a change of the active row.
  void ChangeByDoubleClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void Activated();
  // Column `col` of the active row, trimmed; "" when the grid has no rows.
  QString ActiveText(int col) const;
  bool PeriodTwelveClosed(const QString& text) const;
  void OpenCardEditor(const QString& mode, const QString& caption, const QString& code);
  // A window this list opened brings the buttons back when it goes, whatever way it goes.
  void WatchOpened(QWidget* window);

  ModGLInfo::CardList glInfoColl_;
  int fiscalYear_ = 0;
  int currentPeriod_ = 12;
  bool listRead_ = false;  // the register has been read into the grid once

  QLabel* lblTip = nullptr;
  QFrame* linSep = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdCopyData = nullptr;
  QPushButton* cmdGDZCAdd = nullptr;
  QPushButton* cmdGDZCCut = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
};
