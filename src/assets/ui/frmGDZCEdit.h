#pragma once

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "assets/CardChecks.h"
#include "assets/CardFigures.h"
#include "assets/CardYearStart.h"
#include "assets/CommonKind.h"
#include "assets/GLInfo.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

// "固定资产": one asset card, new or on file, on three pages (基本信息, 折旧信息, 初始化数据).
// The figures follow the boxes the user fills (CardFigures), 确定 runs the card's checks
// (CardChecks) and stores it; in a started set a stored card of the current period gets its
// acquisition voucher from here.
//
// Openers make it by the name "frmGDZCEdit", set the properties Mode ("AddNew", "Update"),
// FrmCaption and GDZCId (the code of the card on file), or hand over their own card list and card
// (SetGLInfoColl, SetGLInfo), and show it. There is one at a time: the factory gives back the
// loaded one. Showing it loads it; a main window makes it a child window.
class frmGDZCEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString FrmCaption READ FrmCaption WRITE SetFrmCaption)
  Q_PROPERTY(QString GDZCId READ GDZCId WRITE SetGDZCId)
  Q_PROPERTY(bool IsNoClose READ IsNoClose)
  Q_PROPERTY(bool IsChanged READ IsChanged)

 public:
  explicit frmGDZCEdit(QWidget* parent = nullptr);
  // The loaded card window, or a new one.
  static QWidget* Shared(QWidget* parent);

  QString Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  QString FrmCaption() const { return frmCaption_; }
  void SetFrmCaption(const QString& caption);
  QString GDZCId() const { return glInfo_ ? glInfo_->GDZCId : gdzcId_; }
  void SetGDZCId(const QString& code) { gdzcId_ = code; }
  // True from the end of loading to the unload.
  bool IsNoClose() const { return isNoClose_; }
  // Typed into and not stored: closing asks first.
  bool IsChanged() const { return isEdited_ && !isSaved_; }

  void SetGLInfoColl(ModGLInfo::CardList cards) { glInfoColl_ = std::move(cards); }
  void SetGLInfo(ModGLInfo::CardPtr card) { glInfo_ = std::move(card); }
  const ModGLInfo::CardPtr& GLInfo() const { return glInfo_; }

  // Rebuilds the code list that the key names ("GDZCType", "GDZCAddType", "GDZCUseType") after
  // the code-list editor closed; the last key given to that editor when none is passed.
  Q_INVOKABLE void getComboTypeItem(const QString& typeValue);
  Q_INVOKABLE void getComboTypeItem();
  // Rebuilds the two account lists and the expense account from the chart, the card's own
  // accounts selected.
  Q_INVOKABLE void getComboAccountItem();
  // Shows and enables 生成凭证 and 调阅凭证 for the card.
  Q_INVOKABLE void SetBillButtonPre();
  // The card's acquisition voucher was stored: the card is read again with its voucher.
  Q_INVOKABLE void OnAcquisitionSaved();

  // 确定: true when the card was stored.
  bool Confirm();
  // The card's figures as the boxes show them.
  CardFigures::Card Figures() const;

  void setVisible(bool visible) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // --- building and loading (frmGDZCEdit.cpp) ----------------------------------------------------
  void Build();
  QWidget* BuildBasicPage();
  QWidget* BuildFigurePage();
  QWidget* BuildOpeningPage();
  QLineEdit* FigureBox(CardFigures::Box box, const char* name, bool typed, int maxLength);
  // False, after telling why, when the register of cards cannot be read: there is no card to show.
  bool Load();
  // True when the card is locked whole (a card of another period in a started set).
  bool LoadStoredCard();
  void LockWholeCard();
  // False, the box left as it was, when the list could not be read (the caller tells why).
  bool FillKindList(int list, bool keepRemembered);
  QComboBox* KindBox(int list) const;
  ModCommonKind::KindList& KindsOf(int list);
  int& RememberedIndex(int list);
  int StoredKindId(int list) const;
  void OnKindChosen(int list, int position);
  void OpenKindEditor(int list);
  void PickExpenseAccount();
  void ShowAccountFromStart();

  // --- the figure boxes (frmGDZCEditBoxes.cpp) ---------------------------------------------------
  QLineEdit* BoxOf(CardFigures::Box box) const { return boxes_[static_cast<size_t>(box)]; }
  void ShowFigures(const CardFigures::Card& card);
  void OnBoxChanged(CardFigures::Box box);
  void OnInDateChanged(const QDate& date);
  void SetUsedMonthsFrom(const QDate& inDate);
  bool FilterKey(QLineEdit* box, QKeyEvent* key);
  void OnFocusIn(QLineEdit* box);
  bool OnFocusOut(QLineEdit* box);
  void ResolveExpenseAccount();

  // --- storing, vouchers, closing (frmGDZCEditSave.cpp) ----------------------------------------
  CardChecks::Entry EntryOf() const;
  void ShowProblem(const CardChecks::Problem& problem);
  bool AskCostChange() const;
  ClsGLInfo CardFromBoxes() const;
  void RefreshOpeners() const;
  // The card as stored now. False when the register could not be read: after telling why, the
  // window closes rather than offer its voucher or its figures again on the card as it stood.
  bool ReloadCard(const QString& code);
  void BecomeEditWindow();
  void CreateBill();
  void ShowBill();
  void Unloaded();

  // Set by the opener.
  QString mode_ = QStringLiteral("AddNew");
  QString frmCaption_;
  QString gdzcId_;
  ModGLInfo::CardList glInfoColl_;
  ModGLInfo::CardPtr glInfo_;

  // The set, read at load.
  ModGLInfo::SetFacts setFacts_;
  bool started_ = false;
  QString startDate_;
  int currentRange_ = 1;
  QDate rangeStartDate_;

  ModCommonKind::KindList typeColl_;
  ModCommonKind::KindList addTypeColl_;
  ModCommonKind::KindList useTypeColl_;
  int typeListIndex_ = -1;
  int addTypeListIndex_ = -1;
  int useTypeListIndex_ = -1;

  double loadedRZYZ_ = 0;
  double lastMonthValue_ = 0;
  bool loaded_ = false;
  bool isNoClose_ = false;
  bool isSaved_ = true;
  bool isEdited_ = false;
  bool skipActivate_ = false;
  bool writing_ = false;  // the window itself writes the boxes: no change is the user's
  CardFigures::FinalMonth finalMonth_ = CardFigures::FinalMonth::Hidden;
  CardFigures::Basis basis_ = CardFigures::Basis::StraightLine;
  double offset_ = 0;     // the stored offset, on the Stored basis
  bool stands_ = false;   // the stored figure stands, on the Stored basis
  bool tidying_ = false;  // the focus tidies a box's text: no change is the user's figure
  // The longest text the user may type into a box; the window itself may write longer ones.
  QHash<const QLineEdit*, int> typedLimit_;
  QPointer<QWidget> billNewForm_;

  std::array<QLineEdit*, CardFigures::kBoxCount> boxes_{};
  QTabWidget* SSTabGDZC = nullptr;
  QLabel* Label40 = nullptr;
  QLineEdit* txtGDZCId = nullptr;
  QLineEdit* txtGDZCName = nullptr;
  QComboBox* ComboGDZCType = nullptr;
  QComboBox* ComboGDZCAddType = nullptr;
  QComboBox* ComboGDZCUseType = nullptr;
  QPushButton* cmdGDZCTypeList = nullptr;
  QPushButton* cmdGDZCAddTypeList = nullptr;
  QPushButton* cmdGDZCUseTypeList = nullptr;
  QDateEdit* DTPickerGDZCInDate = nullptr;
  QComboBox* ComboGDZCAccCode = nullptr;
  QComboBox* ComboLJZJAccCode = nullptr;
  QStackedWidget* monthlyPlace_ = nullptr;
  QLineEdit* txtAccCode = nullptr;
  QToolButton* Image1 = nullptr;
  QPushButton* cmdConfirm = nullptr;
  QPushButton* cmdCreateBill = nullptr;
  QPushButton* cmdShowBill = nullptr;
  QPushButton* cmdCancel = nullptr;
};
