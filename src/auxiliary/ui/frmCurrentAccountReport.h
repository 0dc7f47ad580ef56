#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <optional>

#include "auxiliary/Statement.h"
#include "books/ui/BookWindow.h"

class QLabel;
class QPushButton;

// "往来对帐单": the current-account statement of one account, a page per party. The query dialog
// sets the six properties and opens the window (BookWindow::Open); the statement is built once,
// on load, and the paging buttons (F5-F8) only pick a built page. A double-click on an item opens
// its voucher.
class frmCurrentAccountReport : public BookWindow {
  Q_OBJECT
  Q_PROPERTY(QString AccCode READ AccCode WRITE setAccCode)
  Q_PROPERTY(QString BType READ BType WRITE setBType)
  Q_PROPERTY(QString TypeCode READ TypeCode WRITE setTypeCode)
  Q_PROPERTY(QString TypeCodeTo READ TypeCodeTo WRITE setTypeCodeTo)
  Q_PROPERTY(QDate Range READ Range WRITE setRange)
  Q_PROPERTY(bool Disp READ Disp WRITE setDisp)

 public:
  // Grid columns: the twelve that show, print and export, then the hidden ones.
  enum Column {
    kColNumber = 1,
    kColDate,
    kColVoucher,
    kColExplanation,
    kColDebit,
    kColCredit,
    kColSide,
    kColBalance,
    kColProjectName,
    kColCustomerName,
    kColDepartmentName,
    kColClerkName,
    kColPage,
    kColProjectId,
    kColCustomerId,
    kColDepartmentId,
    kColClerkId,
    kColMasterId,
    kColumnCount = kColMasterId,
    kShownColumns = kColClerkName,
  };

  explicit frmCurrentAccountReport(QWidget* parent = nullptr);

  QString AccCode() const { return accCode_; }
  void setAccCode(const QString& v) { accCode_ = v; }
  // "往来单位", "部门", "职员", "项目"; any other text ("(全部)") lists every item.
  QString BType() const { return bType_; }
  void setBType(const QString& v) { bType_ = v; }
  QString TypeCode() const { return typeCode_; }
  void setTypeCode(const QString& v) { typeCode_ = v; }
  QString TypeCodeTo() const { return typeCodeTo_; }
  void setTypeCodeTo(const QString& v) { typeCodeTo_ = v; }
  // The cut-off day, included.
  QDate Range() const { return range_; }
  void setRange(const QDate& v) { range_ = v; }
  // Verified items too.
  bool Disp() const { return disp_; }
  void setDisp(bool v) { disp_ = v; }

  int CurrentPage() const { return page_; }
  int PageCount() const { return statement_ ? statement_->PageCount() : 0; }
  // Shows page n of the built statement (1..PageCount()); other numbers do nothing.
  void ShowPage(int n);
  // The voucher editor the last double-click opened, while it is open.
  QWidget* Editor() const { return editor_; }
  // Double-click on grid row `row`: opens the item's voucher, or says why it cannot.
  void OpenVoucherOf(int row);

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  void AfterFill() override;
  QStringList ExportHeader() const override;
  QString ExportTitle() const override { return QStringLiteral("往来对账单"); }
  int ExportColumns() const override { return kShownColumns; }
  QString PrintHeader() const override;
  // The print's header over the account of that name.
  QString HeaderOf(const QString& accountName) const;
  void DoPrint() override;
  std::function<void()> HandBack() const override;

 private:
  ModItemLedger::StatementQuery Query() const;
  void WriteRow(GridModel& grid, int row, const ModItemLedger::StatementRow& item) const;
  void UpdatePageButtons();

  QString accCode_;
  QString bType_;
  QString typeCode_;
  QString typeCodeTo_;
  QDate range_;
  bool disp_ = false;

  std::optional<ModItemLedger::Statement> statement_;
  int page_ = 1;
  QPointer<QWidget> editor_;

  QLabel* lblTitle = nullptr;
  QLabel* lblCurrency = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPre = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  QLabel* lblPageCount = nullptr;
};
