#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "entry/SimpleEntry.h"
#include "entry/SimpleEntryLists.h"

class GridModel;
class QComboBox;
class QInputMethodEvent;
class QKeyEvent;
class QDateEdit;
class QFocusEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "简易输入": a two-line voucher from a simple template. The user picks a template in the tree of
// voucher types, the window proposes its content as the explanation and offers the leaf accounts
// under the template's two accounts; date, amount and attachment count are typed, "..." adds line
// details, and 保存(F3) stores the voucher. The window stays open for the next one and lists what
// it saved. The form and its save are the core's (SimpleEntry); the window shows and routes.
class frmBillSimple : public QWidget {
  Q_OBJECT

 public:
  explicit frmBillSimple(QWidget* parent = nullptr);
  ~frmBillSimple() override;

  // Rebuilds the tree of templates; the heading, the fields and the lists keep what they show.
  // The simple template list and editor call it by name on every loaded window.
  Q_INVOKABLE void RefreshData();
  // The main window calls it when this window becomes the active child window.
  Q_INVOKABLE void OnActivated();
  // The adding machine's confirmed result: the amount (two decimals, grouped) and the count of its
  // entries. True when written; a value the amount box cannot hold whole is refused with a message.
  Q_INVOKABLE bool TakeCalculatorResult(double value, int entries);

  // 保存(F3).
  void Save();
  // The "..." of a side: the line-detail dialog over that side's line.
  void ShowLineDetail(SimpleEntry::Side side);
  // A node chosen in the tree, as a click chooses it.
  void ChooseNode(QTreeWidgetItem* node);

  // The form as the window holds it: the chosen template, the fields and the two line records.
  const SimpleEntry::Form& Form() const { return form_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The most characters the amount box takes, separators and sign included.
  static constexpr int kAmountLength = 17;

  void Build();
  QWidget* BuildLeftPane();
  QWidget* BuildRightPane();
  void BuildEntryBoxes();
  void Connect();
  void SetTabOrder();

  // How a list refill selects: AsAsked selects the entry of the code (the first for no code, none
  // for a code not listed) and tells the user when nothing could be listed; KeepWhenUnlisted takes
  // the first entry for a code no longer listed and leaves the list as it was, silently, when
  // nothing could be listed.
  enum class Binding { AsAsked, KeepWhenUnlisted };

  QComboBox* List(SimpleEntry::Side side) const;
  // Refills a side's list for the chosen template. False when nothing could be listed.
  bool CmbDataBind(SimpleEntry::Side side, const QString& code, Binding binding = Binding::AsAsked);
  QString SelectedCode(SimpleEntry::Side side) const;
  // The line-detail marker of one side, for the account now selected in its list.
  void RefreshMarker(SimpleEntry::Side side);
  void ClearLists();
  void ShowSideButtons(bool shown);
  void OnAccountPicked(SimpleEntry::Side side);
  void AddAccount(SimpleEntry::Side side);

  // The fields into the form (the line records stay as the window keeps them).
  void ReadFields();
  void FocusAfterRefusal(SimpleEntry::Focus focus);
  void AfterSave(const SimpleEntry::SaveResult& result);
  void OpenCalculator();
  void EnterDateClosedUp();
  // The window's keys; true swallows the key.
  bool HandleKey(QWidget* receiver, QKeyEvent* key);
  // Whether a key may type into the explanation (no symbols, 30 characters typed at most).
  bool ExplanationTakes(const QKeyEvent* key) const;
  // Input-method text beyond the explanation's room is dropped; true when the event was replaced.
  bool ShortenCommit(QInputMethodEvent* event);
  bool FilterAttachmentKey(QKeyEvent* key);
  void AttachmentFocus(const QFocusEvent* event);
  void StepAttachment(int delta);

  SimpleEntry::Form form_;
  bool firstActivation_ = true;
  bool writing_ = false;      // the window itself is filling a list
  bool keyInTree_ = false;    // a key is moving through the tree
  QPoint lastTreePress_;      // where the mouse last went down in the tree
  bool dateCheckPending_ = false;
  bool attachmentChecking_ = false;

  QLabel* lblTip = nullptr;
  QFrame* linSep = nullptr;
  QGroupBox* fraService = nullptr;
  QTreeWidget* TreeViewService = nullptr;
  QFrame* fraEntry = nullptr;
  QLabel* LabelService = nullptr;
  QFrame* Line1 = nullptr;
  QDateEdit* DTPickerEnterDate = nullptr;
  QLineEdit* txtExp = nullptr;
  QComboBox* cmbDebitAccount = nullptr;
  QComboBox* cmbCreditAccount = nullptr;
  QPushButton* cmdFZHSDebit = nullptr;
  QPushButton* cmdFZHSCredit = nullptr;
  QPushButton* cmdAddDebitAccount = nullptr;
  QPushButton* cmdAddCreditAccount = nullptr;
  QLineEdit* txtAmount = nullptr;
  QPushButton* btnCal = nullptr;
  QLineEdit* txtAttachment = nullptr;
  QWidget* UpDown1 = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* Command3 = nullptr;
  QListWidget* List1 = nullptr;
  GridModel* WorkSheet = nullptr;  // the two lines as the line-detail dialog sees them
};
