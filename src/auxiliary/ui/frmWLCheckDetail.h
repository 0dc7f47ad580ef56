#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "auxiliary/Verification.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpreadGrid;

// What the verification query dialog hands to the verification window, and what the window
// hands back on "返回查询条件(&E)": the query itself and the texts the dialog showed for it.
struct WLCheckRequest {
  ModItemLedger::VerificationQuery query;
  int side = 1;  // the account's normal side: 1 debit, 2 credit
  QString accountText;
  QString typeText;
  QString nameText;
  QString currencyText;
};

// "核销明细： <account>": one account's current-account items of one auxiliary item, grouped by
// business with a running balance, 小计 rows and a 总计 row. A double-click verifies or unverifies
// an item, 自动核销(&A) verifies every balanced business, and closing with 关闭(F12) warns when
// the verified items on show do not balance. There is at most one such window.
class frmWLCheckDetail : public QWidget {
  Q_OBJECT

 public:
  explicit frmWLCheckDetail(const WLCheckRequest& request, QWidget* parent = nullptr);

  // Replaces an open verification window by a new one for the request, maximised in front.
  // nullptr, after telling why, when the items could not be read (no window stands empty for
  // them) or the main window has no room for it.
  static frmWLCheckDetail* Open(const WLCheckRequest& request);
  static bool IsWLCheckFormOpen();

  // Reads the items again and rebuilds the grid; false, after telling why, with the grid emptied
  // when they could not be read.
  bool DataBindDetail();

  const WLCheckRequest& Request() const { return request_; }
  const std::vector<ModItemLedger::VerificationRow>& Rows() const { return rows_; }
  SpreadGrid* Grid() const { return fpDetails; }

  // The buttons' actions.
  void AutoCheck();
  void PrintPreview();
  void ReturnToQuery();
  // The close check, then the window goes unless the user chose to correct.
  void CloseChecked();

 private:
  void ToggleAt(int row);

  WLCheckRequest request_;
  std::vector<ModItemLedger::VerificationRow> rows_;
  bool unread_ = false;  // the last reading failed: the empty grid is no "no items"

  QComboBox* cmbHSType = nullptr;
  QLineEdit* txtHSname = nullptr;
  QLabel* lblBname = nullptr;
  QCheckBox* Check1 = nullptr;
  SpreadGrid* fpDetails = nullptr;
  QPushButton* cmdReturn = nullptr;
  QPushButton* cmdAutoCheck = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdClose = nullptr;
  QLabel* lblInfo = nullptr;
};
