/*
 * Adds to a book window what ledgers of a single account share: the account's name in the title,
 * the period caption, the jump to a starting row and the way from a row to its voucher. The query
 * given at construction feeds the labels and later reopens the search dialog with the same
 * conditions.
 */
#include "books/ui/AccountLedgerWindow.h"

#include <QLabel>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "books/BookQueries.h"
#include "books/ui/frmDetailSearch.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

AccountLedgerWindow::AccountLedgerWindow(const QString& formName, const QString& caption,
                                         const Books::LedgerQuery& query, int voucherColumn, bool replaceVoucher,
                                         QWidget* parent)
    : BookWindow(formName, caption, QStringLiteral("LabelYear"), parent),
      query_(query),
      voucherColumn_(voucherColumn),
      drill_(replaceVoucher) {
  Label1 = new QLabel(QStringLiteral("科目名称："));
  Label1->setObjectName(QStringLiteral("Label1"));
  // The ledger covers the first code alone, so the label names that account and no other.
  LabelACCName = new QLabel(QStringLiteral("（") + query_.AccCode + QStringLiteral("）") +
                            ModAccount::GetAccountFullName(query_.AccCode));
  LabelACCName->setObjectName(QStringLiteral("LabelACCName"));
  AddTitleNote(LabelACCName);
  AddTitleNote(Label1);
  const QString year = ModAccountWrap::AccountWrap().GetYear();
  SetPeriodCaption(Books::PeriodCaption(year, query_.startMonth, query_.EndMonth));
  // The clicked column is ignored, so a double click anywhere in a row counts for its voucher.
  connect(Grid(), &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { OpenVoucherOf(row); });
}

QString AccountLedgerWindow::AccountLabel() const { return LabelACCName->text(); }

void AccountLedgerWindow::AfterFill() {
  // Rows count from 1; a position outside the filled rows leaves the current cell alone.
  if (position_ > 0 && position_ <= Sheet().RowCount()) Grid()->SetCurrentCell(position_, 1);
}

void AccountLedgerWindow::OpenVoucherOf(int row) {
  const GridModel& grid = Sheet();
  if (row < 1 || row > grid.RowCount()) return;
  // The id is read from the sheet's voucher column, so the fill has to put it there.
  drill_.Open(grid.RawText(row, voucherColumn_));
}

QString AccountLedgerWindow::ExportTitle() const {
  return Title() + QStringLiteral("  ") + Label1->text() + LabelACCName->text();
}

std::function<void()> AccountLedgerWindow::HandBack() const {
  // The returned function holds its own copy of the query and not `this`, so it still works once
  // the window is gone.
  const Books::LedgerQuery query = query_;
  return [query] { frmDetailSearch::ShowFor(query); };
}
