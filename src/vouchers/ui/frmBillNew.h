#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "vouchers/EditorCellRules.h"
#include "vouchers/EditorCommands.h"
#include "vouchers/EditorSave.h"
#include "vouchers/VoucherSheet.h"

class ClsAccount;
class ClsBillMaster;
class EditorPopup;
class GridModel;
class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class SpreadGrid;

// "记账凭证": the voucher editor, one voucher at a time, typed from the keyboard. The window maps
// its header boxes and its grid to the core's sheet (VoucherSheet), calls the core for every rule
// (EditorSave, EditorCommands, the voucher store) and from the results moves the focus, shows a
// voucher, starts a new one or closes.
//
// Openers set Mode, GDZCMode and MasterId, then call DoNew or show the window; the first of the
// two loads it (caption, tab, the opening step).
class frmBillNew : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString GDZCMode READ GDZCMode WRITE SetGDZCMode)
  Q_PROPERTY(int MasterId READ MasterId WRITE SetMasterId)
  Q_PROPERTY(bool IsChanged READ IsChanged WRITE SetIsChanged)

 public:
  // A voucher template as its picker hands it over: the explanation and the account lines.
  using TemplatePick = VoucherSheet::Template;
  using TemplatePicker = std::function<std::optional<TemplatePick>(QWidget* parent)>;
  // The template picker of simple entry plugs in here; until one is registered Ctrl+O and the
  // right click in the explanation column do nothing.
  static void RegisterTemplatePicker(TemplatePicker picker);

  // The fixed-asset card a new asset voucher is prefilled from (acquisition or disposal).
  struct AssetCard {
    QString id;
    QString name;
    QString accountCode;
    double value = 0;
    QString cutDate;  // disposal: "yyyy-MM-dd"
    int cutType = 0;  // disposal: the method's KND_ID
  };

  explicit frmBillNew(QWidget* parent = nullptr);
  ~frmBillNew() override;

  // Reading an empty mode stores and returns "NEW".
  QString Mode() const;
  void SetMode(const QString& mode);
  QString GDZCMode() const { return gdzcMode_; }
  void SetGDZCMode(const QString& mode) { gdzcMode_ = mode; }
  int MasterId() const { return masterId_; }
  void SetMasterId(int id) { masterId_ = id; }
  bool IsChanged() const { return isChanged_; }
  void SetIsChanged(bool changed) { isChanged_ = changed; }
  // Set by the asset windows before DoNew in the modes GDZCAdd and GDZCCut.
  void SetAssetCard(const AssetCard& card) { assetCard_ = card; }

  // Clears the window for a new voucher (in mode NEW) or shows voucher MasterId again. With
  // resetDate, and for a new fixed-asset voucher, the date becomes the current period's last day.
  Q_INVOKABLE void DoNew(bool resetDate);
  // A voucher not saved yet gets the next free id and the next number of its type and month;
  // everything typed stays (simple entry stored the id it had proposed).
  Q_INVOKABLE void RenewUnsaved();
  // RenewUnsaved when the voucher not saved yet proposes the id another window has just written.
  Q_INVOKABLE void RenewIfProposing(qint64 writtenId);
  Q_INVOKABLE bool DoSave();
  // One blank line before `row` (-1: the active row; the totals row's number appends).
  Q_INVOKABLE void DoInsert(int row);
  Q_INVOKABLE void DoDelete();
  Q_INVOKABLE void DoDeleteBill();
  Q_INVOKABLE void DoCheck();
  Q_INVOKABLE void DoModify();
  Q_INVOKABLE void DoFirst();
  Q_INVOKABLE void DoPrevious();
  Q_INVOKABLE void DoNext();
  Q_INVOKABLE void DoLast();
  Q_INVOKABLE void DoPrint();
  Q_INVOKABLE void DoClose();

  GridModel& Sheet() { return *sheet_; }
  SpreadGrid* Grid() const { return WorkSheet; }

 Q_SIGNALS:
  // A voucher was stored: its id (the asset windows link their card to it).
  void billSaved(qint32 masterId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  using Entry = EditorCommands::Entry;

  // --- building, opening, showing (frmBillNew.cpp) ---------------------------------------------
  void Build();
  QWidget* BuildHeader();
  QWidget* BuildFooter();
  void BuildToolbar();
  void EnsureLoaded();
  void Load();
  void InitGrid();
  void InitBill(bool resetDate);
  void FillBillTypes();
  void PrepareNewVoucher(bool resetDate);
  void ShowBill(const ClsBillMaster& bill);
  VoucherSheet::Header ReadHeader() const;
  void WriteHeader(const VoucherSheet::Header& header);
  void SetTitleForType(const QString& typeName);
  void RenumberForHeader();
  void LayoutColumns();
  void PlaceTotals();
  void RefreshTotals();
  void Activated();
  qint32 ShownId() const;
  bool ShowsStoredVoucher() const;
  // Whether the shown voucher may be typed into, for an act of the user: a state that cannot be
  // read is told, and the voucher is not typed into.
  bool MayTypeInto() const;

  // --- keys (frmBillNewKeys.cpp) --------------------------------------------------------------
  // The window sees every key before the control that has the focus; true swallows it.
  bool KeyDown(QWidget* receiver, QKeyEvent* event);
  bool GridKeyDown(QKeyEvent* event);
  bool HandleFunctionKey(int key, Qt::KeyboardModifiers modifiers);
  bool InputMethodInGrid(QWidget* receiver, QEvent* event);
  bool PasteInGrid(int row, int col);
  void FocusFirstCell();

  // --- grid events, popup and pickers (frmBillNewGrid.cpp) ------------------------------------
  void ConnectGrid();
  void OnEditChange(int row, int col, const QString& text);
  void OnLeaveCell(int row, int col, int newRow, int newCol, bool* cancel);
  void OnButtonClicked(int row, int col);
  void OnRightClicked(int row, int col);
  void OnGridFocusGained();
  void OnGridFocusLost();
  void OnTipRequested(int row, int col, QString* tip);
  bool HasGridFocus(const QWidget* widget) const;
  QLineEdit* OpenCellEditor() const;
  void HidePopup();
  void ApplyPopupPick();
  void ShowPopupChoice(const QString& key);
  void TakeAccount(int row, const QString& code);
  void AskAmountInDialog(int row);
  void SettleTypedAccount();
  void CheckAccountCell();
  void FillAccountName();
  void PickAccount();
  void ApplyTemplate();
  // `typed`: the key that opened it from the amount cell, which goes on in the dialog.
  void OpenLineDetail(int row, int col, const QString& typed = QString());
  std::optional<ClsAccount> AccountOfRow(int row) const;
  // Whether the line's account takes its figures in the line-detail dialog, asked in one of the
  // three forms; never on a voucher that may not change.
  bool LineNeedsDetail(int row, EditorCellRules::DetailForm form) const;
  void CommitOpenEditor();
  void RegainGridFocus();

  // --- toolbar and commands (frmBillNewCommands.cpp) ------------------------------------------
  void RefreshCommandState();
  void ApplyToolbar();
  void SetEditable(bool editable);
  void SetLineEntries(bool enabled);
  bool Offered(Entry entry) const;
  void OnToolbar(Entry entry);
  bool ConfirmSaveChanges();
  void ClearOrNew();
  void Navigate(Entry entry);
  void ShowNavigated(const std::optional<ClsBillMaster>& bill);
  void FocusRefusal(const EditorSave::Refusal& refusal);
  bool SaveFromKeys();

  // --- controls (named as tests find them) ----------------------------------------------------
  QFrame* Frame1 = nullptr;
  QLabel* lblTitle = nullptr;
  QComboBox* DllBillType = nullptr;
  QLineEdit* txtNo = nullptr;
  QDateEdit* txtEnterDate = nullptr;
  QLineEdit* txtAttachment = nullptr;
  QWidget* UDAttachement = nullptr;
  QLineEdit* txtMasterID = nullptr;
  SpreadGrid* WorkSheet = nullptr;
  QLineEdit* txtDebitSum = nullptr;
  QLineEdit* txtCreditSum = nullptr;
  QLabel* lblDebitSum = nullptr;
  QLineEdit* txtEnter = nullptr;
  QLineEdit* txtCheck = nullptr;
  QLineEdit* txtPost = nullptr;
  QLineEdit* txtCashier = nullptr;
  QToolBar* tbButtons = nullptr;
  QLabel* lblTip = nullptr;
  EditorPopup* popup_ = nullptr;
  std::array<QAction*, EditorCommands::kEntryCount> actions_{};

  GridModel* sheet_ = nullptr;
  EditorCommands::Toolbar toolbar_;

  // --- state ----------------------------------------------------------------------------------
  mutable QString mode_;
  QString gdzcMode_;
  int masterId_ = 0;
  bool isChanged_ = false;
  std::optional<AssetCard> assetCard_;
  bool loaded_ = false;
  bool writing_ = false;          // the window itself writes header boxes or cells
  bool numberTouched_ = false;    // the user changed the number since the window last wrote it
  bool isBillSaved_ = false;      // a new voucher was saved: activation starts another
  bool isEditable_ = true;        // the pickers act only while true
  bool headerActive_ = false;     // header boxes or toolbar used since the last key
  bool inDialog_ = false;         // one of the window's boxes is open: leaving a cell does nothing
  bool closingAfterSave_ = false; // the close question's save must not close the window itself
  bool closeRequested_ = false;   // the save asked to close once it returns
  bool showsStored_ = false;      // the shown voucher came from the store
  bool editable_ = true;          // header and grid accept input
  bool layingOut_ = false;
  int laidOutWidth_ = -1;         // the grid width the columns were last shared out for
  bool arrowToList_ = false;      // Up or Down chose an entry of the popup list
  std::optional<double> gdzcOldValue_;
  int popupRow_ = 0;
  int popupCol_ = 0;
  bool popupTaken_ = false;
  int lastEditRow_ = 0;
  // The account a line held when the user began typing over its code. From the cell's first
  // commit on it shows the typed text, so the old account is kept here until the typed one is
  // judged; the row follows inserted and deleted lines.
  struct TypedAccount {
    int row = 0;
    QString before;
  };
  std::optional<TypedAccount> typedAccount_;
};
