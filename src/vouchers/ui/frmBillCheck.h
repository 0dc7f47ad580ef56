#pragma once

#include <QPointer>
#include <QWidget>

#include "vouchers/BillQuery.h"

class GridModel;
class QLabel;
class QPushButton;
class SpreadGrid;
struct GridKeyEvent;

// "凭证查询结果": the vouchers the query dialog asked for, one row per line, in a child window of the
// main window. By its Mode the list opens a voucher in the editor for a change ("SEARCH"), a
// reversal ("UNPOST") or a review ("CHECK", "PRINT"), reviews or unreviews every listed voucher
// ("CHECK"), prints them, previews them and copies them to a workbook. The query, the grid fill
// and the review walk are the core's (BillQuery, BillResultGrid, BatchReview).
//
// Windows that change vouchers make the list re-query when it is next activated: through the
// vouchers-changed notice, or by setting its IsRefresh through the window registry.
class frmBillCheck : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool IsRefresh READ IsRefresh WRITE SetIsRefresh)
  Q_PROPERTY(QString Mode READ Mode)

 public:
  explicit frmBillCheck(QWidget* parent = nullptr);
  ~frmBillCheck() override;

  // A new list for the conditions, queried and shown maximised in front; nullptr when the query
  // failed (told, and no list comes up) or the main window has no room for it.
  static frmBillCheck* Open(const BillQuery::BillFilter& filter);

  void SetFilter(const BillQuery::BillFilter& filter);
  const BillQuery::BillFilter& Filter() const { return filter_; }
  QString Mode() const { return filter_.ModeOrDefault(); }
  bool IsRefresh() const { return isRefresh_; }
  void SetIsRefresh(bool refresh) { isRefresh_ = refresh; }

  // Runs the query and refills the list, and answers whether it was read. An empty result says
  // "没有可以操作的凭证。" when asked to; a failed query tells why (BillQuery::QueryResult::error) and
  // leaves the list without rows or count.
  bool RefreshData(bool showEmptyMessage);

  // Opens the voucher of a list row in the editor, in the editor mode of the list's mode; the
  // editor this list opened before goes first. Row 0 (the headings) opens nothing.
  void OpenVoucher(int row);
  // 返回查询条件(&E): the list goes and the query dialog comes back with its conditions.
  void Research();
  void DoCheck();        // 审核(&I)
  void DoCancelCheck();  // 取审(&K)
  void DoPrint();        // 打印(F11)
  void DoPrintView();    // 打印预览(&P)
  void DoCopyData();     // 复制数据到Excel(&C)

  GridModel& List() const { return *list_; }
  SpreadGrid* Grid() const { return fpSBillSource; }
  // The editor this list opened and still holds.
  QWidget* Editor() const { return editor_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void SetUpMode();
  void Activated();
  void Review(bool review);
  void OnGridKey(GridKeyEvent* event);
  void ShowCount(int vouchers);

  SpreadGrid* fpSBillSource = nullptr;
  GridModel* list_ = nullptr;
  GridModel* SheetPrint = nullptr;
  GridModel* ExportSpread = nullptr;
  QLabel* lblTip = nullptr;
  QLabel* lblBillCount = nullptr;
  QPushButton* btnResearch = nullptr;
  QPushButton* cmdCopyData = nullptr;
  QPushButton* btnPrintView = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnCheck = nullptr;
  QPushButton* btnCancelCheck = nullptr;

  BillQuery::BillFilter filter_;
  QPointer<QWidget> editor_;
  bool isRefresh_ = false;
  bool loaded_ = false;
  bool read_ = false;  // the query has run and answered since the window was made
  bool firstActivation_ = true;
  QMetaObject::Connection editorGone_;
};
