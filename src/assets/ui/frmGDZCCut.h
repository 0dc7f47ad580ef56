#pragma once

#include <QPointer>
#include <QWidget>

#include "assets/CommonKind.h"
#include "assets/Disposal.h"
#include "assets/GLInfo.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class frmBillNew;

// "固定资产减少": the disposal of one card. 确定 puts the date and method on the card; 生成凭证 opens
// the disposal voucher, whose save stores the voucher and the disposal on the card together;
// once the voucher exists, 确定 closes the window. The window itself writes nothing.
class frmGDZCCut : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool ClickComfirm READ ClickComfirm WRITE SetClickComfirm)

 public:
  explicit frmGDZCCut(QWidget* parent = nullptr);
  ~frmGDZCCut() override;

  bool ClickComfirm() const { return clickComfirm_; }
  void SetClickComfirm(bool clicked) { clickComfirm_ = clicked; }
  const ModGLInfo::CardList& GLInfoColl() const { return glInfoColl_; }
  void SetGLInfoColl(ModGLInfo::CardList cards) { glInfoColl_ = std::move(cards); }
  const ModGLInfo::CardPtr& GLInfo() const { return glInfo_; }
  void SetGLInfo(ModGLInfo::CardPtr card) { glInfo_ = std::move(card); }

  // Loads the window for the card set before and shows it as a child window of the main window.
  void Open();

  // Reloads the disposal methods, keeping the card's method selected (the code-list window calls
  // it when it closes; a key other than the disposal list's leaves the box alone).
  Q_INVOKABLE void getComboTypeItem(const QString& key = QString());
  bool CheckData();
  bool CheckGDZCCutDate();
  // 生成凭证 and 调阅凭证 show once the card carries a disposal date.
  void SetBillButtonPre();

  void cmdConfirm_Click();
  void cmdCreateBill_Click();
  void cmdShowBill_Click();
  void cmdGDZCCutTypeList_Click();

  // The voucher window this window opened last, while it is open.
  frmBillNew* BillWindow() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  // False when the card's methods could not be read (told): the window then does not open.
  bool Load();
  // The methods read again, the one chosen kept; false, the box left as it was, when they could not
  // be read (the caller tells why).
  bool FillMethods();
  void Activated();
  // The voucher window saved the disposal voucher: the card as stored now.
  void BillSaved();
  // The card as stored now; false, after telling why, when the register could not be read.
  bool ReloadCard();
  frmBillNew* NewBillWindow();
  static void ReloadList();

  ModGLInfo::CardList glInfoColl_;
  ModGLInfo::CardPtr glInfo_;
  ModCommonKind::KindList gdzcCutTypeColl_;
  std::optional<ModDisposal::SetFacts> facts_;  // nothing when they could not be read (told)
  bool clickComfirm_ = false;
  bool skipReload_ = false;
  QPointer<frmBillNew> bill_;

  QLabel* Label4 = nullptr;
  QFrame* Line2 = nullptr;
  QLabel* Label3 = nullptr;
  QFrame* Frame1 = nullptr;
  QLabel* LabelGDZCId = nullptr;
  QLabel* LabelGDZCName = nullptr;
  QLabel* Label1 = nullptr;
  QDateEdit* DTPickerGDZCCutDate = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboGDZCCutType = nullptr;
  QPushButton* cmdGDZCCutTypeList = nullptr;
  QPushButton* cmdConfirm = nullptr;
  QPushButton* cmdCreateBill = nullptr;
  QPushButton* cmdShowBill = nullptr;
  QPushButton* cmdCancel = nullptr;
};
