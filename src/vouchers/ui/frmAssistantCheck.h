#pragma once

#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "vouchers/LineDetailState.h"

class ClsAccount;
class GridModel;
class QFocusEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "辅助核算": the line-detail dialog over one line of a caller's voucher grid (the voucher editor's
// grid, or simple entry's hidden one): foreign amount and rate, quantity and price, the line's
// party, department, clerk and project, and its business number. It reads the line when it
// opens and writes it back on OK; it writes no table.
//
// There is one such dialog in the program: callers set the line (worksheet, CurrentRow,
// CurrentCol, and FromBillSimple from simple entry), call ShowForm and write the text it returns
// into column 3. These settings stay from one call to the next; the write-back may change
// CurrentCol.
class frmAssistantCheck : public QDialog {
  Q_OBJECT

 public:
  static GridModel* worksheet();
  static void SetWorksheet(GridModel* grid);
  static int CurrentRow();
  static void SetCurrentRow(int row);
  static int CurrentCol();
  static void SetCurrentCol(int col);
  static QString FromBillSimple();
  static void SetFromBillSimple(const QString& text);
  // The account code of the line opened last.
  static QString projectCode();
  static void SetProjectCode(const QString& code);
  // The saved voucher the line belongs to (its VCH_MasterId), whose own items the business
  // number's balance leaves out; 0 for a voucher not saved yet.
  static qint64 BillMasterId();
  static void SetBillMasterId(qint64 id);

  // Shows the dialog modally over the main window (or `parent`) on the line. Returns the line
  // text for column 3: rebuilt after OK, as the cell held it otherwise. `typed` is what the user
  // typed into the line's amount cell to open it: it starts a new figure in the dialog's first
  // amount box, as it would have in the cell, so that the keys after it go on from it.
  static QString ShowForm(QWidget* parent = nullptr, const QString& typed = QString());

  // The open-item picker of an account's business numbers: the chosen one in AccountOPERATIONNO,
  // its balance in AccountBALANCE and side in AccountDLRELATION; nothing when cancelled. The button
  // beside the business number, and F7 in it, open it once one is registered.
  using OpenItemPicker = std::function<std::optional<ClsAccount>(const QString& accountCode, QWidget* parent)>;
  static void RegisterOpenItemPicker(OpenItemPicker picker);

  explicit frmAssistantCheck(QWidget* parent = nullptr);
  ~frmAssistantCheck() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Control = LineDetail::Control;

  QWidget* BuildCurrency();
  QWidget* BuildQuantity();
  QWidget* BuildItems();
  QWidget* BuildBusinessNo();
  QWidget* BuildBank();
  QLineEdit* AddBox(Control control, QLineEdit* box, const char* name, int maxLength);

  void Load();
  // Shows what the state holds: every box's text and caret, labels, sections.
  void Refresh();
  Control ControlOf(const QWidget* widget) const;
  QLineEdit* Box(Control control) const { return boxes_[size_t(control)]; }

  void TypeFirst(const QString& typed);
  void OnEdited(Control control);
  void OnFocusIn(Control control);
  void OnFocusOut(Control control, const QFocusEvent* event);
  void PickItem(Control idBox);
  void PickOpenItem();
  void Ok();

  LineDetail::State state_;
  std::array<QLineEdit*, LineDetail::kControls> boxes_{};
  QGroupBox* fraCurrenty = nullptr;
  QGroupBox* fraQuantity = nullptr;
  QGroupBox* FraCutomer = nullptr;
  QGroupBox* FraBank = nullptr;
  QLabel* lblCurrency = nullptr;
  QLabel* lblCutomerName = nullptr;
  QLabel* lblDepartmentName = nullptr;
  QLabel* lblClerkName = nullptr;
  QLabel* lblProjectName = nullptr;
  QLabel* labMoney = nullptr;
  QLabel* labRalation = nullptr;
  QPushButton* btnCustomerSelect = nullptr;
  QPushButton* btnDepartmentSelect = nullptr;
  QPushButton* btnClerkSelect = nullptr;
  QPushButton* btnProjectSelect = nullptr;
  QPushButton* btnNo = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  bool leaving_ = false;              // a box's leave checks are running
  bool refused_ = false;              // the last box left refused its text; OK waits
  Control refusedBox_ = Control::None;  // comes back with its text as typed
  Control opened_ = Control::None;      // holds the key that opened the dialog, until it shows
  Control focused_ = Control::None;     // the box that took the focus last
};
