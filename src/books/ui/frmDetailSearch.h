#pragma once

#include <QString>

#include "books/LedgerQueries.h"
#include "books/ui/BookQueryDialog.h"

class GridModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The ledger query dialog, one for three books by its "Mode": "frmDetail" (日记账/明细账, a range
// of accounts from a first to a last code), "frmCurrency" (复币式账) and "frmQuantity" (数量金额
// 明细账), both of one leaf account. It collects a position date, the account, the periods and the
// voucher status, runs the checks of "确定(&N)" and opens the book with them. The openers set the
// caption, the heading and the Mode; a book's return hands its query back through Restore.
class frmDetailSearch : public BookQueryDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)

 public:
  explicit frmDetailSearch(QWidget* parent = nullptr);

  QString Mode() const { return mode_; }
  // The last-code box and its picker show only for the detail ledger.
  void SetMode(const QString& mode);

  // The choices as the controls hold them (the detail ledger's account range not yet built).
  Books::LedgerQuery Query() const;
  // A book's query back in the controls; periods by list position.
  void Restore(const Books::LedgerQuery& query);

  // The dialog of a book's "返回查询条件(&E)", or of a double-click on a balance row (a query with
  // only its first code), shown modally over the main window.
  static void ShowFor(const Books::LedgerQuery& query);
  // The double-click on a row of the balance table or the general ledger: with a code in the
  // row's first column, the detail-ledger dialog opens with that code as its first code.
  static void OpenForRow(const GridModel& grid, int row);

 protected:
  bool Check() override;
  BookWindow* MakeBook() override;
  QWidget* FirstControl() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void FillPeriods();
  void PickFirst(bool filtered);
  void PickLast();
  QRadioButton* CheckedStatus() const;

  QString mode_ = QStringLiteral("frmDetail");
  QDateEdit* DTPickerSelectedDate = nullptr;
  QLineEdit* txtAccCode = nullptr;
  QPushButton* cmdSelectAccCode = nullptr;
  QLabel* lblAccTo = nullptr;
  QLineEdit* txtAccCodeTo = nullptr;
  QPushButton* cmdSelectAccCodeTo = nullptr;
  QComboBox* ComboStartMonth = nullptr;
  QComboBox* ComboEndMonth = nullptr;
  QRadioButton* optAll = nullptr;     // OptionBillStatus item 1, "全部凭证"
  QRadioButton* optPosted = nullptr;  // OptionBillStatus item 0, "已记账凭证"
};
